#pragma once
// Ogg Vorbis through stb_vorbis, read a block at a time.

#include "port/audio/AudioDecoder.h"

struct stb_vorbis;

namespace port {

class VorbisDecoder : public AudioDecoder {
public:
    // Null with `error` set when stb_vorbis cannot open the stream.
    static std::unique_ptr<VorbisDecoder> Open(const std::string& path, long* error);
    ~VorbisDecoder() override;

    long ReadFrames(int16_t* out, long frames) override;
    bool Rewind() override;

private:
    VorbisDecoder() = default;

    stb_vorbis* m_vorbis = nullptr;
};

} // namespace port
