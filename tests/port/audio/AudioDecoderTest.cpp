/*
 * Writes small sound files, opens them with the decoder and compares format, length, samples and
 * error codes with what the fixture writers say they wrote. Good files go through Open and then
 * ReadAll, which collects blocks until the decoder has no more. Refused files must give no decoder
 * and a specific error. The last part plays decoded samples through OpenAL without an output
 * device, in a child process, because the driver choice is fixed once per process.
 */
#include "port/audio/AudioDecoder.h"

#include "port/audio/AudioDevice.h"
#include "port/core/Settings.h"
#include "tests/support/app/ChildTestRun.h"
#include "tests/support/app/RegressionInputs.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/WaitLimit.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/sounds/OggFixtureWriter.h"
#include "tests/support/sounds/SoundFileFixtureWriter.h"
#include "tests/support/sounds/WavFixtureWriter.h"

#include <AL/al.h>
#include <algorithm>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::LogCapture;
using testsupport::OggFixture;
using testsupport::OggFixtureWriter;
using testsupport::RegressionInputs;
using testsupport::SoundFileFixture;
using testsupport::SoundFileFixtureWriter;
using testsupport::SoundFileKind;
using testsupport::TestRoots;
using testsupport::WavFixture;
using testsupport::WavFixtureWriter;

// The remaining fields keep the fixture's defaults; tests that need a special file change them
// afterwards.
WavFixture Wav(int rate, int channels, int bits)
{
    WavFixture f;
    f.sampleRate = rate;
    f.channels = channels;
    f.bitsPerSample = bits;
    return f;
}

// Collects the rest of the sound as interleaved samples. Zero and negative results both end the
// loop, so a read error shows up as a short result, which the callers catch by comparing sizes.
std::vector<int16_t> ReadAll(port::AudioDecoder& decoder)
{
    std::vector<int16_t> all;
    std::vector<int16_t> block(1000 * static_cast<size_t>(decoder.Channels()));
    for (;;) {
        const long got = decoder.ReadFrames(block.data(), 1000);
        if (got <= 0)
            return all;
        // ReadFrames counts frames, while the vector holds samples: 1000 stereo frames add 2000
        // values. The last block may be partly filled, so the part behind the frames read must not
        // be copied.
        all.insert(all.end(), block.begin(), block.begin() + got * decoder.Channels());
    }
}

