/*
 * Plays generated WAV files through the music player manager and checks the bookkeeping behind it.
 * Playing a name gives a unit with a player, which the player table also records, and stop, delete
 * and release act on these by the same name. The tests write their tones into the test folders
 * first, then read back the state of the real player, waiting where playback needs time to advance
 * or end.
 */
#include "engine/sound/VtAudioPlayerManager.h"

#include "engine/sound/VtAudioPlayerTable.h"
#include "engine/sound/VtAudioPlayerUnit.h"
#include "port/audio/Vibration.h"
#include "port/core/Paths.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/WaitLimit.h"
#include "tests/support/app/recorders/SoundStateReader.h"
#include "tests/support/sounds/WavFixtureWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using testsupport::PlayerState;
using testsupport::SoundStateReader;
using testsupport::TestRoots;
using testsupport::WavFixture;
using testsupport::WavFixtureWriter;

class AudioPlayer : public testing::Test {
  protected:
    void Tone(const std::string& path, double seconds)
    {
        WavFixture f;
        f.seconds = seconds;
        f.channels = 2;
        WavFixtureWriter::Write(path, f);
    }
    void BundleTone(const std::string& name, double seconds = 1.0) { Tone(m_roots.Bundle() + "/" + name, seconds); }

    static PlayerState State(const char* name)
    {
        // A name without a unit reads as a default state, so callers need no null check.
        VtAudioPlayerUnit* unit = VtAudioPlayerManager::GetInstance()->Find(name);
        return unit ? SoundStateReader::Player(*unit) : PlayerState();
    }

    // True once `done` holds; false after the shared cap.
    static bool WaitUntil(const std::function<bool()>& done)
    {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(testsupport::kWaitLimitSeconds);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Asked once more, so that a condition which came true during the last sleep still counts.
        return done();
    }

    TestRoots m_roots;
};

TEST_F(AudioPlayer, SameMusicPlayedTwiceKeepsOneUnitAndOnePlayer)
{
    BundleTone("bgm.wav");
    VtAudioPlayerManager* manager = VtAudioPlayerManager::GetInstance();
    manager->Play("bgm.wav", 0, 1);
    VtAudioPlayerUnit* unit = manager->Find("bgm.wav");
    ASSERT_NE(nullptr, unit);
    port::AudioPlayer* player = unit->Player_Get();
    manager->Play("bgm.wav", 0, 1);
    EXPECT_EQ(1, manager->UnitCount_Get());
    EXPECT_EQ(unit, manager->Find("bgm.wav"));
    EXPECT_EQ(player, unit->Player_Get());
    // The table hands out the same player object as the unit, not a second one for the same file.
    EXPECT_EQ(player, VtAudioPlayerTable_GetPlayer("bgm.wav"));
    EXPECT_TRUE(State("bgm.wav").playing);
}

