/*
 * Runs the game-scene host frame by frame and checks what a scene change does, and in which order.
 * ChangeScene fades the old scene out, then a single frame deletes it, empties the caches and
 * builds the next one, which fades in. The start-up scene's own callback takes a shorter way to
 * the title, with no fade and the caches kept. Tests that call StartRecording use scenes that
 * write lines such as "scene1.update" to a log, and read the order from it; the others run the
 * real scenes. The host and the managers are singletons, so tests set the values they rely on
 * first.
 */
#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic2D.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "engine/sound/VtAudioPlayerManager.h"
#include "engine/sprite/VtSpriteNManager.h"
#include "game/battle/BattleBackgroundFlag.h"
#include "game/battle/SceneGameDefenceMode.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/resources/PNGManager.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/lobby/SceneLayer.h"
#include "game/lobby/SceneLobby.h"
#include "game/popups/AppReviewState.h"
#include "game/startup/SceneTitle.h"
#include "game/startup/SceneUpdate.h"
#include "tests/support/app/LiveHeap.h"
#include "tests/support/app/SceneHostHarness.h"
#include "tests/support/app/recorders/RecordingGameScene.h"
#include "tests/support/sounds/SoundListWriter.h"
#include "tests/support/sounds/WavFixtureWriter.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using testsupport::RecordingGameScene;
using testsupport::SceneHostHarness;

constexpr int kLogoSprite = 184;

RXProjectSceneMain* Host()
{
    return RXProjectSceneMain::GetInstance();
}

// Fills every cache the switch empties.
void FillCaches()
{
    GameDataTable::GetInstance()->Initialize();
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_NE(nullptr, SpriteDataManagerAtlas::GetInstance()->Get(kLogoSprite));
    PopupManager::GetInstance()->OpenPopup(19, 10, "notice");
    StringManager::GetInstance()->CreateString(VtRect::Make(0, 0, 100, 30), "cached", 0, VtGraphic_Color::Make(1, 1, 1),
                                               20, 0.0f, false);
    // These counts must not be zero now, or finding zero after the switch would prove nothing.
    ASSERT_LT(0u, StringManager::GetInstance()->GetCount());
    ASSERT_EQ(1, VtSpriteNManager::GetInstance()->GetCount());
    ASSERT_EQ(1, PNGManager::GetInstance()->GetCount());
}

// The main heap's returnable top when the host last built a scene.
size_t g_topAtBuild = 0;
// What an ordinary free may leave there (glibc keeps up to 128 KiB), and what a give-back does.
constexpr size_t kOrdinaryTop = 64 * 1024;
// An eighth of kOrdinaryTop, so a heap top that was merely left alone cannot pass for one given
// back.
constexpr size_t kGivenBackTop = 8 * 1024;

// Gives 0 when the allocator reports no top. That would pass a less-than check, so the test using
// it has to skip that case first.
size_t HeapTop()
{
    return testsupport::LiveHeap::ReturnableTopBytes().value_or(0);
}

// Takes blocks until the main heap's top has grown, as a scene's loads make it grow, and frees
// them: true when the top then holds free space.
bool LeaveFreeSpaceAtTheHeapTop()
{
    // Below glibc's default limit of 128 KiB for separate mappings, so these blocks come from the
    // main heap and make its top grow.
    constexpr size_t kBlock = 64 * 1024;
    // Ends the search after 16 MiB if the top never grows; the function then returns false.
    constexpr size_t kMostBlocks = 256;
    std::vector<void*> blocks;
    while (HeapTop() < kOrdinaryTop && blocks.size() < kMostBlocks)
        blocks.push_back(std::malloc(kBlock));
    for (void* block : blocks)
        std::free(block);
    return HeapTop() >= kOrdinaryTop;
}

// The host calls its builder after the old scene is gone and before the new one allocates, so the
// reading shows the heap just as the switch left it.
Scene* BuildNotingTheHeapTop(int index)
{
    g_topAtBuild = HeapTop();
    return RecordingGameScene::Build(index);
}

