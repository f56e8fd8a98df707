/*
 * Loads short generated sounds into OpenAL units and checks loading, playing, volume, looping and
 * unloading by name. A unit holds the sources for one sound, and the number of sources limits how
 * many copies can sound at once. Load results go to a listener if one is set, and otherwise to a
 * callback which the fixture installs before each test. Playback is judged from the actual state
 * of the sources, error handling from the captured log lines.
 */
#include "engine/sound/VtOpenAL.h"

#include "engine/sound/VtOpenALUnit.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/WaitLimit.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/recorders/SoundStateReader.h"
#include "tests/support/sounds/WavFixtureWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using testsupport::LogCapture;
using testsupport::SoundStateReader;
using testsupport::TestRoots;
using testsupport::WavFixture;
using testsupport::WavFixtureWriter;

// The load callback captures nothing, so it needs a variable it can reach without the fixture.
// This one outlives each test, hence the clear in SetUp.
std::vector<int> g_results;

class OpenALSound : public testing::Test {
  protected:
    void SetUp() override
    {
        g_results.clear();
        VtOpenAL::GetInstance()->LoadCallback_Set([](int result, int, VtOpenALUnit*) { g_results.push_back(result); });
    }

    void BundleTone(const std::string& name, double seconds = 1.0, int channels = 1)
    {
        WavFixture f;
        f.seconds = seconds;
        f.channels = channels;
        WavFixtureWriter::Write(m_roots.Bundle() + "/" + name, f);
    }

    static bool WaitUntilStopped(const VtOpenALUnit& unit)
    {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(testsupport::kWaitLimitSeconds);
        while (SoundStateReader::PlayingCount(unit) > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Read again after the loop, so running into the deadline while something still plays
        // gives false.
        return SoundStateReader::PlayingCount(unit) == 0;
    }

    TestRoots m_roots;
};

TEST_F(OpenALSound, LoadingOneNameTwiceGivesOneUnitAndResultTwo)
{
    BundleTone("hit.wav");
    VtOpenAL* openAL = VtOpenAL::GetInstance();
    VtOpenALUnit* first = openAL->Load("hit.wav");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, openAL->Load("hit.wav"));
    EXPECT_EQ((std::vector<int>{VtOpenAL_Loaded, VtOpenAL_AlreadyLoaded}), g_results);
    // The repeated load reports a different result but does not add a source.
    EXPECT_EQ(1, openAL->SourceCount_Get("hit.wav"));

    struct Listener : VtOpenAL::Listener {
        void OnEvent(int result, int, VtOpenALUnit*) override { results.push_back(result); }
        std::vector<int> results;
    } listener;
    g_results.clear();
    openAL->Listener_Set(&listener);
    openAL->Load("missing.wav");
    // The listener is a local variable, so the pointer has to be taken back before the test
    // returns.
    openAL->Listener_Set(nullptr);
    EXPECT_EQ(std::vector<int>{VtOpenAL_LoadFailed}, listener.results);
    EXPECT_TRUE(g_results.empty()) << "the listener comes before the callback";
}

TEST_F(OpenALSound, ThreeSourcesPlayedFourTimesPlayThreeCopies)
{
    BundleTone("shot.wav");
    VtOpenAL* openAL = VtOpenAL::GetInstance();
    // No Load is needed before this call, because setting the count also creates the unit. The
    // four plays follow each other well within the one second tone, so the fourth finds all three
    // sources busy and the count stays at 3.
    openAL->SourceCount_Set("shot.wav", 3);
    for (int i = 0; i < 4; ++i)
        openAL->Play("shot.wav");
    EXPECT_EQ(3, SoundStateReader::PlayingCount("shot.wav"));
    openAL->Stop("shot.wav");
    EXPECT_EQ(0, SoundStateReader::PlayingCount("shot.wav"));
}

TEST_F(OpenALSound, BadFilesLoadSilentOrNotAtAllAndOtherSoundsStillPlay)
{
    WavFixture six;
    six.channels = 6;
    WavFixtureWriter::Write(m_roots.Bundle() + "/six.wav", six);
    // Thirty bytes end inside the header, which takes 44 bytes in a plain PCM WAV file, so no
    // sample data is left.
    TestRoots::WriteFile(m_roots.Bundle() + "/cut.wav", WavFixtureWriter::Bytes(WavFixture()).substr(0, 30));
    // The explicit length keeps the zero bytes; without it the string would end at the first of
    // them.
    TestRoots::WriteFile(m_roots.Bundle() + "/song.mp3", std::string("ID3\x03\x00\x00\x00\x00\x00\x00", 10));
    // Written to the base folder and not to the bundle, for the ../x.wav case, which must be
    // reported as not found.
    WavFixtureWriter::Write(m_roots.Base() + "/x.wav", WavFixture());
    BundleTone("good.wav");
    // A file that is found but cannot be decoded still gives a unit, one with an empty buffer.
    // Null comes back only for the two names that are not found.
    const struct {
        const char* name;
        bool loads;
        const char* logged;
    } cases[] = {
        {"six.wav", true, "MyGetOpenALAudioData - Unsupported Format, channel count is greater than stereo"},
        {"cut.wav", true, "MyGetOpenALAudioData: ExtAudioFileOpenURL FAILED, Error = 3"},
        {"song.mp3", true, "MyGetOpenALAudioData: ExtAudioFileOpenURL FAILED, Error = 2"},
        {"missing.wav", false, "VtOpenALUnit::Load() Error. SoundFile missing.wav Not Found."},
        {"../x.wav", false, "VtOpenALUnit::Load() Error. SoundFile ../x.wav Not Found."},
    };
    VtOpenAL* openAL = VtOpenAL::GetInstance();
    openAL->Load("good.wav");
    // Started before the bad files are loaded, so the count at the end shows that they did not
    // disturb a sound already playing.
    openAL->Play("good.wav");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so a line logged by an earlier one cannot satisfy the
        // check.
        LogCapture log;
        VtOpenALUnit* unit = openAL->Load(c.name);
        EXPECT_EQ(c.loads, unit != nullptr);
        EXPECT_TRUE(log.Contains(c.logged));
        if (!unit) {
            EXPECT_TRUE(log.Contains("VtOpenAL::Load() Load Failed!"));
            continue;
        }
        openAL->Play(c.name);
        EXPECT_TRUE(WaitUntilStopped(*unit)) << "an empty buffer plays silence and stops";
    }
    EXPECT_EQ(1, SoundStateReader::PlayingCount("good.wav"));
}

