#include "port/audio/AudioDecoder.h"

#include "port/audio/VorbisDecoder.h"
#include "port/audio/WavDecoder.h"

#include <cstdio>
#include <cstring>

namespace port {
namespace {

enum class Container { Unknown, Wav, Ogg };

Container Sniff(const std::string& path, bool* readable)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    *readable = file != nullptr;
    if (!file)
        return Container::Unknown;
    char magic[12] = {};
    const size_t got = std::fread(magic, 1, sizeof magic, file);
    std::fclose(file);
    if (got == sizeof magic && std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0)
        return Container::Wav;
    if (got >= 4 && std::memcmp(magic, "OggS", 4) == 0)
        return Container::Ogg;
    return Container::Unknown;
}

} // namespace

std::unique_ptr<AudioDecoder> AudioDecoder::Open(const std::string& path, long* error)
{
    bool readable = false;
    switch (Sniff(path, &readable)) {
    case Container::Wav:
        return WavDecoder::Open(path, error);
    case Container::Ogg:
        return VorbisDecoder::Open(path, error);
    case Container::Unknown:
        break;
    }
    *error = readable ? kAudioDecoderUnknownContainer : kAudioDecoderCannotOpen;
    return nullptr;
}

} // namespace port