// Uses EXPECT throughout, so one run reports every cache that was not emptied.
void ExpectCachesEmpty()
{
    EXPECT_EQ(0, PopupManager::GetInstance()->GetCount());
    EXPECT_EQ(0, SpriteDataManagerAtlas::GetInstance()->GetCount());
    EXPECT_EQ(0, VtSpriteNManager::GetInstance()->GetCount());
    EXPECT_EQ(0, PNGManager::GetInstance()->GetCount());
    EXPECT_EQ(nullptr, VtGraphic2D::GetInstance()->ResourceManager().Image_Find("sheet.png"));
    EXPECT_EQ(0u, StringManager::GetInstance()->GetCount());
}

class SceneHost : public ::testing::Test {
  protected:
    // Starts the host with recording scenes; the first one is "scene1".
    void StartRecording()
    {
        RecordingGameScene::SetBuilderLog(&log);
        // Set before the start, because the first scene already comes from this builder.
        Host()->SetSceneBuilder(&RecordingGameScene::Build);
        harness.Start(RXProjectSceneMain::kSceneId);
        harness.Frame();
    }

    // The log lines added by one frame.
    std::vector<std::string> FrameLog()
    {
        // A position rather than an iterator, since lines added during the frame may move the
        // vector's storage.
        const size_t before = log.size();
        harness.Frame();
        return std::vector<std::string>(log.begin() + before, log.end());
    }

    static bool Has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // A switch takes about 18 frames: 8 out, 1 to build and 9 in. The bound of 40 turns a switch
    // that never ends into a failed check instead of a hang. With no switch under way it returns
    // at once.
    void RunUntilSettled()
    {
        for (int i = 0; i < 40 && Host()->IsSwitching(); ++i)
            harness.Frame();
    }

    SceneHostHarness harness;
    std::vector<std::string> log;
};

TEST_F(SceneHost, SwitchFadesOutEmptiesTheCachesAndFadesIn)
{
    StartRecording();
    ASSERT_TRUE(Has(log, "scene1.built"));
    FillCaches();
    RXProjectSceneMain::ChangeScene(4);

    int fadeOutFrames = 0;
    std::vector<std::string> lines = FrameLog();
    // Ends at the first frame in which the old scene does not draw. That is the switching frame,
    // and its lines stay in the variable for the exact check below.
    while (Has(lines, "scene1.draw0")) {
        ++fadeOutFrames;
        EXPECT_TRUE(Has(lines, "scene1.update"));
        lines = FrameLog();
    }
    EXPECT_NEAR(8, fadeOutFrames, 1) << "0.12 s of fade-out with the old scene drawing";
    // The old scene gets one last update and is deleted before the new one is built, so the two
    // are never in memory together.
    EXPECT_EQ((std::vector<std::string>{"scene1.update", "scene1.deleted", "scene4.built"}), lines)
        << "one frame that builds the new scene and draws nothing";
    ExpectCachesEmpty();
    EXPECT_EQ(4, Host()->GetSceneIndex());

    int fadeInFrames = 0;
    int entered = 0;
    // Thirty frames run well past the nine of the fade-in, so a second enter call would be counted
    // too.
    for (int i = 0; i < 30; ++i) {
        lines = FrameLog();
        entered += static_cast<int>(std::count(lines.begin(), lines.end(), "scene4.enter"));
        if (Host()->IsSwitching())
            ++fadeInFrames;
    }
    EXPECT_NEAR(9, fadeInFrames, 1) << "0.12 s of fade-in";
    EXPECT_EQ(1, entered);
}