TEST_F(OpenALSound, VolumeIsClampedAndMapsIntoTheSourceGainRange)
{
    BundleTone("v.wav");
    VtOpenAL* openAL = VtOpenAL::GetInstance();
    openAL->SourceCount_Set("v.wav", 2);
    VtOpenALUnit* unit = openAL->Find("v.wav");
    ASSERT_NE(nullptr, unit);
    for (int i = 0; i < 2; ++i) {
        alSourcef(unit->Source_Get(i), AL_MIN_GAIN, 0.2f);
        alSourcef(unit->Source_Get(i), AL_MAX_GAIN, 0.6f);
    }
    // The volume is first clamped to 0 to 1 and then spread over the gain range set above, from
    // 0.2 to 0.6. A request of 2.0 is stored as 1.0 and gives a gain of 0.6, -1.0 is stored as 0.0
    // and gives 0.2, and 0.5 gives 0.2 + 0.5 * 0.4 = 0.4.
    const struct {
        double requested;
        double stored;
    } cases[] = {{2.0, 1.0}, {-1.0, 0.0}, {0.5, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        unit->Volume_Set(c.requested);
        EXPECT_EQ(c.stored, unit->Volume_Get());
        for (const auto& source : SoundStateReader::Sources(*unit))
            EXPECT_FLOAT_EQ(static_cast<float>(0.2 + c.stored * 0.4), source.gain);
    }
    // A unit that has loaded nothing still clamps and keeps its volume.
    VtOpenALUnit empty;
    empty.Volume_Set(3.0);
    EXPECT_EQ(1.0, empty.Volume_Get());
}

TEST_F(OpenALSound, SuspendTwiceThenResumeKeepsSoundWorking)
{
    BundleTone("s.wav");
    VtOpenAL* openAL = VtOpenAL::GetInstance();
    openAL->Load("s.wav");
    VtOpenAL::Suspend();
    // Suspends are not counted: after two of them a single resume is enough.
    VtOpenAL::Suspend();
    VtOpenAL::Resume();
    openAL->Play("s.wav");
    EXPECT_EQ(1, SoundStateReader::PlayingCount("s.wav"));
}

TEST_F(OpenALSound, NamesNeverLoadedPlayNothingAndLogBothLines)
{
    LogCapture log;
    VtOpenAL* openAL = VtOpenAL::GetInstance();
    openAL->Play("x");
    openAL->Stop("x");
    openAL->Loop_Set("x", true);
    EXPECT_EQ((std::vector<std::string>{
                  " VtOpenAL::Play buffer is null. file : x",
                  " VtOpenAL::Play stream is null. file : x",
                  " VtOpenAL::Stop buffer is null. file : x",
                  " VtOpenAL::Stop buffer or stream is null. file : x",
                  " VtOpenAL::Loop_Set buffer is null. file : x",
                  " VtOpenAL::Loop_Set stream is null. file : x",
              }),
              log.Lines());
    // The failed calls leave no unit behind, so Play does not load a sound on demand.
    EXPECT_EQ(nullptr, openAL->Find("x"));
}

TEST_F(OpenALSound, LoopingAndUnloadActOnEverySource)
{
    BundleTone("l.wav", 0.05);
    BundleTone("l.wav.copy", 0.05);
    VtOpenAL* openAL = VtOpenAL::GetInstance();
    openAL->SourceCount_Set("l.wav", 2);
    openAL->Loop_Set("l.wav", true);
    VtOpenALUnit* unit = openAL->Find("l.wav");
    ASSERT_NE(nullptr, unit);
    // The loop flag was set once by name and must have reached both sources, not just the one that
    // plays next.
    for (int i = 0; i < 2; ++i) {
        ALint looping = AL_FALSE;
        alGetSourcei(unit->Source_Get(i), AL_LOOPING, &looping);
        EXPECT_EQ(AL_TRUE, looping);
    }
    openAL->Play("l.wav");
    // Three times the length of the sound, so a source that did not loop would have stopped by
    // now. One Play starts one of the two sources, hence the count of 1.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(1, SoundStateReader::PlayingCount(*unit)) << "a looping 0.05 s sound still plays";
    openAL->Unload("l.wav");
    EXPECT_EQ(nullptr, openAL->Find("l.wav"));
    // Loaded again so that UnloadAll has something to remove; otherwise the last check would only
    // repeat the result of Unload.
    openAL->Load("l.wav");
    openAL->Load("l.wav.copy");
    openAL->UnloadAll();
    EXPECT_EQ(nullptr, openAL->Find("l.wav"));
}

} // namespace
