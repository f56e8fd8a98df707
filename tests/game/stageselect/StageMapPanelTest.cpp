/*
 * Plays through the stage map on four grid worlds: each test prepares cleared stages and opened
 * modes, opens a panel, feeds it touches and frames through the test bed, and reads back world,
 * stage, mode, popups or scene changes. Player state has to be in place before Open, since opening
 * picks the world and stage from it. The mode table, the second world event and the recorded scene
 * changes live outside the panel and outlast it, so they are reset where a test depends on them.
 */
#include "game/stageselect/StageMapPanel.h"

#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/popups/events/Event_LeadSecondWorld.h"
#include "game/stageselect/SceneStageSelect.h"
#include "game/stageselect/WorldMapView.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/StageMapTestBed.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/player/StageRankFileWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using testsupport::LobbyTestEnvironment;
using testsupport::PlayerStateBuilder;
using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::StageMapTestBed;
using testsupport::StageRankFileWriter;

constexpr int kWorlds = 4;
const VtPoint kBackButton = VtPoint::Make(35, 35);
const VtPoint kModeTab = VtPoint::Make(120, 35);

// Global because RecordSceneChange is a free function and cannot reach the fixture. SetUp empties
// it, so no test sees the changes of another.
std::vector<int> g_sceneChanges;

// Notes the index and switches nothing, so a test can go on touching the panel after it has asked
// to leave.
void RecordSceneChange(int index, Scene*)
{
    g_sceneChanges.push_back(index);
}

// Keeps overwriting its result, so the last match in list order wins.
std::optional<PopupListing> NewestPopup(int type)
{
    std::optional<PopupListing> found;
    for (const PopupListing& popup : PopupInspector::List()) {
        if (popup.type == type)
            found = popup;
    }
    return found;
}

int CountPopups(int type)
{
    int count = 0;
    for (const PopupListing& popup : PopupInspector::List())
        count += popup.type == type ? 1 : 0;
    return count;
}

// TEST_F takes the fixture's name as the suite name, and here it equals that of the tested class,
// which is therefore written ::StageMapPanel.
class StageMapPanel : public ::testing::Test {
  protected:
    void SetUp() override
    {
        g_sceneChanges.clear();
        bed.WriteGridMaps(kWorlds);
        // Fresh stage ranks: no view asks the server (whose indicator would take the touches).
        for (int world = 0; world < kWorlds; ++world)
            StageRankFileWriter().SavedTime(bed.Env().Now()).Write(Player()->GetSaveFolderPath(), world);
        // Off by default, because its jump can send a test that opens world 0 to world 1.
        Event_LeadSecondWorld::SetEnabled(false);
        // Hard mode exists for every world, chaos for none unless a test says so.
        Player()->GetWorldEvents()->SetHellWorldEnabled(kWorlds - 1);
        // 0xff stands for no world at all; the mode tab test passes 0 to give chaos to world 0.
        Player()->GetWorldEvents()->SetChaosWorldEnabled(0xff);
    }

    ::StageMapPanel& Open(int world, bool remember = true)
    {
        // Destroys the panel of an earlier Open, so a reference returned by that call must not be
        // used any more.
        panel = std::make_unique<::StageMapPanel>();
        panel->Init(&scene, world, remember);
        panel->PlayShowIntro();
        bed.Frames(*panel, 30);
        return *panel;
    }
    // One sample per frame at a fixed height, so the distance between two calls is the drag speed
    // per frame.
    void Touch(int phase, double x)
    {
        bed.Touch(*panel, phase, VtPoint::Make(x, 240));
        bed.Frame(*panel);
    }
    // Moves from x by `step` per frame, `moves` times, then lets go.
    void Swipe(double x, double step, int moves)
    {
        Touch(LobbyTestEnvironment::kBegan, x);
        for (int i = 1; i <= moves; ++i)
            Touch(LobbyTestEnvironment::kMoved, x + step * i);
        // Lets go where the last move ended, then allows 40 frames for the slide to settle.
        Touch(LobbyTestEnvironment::kEnded, x + step * moves);
        bed.Frames(*panel, 40);
    }
    int ViewMode() const { return panel->GetCurrentView()->GetMode(); }

    // Members are destroyed in reverse order: the panel, which got the scene's address in Init,
    // goes before the scene, and the bed goes last.
    StageMapTestBed bed{kWorlds, StageMapTestBed::Pixels::Unread};
    SceneStageSelect scene{1, &RecordSceneChange, 0};
    std::unique_ptr<::StageMapPanel> panel;
};