TEST_F(AudioPlayer, OnlyABundleCopyThatDocumentsDoesNotShadowGetsAPlayer)
{
    Tone(port::Paths::Documents() + "/docs.wav", 1.0);
    Tone(port::Paths::Documents() + "/both.wav", 1.0);
    BundleTone("both.wav");
    BundleTone("bundle.wav");
    // A file that exists only in Documents gets no player, and a copy there also hides the bundle
    // file of the same name. The last name leaves the bundle through its parent folder and gets no
    // player either, although it ends in the name of a file that plays.
    const struct {
        const char* name;
        bool plays;
    } cases[] = {{"docs.wav", false}, {"both.wav", false}, {"bundle.wav", true}, {"../bundle/bundle.wav", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VtAudioPlayerManager::GetInstance()->Play(c.name, 0, 0);
        EXPECT_EQ(c.plays, State(c.name).hasPlayer);
        EXPECT_EQ(c.plays, State(c.name).playing);
    }
}

TEST_F(AudioPlayer, StopOfANameNeverPlayedMakesAStoppedUnitAtTimeZero)
{
    BundleTone("quiet.wav");
    VtAudioPlayerManager::GetInstance()->Stop("quiet.wav");
    const PlayerState state = State("quiet.wav");
    // State gives a default value for a missing unit, so this line is the one that shows Stop has
    // really made a unit with a player.
    EXPECT_TRUE(state.hasPlayer);
    EXPECT_FALSE(state.playing);
    EXPECT_EQ(0.0, state.time);
}

TEST_F(AudioPlayer, StopRewindsAndDeleteMakesTheNextPlayAFreshUnit)
{
    BundleTone("song.wav");
    VtAudioPlayerManager* manager = VtAudioPlayerManager::GetInstance();
    manager->Play("song.wav", 0, 0);
    // Playback has to be past the start before the stop, otherwise a time of zero afterwards would
    // not show a rewind.
    EXPECT_TRUE(WaitUntil([] { return State("song.wav").time > 0.05; }));
    manager->Stop("song.wav");
    EXPECT_EQ(0.0, State("song.wav").time);
    EXPECT_FALSE(State("song.wav").playing);

    manager->Delete("song.wav");
    EXPECT_EQ(nullptr, manager->Find("song.wav"));
    // The table entry outlives the unit: it can still be found by name, with its loaded mark back
    // at 0.
    EXPECT_EQ(0, VtAudioPlayerTable_Find("song.wav", 0)->loaded);
    manager->Play("song.wav", 0, 0);
    // A count of 1 shows that the deleted unit left the list instead of staying beside the new
    // one.
    EXPECT_EQ(1, manager->UnitCount_Get());
    EXPECT_EQ(1, VtAudioPlayerTable_Find("song.wav", 0)->loaded);
    EXPECT_TRUE(State("song.wav").playing);
}

TEST_F(AudioPlayer, EndlessPlayOutlastsItsLoopCountWhileAFiniteOneEnds)
{
    BundleTone("loop.wav", 0.1);
    BundleTone("once.wav", 0.1);
    VtAudioPlayerManager* manager = VtAudioPlayerManager::GetInstance();
    manager->Play("loop.wav", 5, 1);
    manager->Play("once.wav", 1, 0);
    // The third argument of Play overrides the loop count: 5 becomes -1, which repeats without
    // end. With 0 there, the requested count of 1 is stored unchanged.
    EXPECT_EQ(-1, State("loop.wav").loops);
    EXPECT_EQ(1, State("once.wav").loops);
    EXPECT_TRUE(WaitUntil([] { return !State("once.wav").playing; })) << "the finite one ends";
    EXPECT_TRUE(State("loop.wav").playing);
    manager->Stop("loop.wav");
    EXPECT_FALSE(State("loop.wav").playing);
}

TEST_F(AudioPlayer, TableReleaseHonoursKeepUnlessForcedAndOnlyTablesZeroAndOneExist)
{
    BundleTone("kept.wav");
    ASSERT_NE(nullptr, VtAudioPlayerTable_Load("kept.wav"));
    // With keep set, a plain release returns 0 and leaves the player in the table. Passing true as
    // the last argument overrides the mark and returns 1.
    VtAudioPlayerTable_Find("kept.wav", 0)->keep = 1;
    EXPECT_EQ(0, VtAudioPlayerTable_Release("kept.wav", 0, false));
    EXPECT_NE(nullptr, VtAudioPlayerTable_GetPlayer("kept.wav"));
    EXPECT_EQ(1, VtAudioPlayerTable_Release("kept.wav", 0, true));
    EXPECT_EQ(nullptr, VtAudioPlayerTable_GetPlayer("kept.wav"));
    // Forcing does not help where there is nothing to release: a name that was never loaded gives
    // 0.
    EXPECT_EQ(0, VtAudioPlayerTable_Release("never.wav", 0, true));
    // The same name loaded into the default table above, so it is the table number 2 that is
    // refused here, not the file.
    EXPECT_EQ(nullptr, VtAudioPlayerTable_LoadFrom("kept.wav", 2));
}

TEST_F(AudioPlayer, VibrateOnlyCounts)
{
    // The counter belongs to the whole process and may already have been raised, so the test
    // compares with its starting value and not with zero.
    const int before = port::Vibration::PlayCount();
    VtAudioPlayerManager::GetInstance()->Vibrate();
    VtAudioPlayerManager::GetInstance()->Vibrate();
    EXPECT_EQ(before + 2, port::Vibration::PlayCount());
}

} // namespace
