#pragma once
// Writes sound files for tests through libsndfile: the 440 Hz tone of the WAV writer in
// the formats a sound file may come in (WAV of every PCM depth and float, CAF, AIFF, FLAC).

#include <cstdint>
#include <string>

namespace testsupport {

enum class SoundFileKind { Wav8, Wav16, Wav24, Wav32, WavFloat, Caf16, Aiff16, Flac16 };

struct SoundFileFixture {
    SoundFileKind kind = SoundFileKind::Wav16;
    int channels = 1;
    int sampleRate = 22050;
    double seconds = 0.1;
};

class SoundFileFixtureWriter {
  public:
    // False when libsndfile refuses the format or the file cannot be written.
    static bool Write(const std::string& path, const SoundFileFixture& fixture);
    static int64_t Frames(const SoundFileFixture& fixture);
    // The tone's value at a frame and channel, in -1..1.
    static double Value(const SoundFileFixture& fixture, int64_t frame, int channel);
    static const char* Name(SoundFileKind kind);
};

} // namespace testsupport