TEST_F(StageMapPanel, OpensOnAnOpenWorldAndAClearedOrFirstUnclearedStage)
{
    struct Case {
        const char* name;
        int finishedWorlds;
        int requested;
        uint64_t openedWorldMask;
        int lastStage;
        bool remember;
        int world, stage;
    };
    // A request beyond the first unfinished world falls back to that world, and one past the end
    // to world 3. The remembered stage counts only if its bit is set: 0x3F covers stages 0 to 5,
    // so 5 stays, while 0x0F ends at 3 and gives 4, the first uncleared one. With every bit set
    // there is none, hence -1.
    const Case cases[] = {
        {"an unfinished world before the request", 2, 3, 0, 0, true, 2, 0},
        {"past the last world", 4, 4, StageMapTestBed::kNormalStagesMask, -1, true, 3, 20},
        {"the remembered stage is cleared", 1, 1, 0x3F, 5, true, 1, 5},
        {"the remembered stage is not cleared", 1, 1, 0x0F, 5, true, 1, 4},
        {"a remembered stage past the world's stages", 1, 1, 0x0F, 60, true, 1, 4},
        {"everything cleared", 1, 1, ~0ull, 70, true, 1, -1},
        {"without remembering", 0, 0, 0, 5, false, 0, 19},
    };
    for (const Case& c : cases) {
        // The cases share one player, so clear masks of the previous case have to go first.
        Player()->Reset();
        for (int world = 0; world < c.finishedWorlds; ++world)
            PlayerStateBuilder().ClearMask(world, StageMapTestBed::kNormalStagesMask);
        PlayerStateBuilder().ClearMask(c.world, c.openedWorldMask);
        Player()->GetOptions()->lastPlayed[1] = c.lastStage;
        Open(c.requested, c.remember);
        EXPECT_EQ(c.world, panel->GetWorld()) << c.name;
        EXPECT_EQ(c.stage, panel->GetSelectedStage()) << c.name;
        EXPECT_EQ(c.world, panel->GetCurrentView()->GetWorld()) << c.name;
    }
}

TEST_F(StageMapPanel, TheSecondWorldJumpHappensOnce)
{
    // 31 clears stages 0 to 4 only. World 0 is still unfinished, yet the event leads to world 1,
    // once, until its done flag is set.
    PlayerStateBuilder().ClearMask(0, 31);
    Event_LeadSecondWorld::SetEnabled(true);
    Event_LeadSecondWorld::SetWorldMapJumpDone(false);
    EXPECT_EQ(1, Open(0).GetWorld());
    EXPECT_TRUE(Event_LeadSecondWorld::IsWorldMapJumpDone());
    EXPECT_EQ(0, Open(0).GetWorld());
}

TEST_F(StageMapPanel, ASlowDragSnapsBackAndAFastOneGoesOneWorldOn)
{
    // Opening stops at the first unfinished world, so all four are cleared to make each reachable.
    for (int world = 0; world < kWorlds; ++world)
        PlayerStateBuilder().ClearMask(world, StageMapTestBed::kNormalStagesMask);
    Open(1);
    Swipe(600, -5, 60);
    EXPECT_EQ(1, panel->GetWorld()) << "300 points released slowly";
    EXPECT_EQ(0.0, panel->GetSlideOffset());

    // Covers 100 points against 300 in the slow drag above, so here speed decides and not
    // distance.
    Swipe(600, -25, 4);
    EXPECT_EQ(2, panel->GetWorld()) << "a fast move of 25 points per sample released at once";
    EXPECT_EQ(2, panel->GetCurrentView()->GetWorld());
    Swipe(200, 25, 4);
    EXPECT_EQ(1, panel->GetWorld());
    // Nine moves of 50 make 450 points, from 200 to 650.
    Swipe(200, 50, 9);
    EXPECT_EQ(0, panel->GetWorld()) << "more than half the screen";
}

// At either end the slide offset stays 0 and the finger's way is counted as over-drag instead,
// positive to the right: 300 to 400 gives 100, and 500 to 420 gives -80.
TEST_F(StageMapPanel, DraggingPastEitherEndGrowsTheOverDrag)
{
    for (int world = 0; world < kWorlds; ++world)
        PlayerStateBuilder().ClearMask(world, StageMapTestBed::kNormalStagesMask);
    Open(0);
    Touch(LobbyTestEnvironment::kBegan, 300);
    Touch(LobbyTestEnvironment::kMoved, 350);
    Touch(LobbyTestEnvironment::kMoved, 400);
    EXPECT_EQ(0.0, panel->GetSlideOffset()) << "nothing shows before the first world";
    EXPECT_DOUBLE_EQ(100.0, panel->GetOverDrag());
    Touch(LobbyTestEnvironment::kEnded, 400);
    bed.Frames(*panel, 30);
    EXPECT_DOUBLE_EQ(0.0, panel->GetOverDrag()) << "it eases back when let go";

    Open(3);
    ASSERT_EQ(3, panel->GetWorld());
    Touch(LobbyTestEnvironment::kBegan, 500);
    Touch(LobbyTestEnvironment::kMoved, 420);
    EXPECT_EQ(0.0, panel->GetSlideOffset());
    EXPECT_DOUBLE_EQ(-80.0, panel->GetOverDrag());
}