// Counts lines, not occurrences: a line that has the text twice counts once.
size_t LinesContaining(const LogCapture& log, const std::string& text)
{
    const auto lines = log.Lines();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                             [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

TEST(AudioDecoder, WavFilesGiveTheirFormatAndEverySample)
{
    TestRoots roots;
    struct Case {
        const char* name;
        WavFixture fixture;
    };
    std::vector<Case> cases = {{"8-bit mono", Wav(8000, 1, 8)},
                               {"8-bit stereo", Wav(11025, 2, 8)},
                               {"16-bit mono", Wav(22050, 1, 16)},
                               {"16-bit stereo", Wav(44100, 2, 16)}};
    cases.push_back({"extensible", Wav(22050, 2, 16)});
    cases.back().fixture.extensible = true;
    cases.push_back({"odd chunk before data", Wav(8000, 1, 8)});
    // RIFF pads a chunk of odd length with one byte that its size does not include. A reader that
    // forgets this byte looks for the data chunk one byte too early.
    cases.back().fixture.oddChunk = true;
    cases.push_back({"silence", Wav(8000, 1, 8)});
    cases.back().fixture.silence = true;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = roots.Base() + "/tone.wav";
        WavFixtureWriter::Write(path, c.fixture);
        long error = -1;
        auto decoder = port::AudioDecoder::Open(path, &error);
        ASSERT_TRUE(decoder);
        // The error is written on success too, so a caller may test it without clearing it first.
        EXPECT_EQ(port::kAudioDecoderNoError, error);
        EXPECT_EQ(c.fixture.channels, decoder->Channels());
        EXPECT_EQ(c.fixture.sampleRate, decoder->SampleRate());
        EXPECT_EQ(WavFixtureWriter::Frames(c.fixture), decoder->LengthFrames());
        const std::vector<int16_t> samples = ReadAll(*decoder);
        ASSERT_EQ(static_cast<size_t>(decoder->LengthFrames() * c.fixture.channels), samples.size());
        // The step is odd so that stereo files have both channels checked: index 97 is frame 48 on
        // the right, index 194 is frame 97 on the left.
        for (size_t i = 0; i < samples.size(); i += 97)
            ASSERT_EQ(WavFixtureWriter::Sample(c.fixture, static_cast<int64_t>(i) / c.fixture.channels,
                                               static_cast<int>(i % c.fixture.channels)),
                      samples[i])
                << "sample " << i;
    }
}

TEST(AudioDecoder, EveryFormatDecodesToSixteenBitSamplesOfTheTone)
{
    TestRoots roots;
    const struct {
        SoundFileKind kind;
        // Largest allowed distance in 16-bit steps. One 8-bit step is 256 of them, so Wav8 gets
        // 257, one step and a unit for rounding; the other kinds may differ by one.
        int tolerance;
    } kinds[] = {{SoundFileKind::Wav8, 257}, {SoundFileKind::Wav16, 1},    {SoundFileKind::Wav24, 1},
                 {SoundFileKind::Wav32, 1},  {SoundFileKind::WavFloat, 1}, {SoundFileKind::Caf16, 1},
                 {SoundFileKind::Aiff16, 1}, {SoundFileKind::Flac16, 1}};
    for (const auto& k : kinds) {
        for (int channels : {1, 2}) {
            SCOPED_TRACE(std::string(SoundFileFixtureWriter::Name(k.kind)) + (channels == 1 ? " mono" : " stereo"));
            SoundFileFixture fixture;
            fixture.kind = k.kind;
            fixture.channels = channels;
            fixture.sampleRate = channels == 1 ? 22050 : 44100;
            // The same neutral name serves all kinds, so the decoder has to recognise the format
            // from the contents and not from the extension.
            const std::string path = roots.Base() + "/tone.snd";
            ASSERT_TRUE(SoundFileFixtureWriter::Write(path, fixture));
            long error = -1;
            auto decoder = port::AudioDecoder::Open(path, &error);
            ASSERT_TRUE(decoder);
            EXPECT_EQ(channels, decoder->Channels());
            EXPECT_EQ(fixture.sampleRate, decoder->SampleRate());
            EXPECT_EQ(SoundFileFixtureWriter::Frames(fixture), decoder->LengthFrames());
            const std::vector<int16_t> samples = ReadAll(*decoder);
            ASSERT_EQ(static_cast<size_t>(SoundFileFixtureWriter::Frames(fixture) * channels), samples.size());
            // The 16-bit twin of every sample: the tone rounded to 16 bits.
            for (size_t i = 0; i < samples.size(); i += 31) {
                // The index is split into frame and channel, as samples are interleaved: 31 in a
                // stereo file is frame 15, channel 1. A value of 0.5 becomes 16383.5 and rounds to
                // 16384.
                const double value = SoundFileFixtureWriter::Value(fixture, static_cast<int64_t>(i) / channels,
                                                                   static_cast<int>(i % channels));
                ASSERT_NEAR(std::lround(value * 32767.0), samples[i], k.tolerance) << "sample " << i;
            }
        }
    }
    // Vorbis is lossy, so the samples are not compared with the tone, just the format and the
    // number of samples.
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels == 1 ? "Ogg Vorbis mono" : "Ogg Vorbis stereo");
        OggFixture fixture;
        fixture.channels = channels;
        const std::string path = roots.Base() + "/tone.snd";
        ASSERT_TRUE(OggFixtureWriter::Write(path, fixture));
        long error = -1;
        auto decoder = port::AudioDecoder::Open(path, &error);
        ASSERT_TRUE(decoder);
        EXPECT_EQ(channels, decoder->Channels());
        EXPECT_EQ(fixture.sampleRate, decoder->SampleRate());
        EXPECT_EQ(OggFixtureWriter::Frames(fixture.sampleRate, fixture.seconds), decoder->LengthFrames());
        EXPECT_EQ(static_cast<size_t>(decoder->LengthFrames() * channels), ReadAll(*decoder).size());
    }
}

