/*
 * Opens the decoder, sizes one buffer from the declared length, reads the file in a single call
 * and reports what was really read. On failure the data size is 0 and the format and sample rate
 * are left unwritten, so the caller must check the returned pointer before using them.
 */
#include "engine/sound/MyGetOpenALAudioData.h"

#include "engine/platform/system/VtDebug.h"
#include "port/audio/AudioDecoder.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The log line of a file the decoder refused, by the step that refuses it.
void LogOpenFailure(long error)
{
    // The two length errors share one message and differ only in the printed code. A code without
    // its own case is logged as a failed open.
    switch (error) {
    case port::kAudioDecoderBadFormat:
        VtDebug_Log("MyGetOpenALAudioData: ExtAudioFileGetProperty(kExtAudioFileProperty_FileDataFormat) FAILED, "
                    "Error = %ld\n",
                    error);
        break;
    case port::kAudioDecoderTooManyChannels:
        VtDebug_Log("MyGetOpenALAudioData - Unsupported Format, channel count is greater than stereo\n");
        break;
    case port::kAudioDecoderNoFrames:
    case port::kAudioDecoderTooLong:
        VtDebug_Log("MyGetOpenALAudioData: ExtAudioFileGetProperty(kExtAudioFileProperty_FileLengthFrames) FAILED, "
                    "Error = %ld\n",
                    error);
        break;
    default:
        VtDebug_Log("MyGetOpenALAudioData: ExtAudioFileOpenURL FAILED, Error = %ld\n", error);
        break;
    }
}

} // namespace

void* MyGetOpenALAudioData(const char* path, ALsizei* outDataSize, ALenum* outDataFormat, ALsizei* outSampleRate)
{
    *outDataSize = 0;
    long error = port::kAudioDecoderNoError;
    std::unique_ptr<port::AudioDecoder> decoder = port::AudioDecoder::Open(path ? path : "", &error);
    if (!decoder) {
        LogOpenFailure(error);
        return nullptr;
    }
    // The decoder bounds the length, so this product fits an ALsizei.
    const int channels = decoder->Channels();
    // Two bytes per sample: a stereo frame takes 4 bytes, so 1200 stereo frames need 4800.
    const int64_t bytesPerFrame = 2 * channels;
    const int64_t frames = decoder->LengthFrames();
    auto* data = static_cast<int16_t*>(std::malloc(static_cast<size_t>(frames * bytesPerFrame)));
    // A failed allocation gives -1 and so shares the exit of a failed read, where free accepts the
    // null pointer.
    const long read = data ? decoder->ReadFrames(data, static_cast<long>(frames)) : -1;
    // A short read is a success: if 1000 of 1200 declared stereo frames arrive, the reported size
    // is 4000 bytes, although the block keeps its 4800.
    if (read <= 0) {
        std::free(data);
        VtDebug_Log("MyGetOpenALAudioData: ExtAudioFileRead FAILED, Error = %ld\n",
                    static_cast<long>(port::kAudioDecoderReadFailed));
        return nullptr;
    }
    *outDataSize = static_cast<ALsizei>(read * bytesPerFrame);
    *outDataFormat = channels < 2 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    *outSampleRate = decoder->SampleRate();
    return data;
}