TEST_F(StageMapPanel, TheModeTabCyclesThroughTheOpenedModes)
{
    struct Case {
        const char* name;
        bool hardOpened, chaosExists, chaosOpened;
        std::vector<int> modes;
        const char* explainText;
    };
    // The modes list what the view shows after each tap, 0 being normal, 1 hard and 2 chaos. A
    // closed mode is skipped with an explanation: without hard mode the first tap stays at 0, and
    // without chaos the second goes from 1 back to 0.
    const Case cases[] = {
        {"hard not opened", false, false, false, {0}, "Clear every stage with three stars to open hard mode."},
        {"no chaos", true, false, false, {1, 0}, nullptr},
        {"chaos not opened", true, true, false, {1, 0}, "Clear every hard stage with three stars to open chaos mode."},
        {"chaos opened", true, true, true, {1, 2, 0}, nullptr},
    };
    for (const Case& c : cases) {
        // Modes outlive a panel and popups outlive a case, so player, mode table and popups are
        // all cleared; an explanation left open would be found by the next case.
        Player()->Reset();
        ::StageMapPanel::ReleaseWorldModeTable();
        PopupManager::GetInstance()->CloseAll();
        Player()->GetWorldEvents()->SetChaosWorldEnabled(c.chaosExists ? 0 : 0xff);
        if (c.hardOpened)
            Player()->SetHardModeOpened(0);
        if (c.chaosOpened)
            Player()->SetChaosModeOpened(0);
        Open(0);
        for (int mode : c.modes) {
            bed.Tap(*panel, kModeTab);
            EXPECT_EQ(mode, ViewMode()) << c.name;
        }
        const std::optional<PopupListing> explain = NewestPopup(2);
        EXPECT_EQ(c.explainText != nullptr, explain.has_value()) << c.name;
        if (c.explainText && explain) {
            EXPECT_EQ(c.explainText, explain->text) << c.name;
        }
    }
}

TEST_F(StageMapPanel, AWorldsModeSurvivesANewPanel)
{
    PlayerStateBuilder()
        .ClearMask(0, StageMapTestBed::kNormalStagesMask)
        .ClearMask(1, StageMapTestBed::kNormalStagesMask);
    Player()->SetHardModeOpened(2);
    Open(2);
    ASSERT_EQ(2, panel->GetWorld());
    bed.Tap(*panel, kModeTab);
    ASSERT_EQ(1, ViewMode());
    // Destroyed before the next Open, so the mode can only come from state kept outside the panel.
    panel.reset();
    Open(2);
    EXPECT_EQ(1, ViewMode());
    EXPECT_EQ(1, Player()->GetCurrentMode());
}

TEST_F(StageMapPanel, ThreeStarsOnEveryNormalStageOpensHardModeOnce)
{
    PlayerStateBuilder().ClearMask(0, StageMapTestBed::kNormalStagesMask);
    for (int stage = 0; stage < 19; ++stage)
        StageMapTestBed::Progress(1, stage, 3, 2);
    // The loop covers stages 0 to 18; stage 19 is marked through flag19 instead.
    StageMapTestBed::Stage(1, 19)->flag19 = true;
    Open(1);
    const std::optional<PopupListing> opened = NewestPopup(44);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ("Hard mode of world 2 is open!", opened->text);
    EXPECT_EQ(std::vector<int>{11}, opened->ButtonIds());
    EXPECT_TRUE(Player()->IsHardModeOpened(1));
    PopupInspector::ClickButton(opened->handle, 11);
    bed.Frames(*panel, 2);
    EXPECT_EQ(0, CountPopups(44)) << "its button closes it";

    // Hard mode is now recorded as opened for world 1, so a second panel does not announce it
    // again.
    Open(1);
    EXPECT_EQ(0, CountPopups(44));
}

TEST_F(StageMapPanel, TheBackButtonLeavesForTheLobby)
{
    Open(0);
    bed.Tap(*panel, kBackButton);
    EXPECT_EQ(std::vector<int>{4}, g_sceneChanges);
    EXPECT_EQ(1u, bed.Env().Log().Count("PlaySound [ 87 ]"));
    EXPECT_TRUE(panel->IsBackPressed());
    bed.Tap(*panel, kBackButton);
    EXPECT_EQ(std::vector<int>{4}, g_sceneChanges) << "no touches after it";
}

TEST_F(StageMapPanel, ATappedStageIsCollectedWithTheWorldsMode)
{
    Player()->SetHardModeOpened(0);
    // Bit 21 is a hard stage, the one just before the stage tapped below.
    PlayerStateBuilder().ClearMask(0, StageMapTestBed::kNormalStagesMask | (1ull << 21));
    Open(0);
    bed.Tap(*panel, kModeTab);
    ASSERT_EQ(1, ViewMode());
    const VtPoint marker = StageMapTestBed::GridPoint(2);
    bed.Tap(*panel, VtPoint::Make(marker.x + 50, marker.y + 40));
    EXPECT_TRUE(panel->TakeStageChosen());
    EXPECT_FALSE(panel->TakeStageChosen());
    // Hard stages are numbered after the 20 normal ones, so marker 2 is stage 20 + 2 = 22.
    EXPECT_EQ(22, panel->GetSelectedStage());
    EXPECT_EQ(1, Player()->GetCurrentMode());
}

} // namespace