TEST(AudioDecoder, OggTonesGiveTheirFormatAndLengthAndRewind)
{
    TestRoots roots;
    const struct {
        int channels;
        int rate;
    } cases[] = {{1, 22050}, {2, 44100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channels);
        const std::string path = roots.Base() + "/tone.ogg";
        ASSERT_TRUE(OggFixtureWriter::Write(path, c.channels, c.rate, 0.2));
        long error = -1;
        auto decoder = port::AudioDecoder::Open(path, &error);
        ASSERT_TRUE(decoder);
        EXPECT_EQ(c.channels, decoder->Channels());
        EXPECT_EQ(c.rate, decoder->SampleRate());
        EXPECT_EQ(OggFixtureWriter::Frames(c.rate, 0.2), decoder->LengthFrames());
        const auto first = ReadAll(*decoder);
        EXPECT_EQ(static_cast<size_t>(decoder->LengthFrames() * c.channels), first.size());
        // The second pass must match the first sample for sample, so rewinding has to reset what
        // the decoder carries over between blocks as well as the file position.
        ASSERT_TRUE(decoder->Rewind());
        EXPECT_EQ(first, ReadAll(*decoder));
    }
}

// Takes a plain function pointer, to which lambdas without captures convert. That lets the table
// below build each damaged file inside its own row.
OggFixture DamagedOgg(void (*damage)(OggFixture&))
{
    OggFixture fixture;
    damage(fixture);
    return fixture;
}

// What a refused file tells: the decoder logs nothing, its caller logs one line.
TEST(AudioDecoder, BrokenFilesAreRefusedWithTheirReasonBeforeAnyBufferIsSized)
{
    TestRoots roots;
    const WavFixture tone = Wav(8000, 1, 16);
    std::string lyingFormat = WavFixtureWriter::Bytes(tone);
    // With the format chunk right behind the 12-byte RIFF header, bytes 16 to 19 hold its size,
    // low byte first. Two FF bytes raise that size to at least 65535.
    lyingFormat[16] = '\xFF';
    lyingFormat[17] = '\xFF';
    const struct {
        const char* name;
        // The bytes may contain zeros, so the mp3 row passes its length of 12; without it the
        // string would end after four bytes. The broken Ogg row starts with the real "OggS" mark,
        // so it is recognised as Ogg and fails on its header, not as an unknown container.
        std::string bytes;
        // The code tells how far the decoder got: container, header, then channels, rate or
        // length. The rate 7999 is one below the 8000 that other tests open successfully.
        long error;
    } cases[] = {
        {"empty file", "", port::kAudioDecoderUnknownContainer},
        {"mp3", std::string("ID3\x03\x00\x00\x00\x00\x00\x00\xFF\xFB", 12), port::kAudioDecoderUnknownContainer},
        {"cut inside the header", WavFixtureWriter::Bytes(tone).substr(0, 30), port::kAudioDecoderBadHeader},
        {"format chunk longer than the file", lyingFormat, port::kAudioDecoderBadHeader},
        {"no samples after the header", WavFixtureWriter::Bytes(tone).substr(0, 12), port::kAudioDecoderBadHeader},
        {"broken Ogg header", std::string("OggS") + std::string(60, '\x01'), port::kAudioDecoderBadHeader},
        {"six WAV channels", WavFixtureWriter::Bytes(Wav(22050, 6, 16)), port::kAudioDecoderTooManyChannels},
        {"three Ogg channels", OggFixtureWriter::Bytes(DamagedOgg([](OggFixture& f) { f.channels = 3; })),
         port::kAudioDecoderTooManyChannels},
        {"WAV at 1 Hz", WavFixtureWriter::Bytes(Wav(1, 1, 16)), port::kAudioDecoderBadFormat},
        {"WAV at 7999 Hz", WavFixtureWriter::Bytes(Wav(7999, 1, 16)), port::kAudioDecoderBadFormat},
        {"WAV at 192001 Hz", WavFixtureWriter::Bytes(Wav(192001, 1, 16)), port::kAudioDecoderBadFormat},
        {"Ogg declaring 1 Hz", OggFixtureWriter::Bytes(DamagedOgg([](OggFixture& f) { f.claimedSampleRate = 1; })),
         port::kAudioDecoderBadFormat},
        {"Ogg declaring 2^40 frames",
         OggFixtureWriter::Bytes(DamagedOgg([](OggFixture& f) { f.claimedFrames = int64_t(1) << 40; })),
         port::kAudioDecoderTooLong},
        {"Ogg cut inside its first page", OggFixtureWriter::Bytes(DamagedOgg([](OggFixture& f) { f.truncateTo = 40; })),
         port::kAudioDecoderBadHeader},
        {"regression: huge allocation", RegressionInputs::Bytes("ogg-decoder-huge-alloc.ogg"),
         port::kAudioDecoderBadHeader},
        {"regression: crash", RegressionInputs::Bytes("ogg-decoder-segv.ogg"), port::kAudioDecoderBadHeader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row, so the count below belongs to this file alone.
        LogCapture log;
        const std::string path = roots.Base() + "/broken.snd";
        TestRoots::WriteFile(path, c.bytes);
        long error = 0;
        EXPECT_FALSE(port::AudioDecoder::Open(path, &error));
        EXPECT_EQ(c.error, error);
        EXPECT_EQ(0u, log.Count());
    }
    long error = 0;
    EXPECT_FALSE(port::AudioDecoder::Open(roots.Base() + "/missing.wav", &error));
    EXPECT_EQ(port::kAudioDecoderCannotOpen, error);
    // On some systems a folder can be opened for reading and fails at the first read. It still has
    // to be reported as a file that cannot be opened, not as a bad header.
    EXPECT_FALSE(port::AudioDecoder::Open(roots.Base(), &error)) << "a folder";
    EXPECT_EQ(port::kAudioDecoderCannotOpen, error);
}

TEST(AudioDecoder, TheDecodedSizeSettingBoundsTheDeclaredLengthOnBothSides)
{
    TestRoots roots;
    const WavFixture stereo = Wav(8000, 2, 16);
    const std::string path = roots.Base() + "/tone.wav";
    WavFixtureWriter::Write(path, stereo);
    // Size of the decoded sound: two channels of two bytes make 4 bytes a frame, so 100 frames
    // would need 400. A limit equal to the size is accepted, one byte less is refused.
    const long long exact = WavFixtureWriter::Frames(stereo) * 4;
    const struct {
        long long maxBytes;
        long error;
    } cases[] = {{exact, port::kAudioDecoderNoError}, {exact - 1, port::kAudioDecoderTooLong}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxBytes);
        // The limit changes between two opens of the same file, so the decoder has to look it up
        // on each open.
        port::Settings::Set("sound_max_decoded_bytes", std::to_string(c.maxBytes));
        long error = -1;
        auto decoder = port::AudioDecoder::Open(path, &error);
        EXPECT_EQ(c.error, error);
        // Error code and pointer must agree: a decoder exists exactly when no error is reported.
        EXPECT_EQ(c.error == port::kAudioDecoderNoError, decoder != nullptr);
    }
}

