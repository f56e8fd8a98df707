#pragma once
// Writes WAV files for tests: a sine tone or silence, PCM 8 or 16-bit, any channel count,
// with options that damage the file the ways readers must survive.

#include <cstdint>
#include <string>

namespace testsupport {

struct WavFixture {
    int sampleRate = 22050;
    int channels = 1;
    int bitsPerSample = 16;
    double seconds = 0.1;
    bool silence = false;
    // Writes the extensible format chunk (tag 0xFFFE, PCM sub-format).
    bool extensible = false;
    // Puts an odd-sized chunk (with its pad byte) before the data chunk.
    bool oddChunk = false;
    // When >= 0, the data chunk's size field says this instead of the truth.
    int64_t claimedDataSize = -1;
    // When > 0, the file is cut to this many bytes.
    size_t truncateTo = 0;
};

class WavFixtureWriter {
  public:
    static std::string Bytes(const WavFixture& fixture);
    // False when the file cannot be written.
    static bool Write(const std::string& path, const WavFixture& fixture);
    static int64_t Frames(const WavFixture& fixture);
    // The sample the writer stores at a frame and channel, widened to signed 16-bit.
    static int16_t Sample(const WavFixture& fixture, int64_t frame, int channel);
    // Offset of the first sample byte in an undamaged file.
    static size_t DataOffset(const WavFixture& fixture);
};

} // namespace testsupport
