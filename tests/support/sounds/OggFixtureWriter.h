#pragma once
// Writes short Ogg Vorbis tones for tests with libvorbisenc.

#include <cstdint>
#include <string>

namespace testsupport {

class OggFixtureWriter {
public:
    // A 440 Hz tone; false when the encoder refuses the settings or the file cannot be written.
    static bool Write(const std::string& path, int channels, int sampleRate, double seconds);
    static int64_t Frames(int sampleRate, double seconds);
};

} // namespace testsupport
