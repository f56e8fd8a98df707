#pragma once
// Writes short Ogg Vorbis tones for tests with libvorbisenc, with options that damage the
// stream the ways readers must survive.

#include <cstddef>
#include <cstdint>
#include <string>

namespace testsupport {

struct OggFixture {
    int channels = 2;
    int sampleRate = 22050;
    double seconds = 0.2;
    // When > 0, the identification header declares this rate instead (1 Hz, say).
    int claimedSampleRate = 0;
    // When >= 0, the last page's granule position (the length a reader derives) says this.
    int64_t claimedFrames = -1;
    // When > 0, the file is cut to this many bytes.
    size_t truncateTo = 0;
    // When > 0, this many bytes from the middle of the file are zeroed (a hole that fails
    // its page checksum).
    size_t holeBytes = 0;
};

class OggFixtureWriter {
  public:
    // Empty when the encoder refuses the settings.
    static std::string Bytes(const OggFixture& fixture);
    // A 440 Hz tone; false when the encoder refuses the settings or the file cannot be written.
    static bool Write(const std::string& path, const OggFixture& fixture);
    static bool Write(const std::string& path, int channels, int sampleRate, double seconds);
    static int64_t Frames(int sampleRate, double seconds);
};

} // namespace testsupport
