#pragma once
// Decodes a whole sound file (any format port::AudioDecoder reads, by content) into
// interleaved signed 16-bit PCM for an OpenAL buffer. Returns a malloc'd buffer the caller
// frees, with its size in bytes, AL_FORMAT_MONO16 or AL_FORMAT_STEREO16 and the sample
// rate; null with one log line when the file cannot be decoded, has more than 2 channels
// or declares more frames than the decoder allows. A file holding fewer frames than it
// declares gives the frames it holds.

#include <AL/al.h>

void* MyGetOpenALAudioData(const char* path, ALsizei* outDataSize, ALenum* outDataFormat, ALsizei* outSampleRate);