// The freed pages go back to the system at the switch, before the next scene is built: the
// free space at the main heap's top is down to a page.
TEST_F(SceneHost, TheSwitchGivesTheFreedPagesBackBeforeBuildingTheNextScene)
{
    if (!testsupport::LiveHeap::ReturnableTopBytes())
        GTEST_SKIP() << "the sanitizer's allocator keeps no such top";
    StartRecording();
    // Swapped in after the first scene was built, so only the build made by the switch is
    // measured.
    Host()->SetSceneBuilder(&BuildNotingTheHeapTop);
    // Without free space at the top beforehand, the final check would pass even if nothing was
    // given back.
    ASSERT_TRUE(LeaveFreeSpaceAtTheHeapTop());

    RXProjectSceneMain::ChangeScene(4);
    RunUntilSettled();
    // Also guards the next check: g_topAtBuild starts at 0, which would pass if the builder had
    // never run.
    ASSERT_EQ(4, Host()->GetSceneIndex());
    EXPECT_LT(g_topAtBuild, kGivenBackTop);
}

TEST_F(SceneHost, TouchesDuringASwitchReachNobody)
{
    StartRecording();
    // Shows that a tap does arrive when no switch is running; otherwise the count of zero below
    // would mean nothing.
    harness.Tap(100, 100);
    EXPECT_TRUE(Has(log, "scene1.touch0"));
    RXProjectSceneMain::ChangeScene(6);
    // Three frames are still inside the fade-out of about eight, so the next tap comes while the
    // old scene is drawing.
    harness.Frames(3);
    const size_t before = log.size();
    harness.Tap(100, 100);
    // Carries the test past the building frame and into the fade-in, where the second tap meets
    // the new scene.
    harness.Frames(12);
    harness.Tap(100, 100);
    const std::vector<std::string> during(log.begin() + before, log.end());
    EXPECT_EQ(0, std::count_if(during.begin(), during.end(),
                               [](const std::string& l) { return l.find("touch") != std::string::npos; }));
    RunUntilSettled();
    harness.Tap(100, 100);
    EXPECT_TRUE(Has(log, "scene6.touch0"));
}

TEST_F(SceneHost, IndexOutsideTheTableIsLoggedAndIgnored)
{
    StartRecording();
    for (int index : {9, -1}) {
        RXProjectSceneMain::ChangeScene(index);
        EXPECT_FALSE(Host()->IsSwitching());
        EXPECT_TRUE(harness.Log().Contains("RXProjectSceneMain::ChangeScene invalid index " + std::to_string(index)));
    }
    // Longer than a fade-out, so a change that had started after all would have deleted scene1 by
    // now.
    harness.Frames(20);
    EXPECT_EQ(1, Host()->GetSceneIndex());
    EXPECT_FALSE(Has(log, "scene1.deleted"));
}

// A second start (the logo handing over again) builds a fresh start-up scene and leaves the
// old one alive: it may still own running transfers.
TEST_F(SceneHost, SecondStartDropsTheOldSceneWithoutDeletingIt)
{
    StartRecording();
    Scene* old = Host()->GetGameScene();
    ASSERT_NE(nullptr, old);
    Host()->Event_Initialize();
    // The old scene is still alive, so its address cannot have been reused and different pointers
    // do mean a new scene.
    EXPECT_NE(old, Host()->GetGameScene());
    EXPECT_EQ(2, std::count(log.begin(), log.end(), "scene1.built"));
    EXPECT_FALSE(Has(log, "scene1.deleted"));
    EXPECT_FALSE(Host()->IsSwitching());
    // The host no longer holds this scene, so the test must free it. This comes after the log
    // check, because deleting it writes the very line that must be missing.
    delete old;
}

TEST_F(SceneHost, StartUpSceneHandsOverToTheTitleDirectly)
{
    harness.Start(RXProjectSceneMain::kSceneId);
    harness.Frame();
    Scene* startUp = Host()->GetGameScene();
    ASSERT_NE(nullptr, startUp);
    ASSERT_NE(nullptr, dynamic_cast<SceneUpdate*>(startUp));
    ASSERT_NE(nullptr, startUp->GetChangeSceneCallback());
    FillCaches();

    // The scene asks for index 2 and passes itself along; the next frame applies the change.
    startUp->GetChangeSceneCallback()(2, startUp);
    harness.Frame();
    EXPECT_NE(nullptr, dynamic_cast<SceneTitle*>(Host()->GetGameScene()));
    EXPECT_EQ(2, Host()->GetSceneIndex());
    EXPECT_FALSE(Host()->IsSwitching()) << "no fade";
    EXPECT_EQ(1, SpriteDataManagerAtlas::GetInstance()->GetCount()) << "no cache emptying";
    EXPECT_EQ(1, PopupManager::GetInstance()->GetCount());
}