TEST(AudioDecoder, DataLongerThanTheFileIsReadToTheEndInWholeFrames)
{
    TestRoots roots;
    WavFixture cut = Wav(8000, 2, 16);
    // Leaves 203 bytes of sample data: 50 stereo frames of 4 bytes and 3 bytes of the next one.
    // The incomplete frame is dropped, otherwise left and right could end with different lengths.
    cut.truncateTo = WavFixtureWriter::DataOffset(cut) + 4 * 50 + 3;
    WavFixture lying = Wav(8000, 2, 16);
    // Taken at its word, this size would mean 536870908 frames. The length has to come from what
    // the file really holds.
    lying.claimedDataSize = 0x7FFFFFF0;
    const struct {
        const char* name;
        WavFixture fixture;
        int64_t frames;
    } cases[] = {{"truncated", cut, 50}, {"lying size", lying, WavFixtureWriter::Frames(lying)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = roots.Base() + "/short.wav";
        WavFixtureWriter::Write(path, c.fixture);
        long error = -1;
        auto decoder = port::AudioDecoder::Open(path, &error);
        ASSERT_TRUE(decoder);
        EXPECT_EQ(c.frames, decoder->LengthFrames());
        // The announced length and the samples delivered must match, since a caller may size its
        // buffer by the first and fill it by the second.
        EXPECT_EQ(static_cast<size_t>(c.frames * 2), ReadAll(*decoder).size());
    }
}

TEST(AudioDecoder, TruncatedOggStopsEarlyWithoutReadingPastTheEnd)
{
    TestRoots roots;
    const std::string path = roots.Base() + "/tone.ogg";
    ASSERT_TRUE(OggFixtureWriter::Write(path, 2, 22050, 0.5));
    std::string bytes;
    ASSERT_TRUE(TestRoots::ReadFile(path, &bytes));
    TestRoots::WriteFile(path, bytes.substr(0, bytes.size() * 2 / 3));
    long error = -1;
    auto decoder = port::AudioDecoder::Open(path, &error);
    // The cut file may be refused or opened, and both are accepted. If it opens, reading has to
    // end before the length of the uncut tone instead of looping or filling up the rest.
    if (decoder) {
        EXPECT_LT(ReadAll(*decoder).size(), static_cast<size_t>(OggFixtureWriter::Frames(22050, 0.5) * 2));
    }
}

// A driver name no OpenAL backend has: with it no default output opens. OpenAL reads its
// drivers once per process, so the fallback runs in a child process started with it.
constexpr const char* kNoOutputDriver = "none";
// Has to match the suite and test name of the last test in this file exactly. After a rename of
// one alone, the child would find no test to run.
constexpr const char* kFallbackChildTest = "AudioDeviceWithoutOutputDriver.LoopbackFallbackPlaysASoundToTheEnd";

TEST(AudioDecoder, ForcedLoopbackFallbackPlaysASoundToTheEnd)
{
    TestRoots roots;
    const std::string output = roots.Base() + "/child.txt";
    // The variable is set for the child alone; this process may have opened OpenAL already and
    // would no longer notice it.
    testsupport::ChildTestRun child(kFallbackChildTest, {{"ALSOFT_DRIVERS", kNoOutputDriver}}, output);
    const testsupport::ChildTestRun::End end = child.Wait();
    std::string text;
    TestRoots::ReadFile(output, &text);
    EXPECT_EQ(testsupport::ChildTestRun::End::Passed, end) << text;
    // GoogleTest also ends successfully when no test matches or the test is skipped, but then it
    // reports 0 tests passed. This line proves that the child really ran it.
    EXPECT_NE(std::string::npos, text.find("[  PASSED  ] 1 test")) << text;
}

TEST(AudioDeviceWithoutOutputDriver, LoopbackFallbackPlaysASoundToTheEnd)
{
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    // In a normal run of the whole suite the variable is missing or names another driver, and the
    // test steps aside.
    if (!drivers || std::string(drivers) != kNoOutputDriver)
        GTEST_SKIP() << "runs only as the child of ForcedLoopbackFallbackPlaysASoundToTheEnd";
    TestRoots roots;
    LogCapture log;
    port::AudioDevice& device = port::AudioDevice::Instance();
    // The process's device opened as tests before this one left it; it ends closed again.
    device.Close();
    // The destructor also runs when an ASSERT leaves the test early. It is declared after the
    // roots and the log, so the device closes while both still exist.
    struct CloseAtEnd {
        ~CloseAtEnd() { port::AudioDevice::Instance().Close(); }
    } closeAtEnd;
    ASSERT_TRUE(device.Open());
    EXPECT_TRUE(device.IsMuted());
    // The fallback is announced once. The capture has to exist before Open for this line to be
    // seen.
    EXPECT_EQ(1u, LinesContaining(log, "audio: no output device, sound is muted"));

    const std::string path = roots.Base() + "/beep.wav";
    WavFixtureWriter::Write(path, Wav(22050, 1, 16));
    long error = 0;
    auto decoder = port::AudioDecoder::Open(path, &error);
    ASSERT_TRUE(decoder);
    const std::vector<int16_t> pcm = ReadAll(*decoder);
    ALuint buffer = 0, source = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes, hence two for each 16-bit sample. Format and rate must repeat those of
    // the fixture, or the tone would play at another speed and length.
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * 2), 22050);
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    const auto start = std::chrono::steady_clock::now();
    alSourcePlay(source);
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(AL_PLAYING, state);
    // A source stops by itself only if something keeps rendering the device. The time limit turns
    // a device that stands still into a failed check instead of a hanging test.
    while (state == AL_PLAYING &&
           std::chrono::steady_clock::now() - start < std::chrono::duration<double>(testsupport::kWaitLimitSeconds)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        alGetSourcei(source, AL_SOURCE_STATE, &state);
    }
    EXPECT_EQ(AL_STOPPED, state);
    // Even without an output the sound has to take about its real time. A device that rendered the
    // data as fast as it could would be done much sooner.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(80));
    EXPECT_EQ(AL_NO_ERROR, alGetError());
}

} // namespace
