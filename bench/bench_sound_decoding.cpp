// Decoding music-length sound files to 16-bit PCM the way the audio player streams them:
// a 3-minute stereo Ogg Vorbis file and a 3-minute 16-bit stereo WAV file, read to the end
// in blocks of a quarter second.

#include "bench/BenchEnvironment.h"
#include "port/audio/AudioDecoder.h"
#include "tests/support/sounds/OggFixtureWriter.h"
#include "tests/support/sounds/SoundFileFixtureWriter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// At 44100 frames a second, 180 seconds come to 7,938,000 frames per file.
constexpr int kRate = 44100;
constexpr double kSeconds = 180.0;

// The file is written on the first call and its path kept. Callers pass it as an argument to
// DecodeToTheEnd, so the writing is over before timing begins.
const std::string& OggFile()
{
    static const std::string path = [] {
        const std::string file = BenchEnvironment::Get().Bundle() + "/music.ogg";
        testsupport::OggFixtureWriter::Write(file, 2, kRate, kSeconds);
        return file;
    }();
    return path;
}

const std::string& WavFile()
{
    static const std::string path = [] {
        const std::string file = BenchEnvironment::Get().Bundle() + "/music.wav";
        testsupport::SoundFileFixture fixture;
        fixture.channels = 2;
        fixture.sampleRate = kRate;
        fixture.seconds = kSeconds;
        testsupport::SoundFileFixtureWriter::Write(file, fixture);
        return file;
    }();
    return path;
}

// Each iteration opens the file afresh and reads it through, so opening is part of the time.
void DecodeToTheEnd(benchmark::State& state, const std::string& path)
{
    // A quarter second is 11025 frames, and two channels make that 22050 samples. ReadFrames
    // counts in frames, so the buffer must hold twice the number asked for.
    std::vector<int16_t> block(static_cast<size_t>(kRate / 4) * 2);
    int64_t frames = 0;
    for (auto _ : state) {
        long error = 0;
        auto decoder = port::AudioDecoder::Open(path, &error);
        if (!decoder) {
            state.SkipWithError("the file does not open");
            return;
        }
        // Starting at 1 lets the first read run. Zero or a negative result ends the loop, and only
        // positive results are added to the total. With full blocks, a file of 7,938,000 frames
        // takes 720 reads and one more that returns nothing.
        for (long got = 1; got > 0;) {
            got = decoder->ReadFrames(block.data(), kRate / 4);
            frames += got > 0 ? got : 0;
        }
    }
    // Shows how much was really decoded, so a read that stops early can be told from a fast one.
    state.counters["frames"] = static_cast<double>(frames);
}

void BM_DecodeOggStereoThreeMinutes(benchmark::State& state)
{
    DecodeToTheEnd(state, OggFile());
}
// One iteration already decodes three minutes of sound, so the reported time is that of one whole
// file.
BENCHMARK(BM_DecodeOggStereoThreeMinutes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DecodeWav16StereoThreeMinutes(benchmark::State& state)
{
    DecodeToTheEnd(state, WavFile());
}
BENCHMARK(BM_DecodeWav16StereoThreeMinutes)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
