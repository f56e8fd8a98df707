#pragma once
// Decodes a whole sound file (WAV or Ogg Vorbis, by content) into interleaved signed
// 16-bit PCM for an OpenAL buffer. Returns a malloc'd buffer the caller frees, with its
// size in bytes, AL_FORMAT_MONO16 or AL_FORMAT_STEREO16 and the sample rate; null with a
// log line when the file cannot be decoded or has more than 2 channels.

#include <AL/al.h>

void* MyGetOpenALAudioData(const char* path, ALsizei* outDataSize, ALenum* outDataFormat, ALsizei* outSampleRate);