TEST_F(SceneHost, BattleIndexFollowsTheDefenceFlagAndResetsTheLobbyLayer)
{
    harness.Start(RXProjectSceneMain::kSceneId);
    harness.Frame();
    // The second round goes from index 3 to index 3, so it also shows that a scene can be replaced
    // by one of the same index.
    for (bool defence : {false, true}) {
        UserDataManager::GetInstance()->SetDefenceMode(defence);
        // Any value but 0 would do, so that the reset to 0 can be seen.
        MoneyManager::GetInstance()->SetLobbyStartLayer(7);
        RXProjectSceneMain::ChangeScene(3);
        harness.Frame();
        RunUntilSettled();
        Scene* battle = Host()->GetGameScene();
        EXPECT_NE(nullptr, dynamic_cast<SceneGame*>(battle));
        EXPECT_EQ(defence, dynamic_cast<SceneGameDefenceMode*>(battle) != nullptr);
        EXPECT_EQ(0, MoneyManager::GetInstance()->GetLobbyStartLayer());
    }
}

TEST_F(SceneHost, LobbyKeepsItsMusicPlayingAndTakesTheStoredLayer)
{
    testsupport::WavFixture tone;
    tone.seconds = 1.0;
    testsupport::WavFixtureWriter::Write(harness.Bundle() + "/lobby.wav", tone);
    // Seventy-five empty rows take the indices 0 to 74, which puts lobby.wav at 75, the number
    // played below.
    std::vector<testsupport::SoundRow> rows(75, testsupport::SoundListWriter::Row("", 1));
    rows.push_back(testsupport::SoundListWriter::Row("lobby.wav", 0));
    testsupport::SoundListWriter::WriteToBundle(harness.Bundle(), {{"ALL_SOUND", rows}});
    // The start-up scene loads the sound group itself; the music starts behind it.
    harness.Start(RXProjectSceneMain::kSceneId);
    harness.Frame();
    ASSERT_TRUE(SoundManager::GetInstance()->PlaySound(75));
    VtAudioPlayerUnit* music = VtAudioPlayerManager::GetInstance()->Find("lobby.wav");
    ASSERT_NE(nullptr, music);

    MoneyManager::GetInstance()->SetLobbyStartLayer(12);
    RXProjectSceneMain::ChangeScene(4);
    harness.Frame();
    RunUntilSettled();
    const SceneLobby* lobby = dynamic_cast<SceneLobby*>(Host()->GetGameScene());
    ASSERT_NE(nullptr, lobby);
    ASSERT_NE(nullptr, lobby->GetLayer());
    EXPECT_EQ(12, lobby->GetLayer()->GetLayerId());
    // The stored layer serves one entry: the lobby opened on 12, and the value is back at 0 for
    // the next time.
    EXPECT_EQ(0, MoneyManager::GetInstance()->GetLobbyStartLayer());
    EXPECT_EQ(75, SoundManager::GetInstance()->GetCurrentBGM());
    EXPECT_EQ(music, VtAudioPlayerManager::GetInstance()->Find("lobby.wav")) << "the music was not restarted";
}

TEST_F(SceneHost, ApplicationEventsReachTheBattleAndReviewFlags)
{
    StartRecording();
    AppReviewState = 1;
    Host()->Event_DidBecomeActive();
    EXPECT_EQ(2, AppReviewState);
    // Cleared first, so a 1 left by an earlier test cannot pass. The running scene is a recording
    // one, so the flag is raised without a battle on screen.
    BattleBackgroundFlag.store(0);
    Host()->Event_DidEnterBackground();
    EXPECT_EQ(1, BattleBackgroundFlag.load());
}

} // namespace
