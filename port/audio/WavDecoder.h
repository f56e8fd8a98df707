#pragma once
// The WAV reader: PCM (format tag 1, or the extensible tag with the PCM sub-format),
// 8-bit unsigned or 16-bit little-endian samples, any channel count. Every chunk size is
// checked against the bytes left in the file; a data chunk that claims more bytes than
// the file holds is read to the end of the file in whole frames, with a log line.

#include "port/audio/AudioDecoder.h"

#include <cstdio>
#include <vector>

namespace port {

class WavDecoder : public AudioDecoder {
public:
    // Null with `error` set when the header is broken or the samples are not PCM 8/16.
    static std::unique_ptr<WavDecoder> Open(const std::string& path, long* error);
    ~WavDecoder() override;

    long ReadFrames(int16_t* out, long frames) override;
    bool Rewind() override;

private:
    WavDecoder() = default;
    long ParseHeader(const std::string& path);
    long ParseFormat(const std::vector<uint8_t>& fmt);

    FILE* m_file = nullptr;
    long m_dataOffset = 0;
    int64_t m_framesLeft = 0;
    int m_bitsPerSample = 0;
    int m_bytesPerFrame = 0;
    std::vector<uint8_t> m_scratch;
};

} // namespace port
