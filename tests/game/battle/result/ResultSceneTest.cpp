// The result scene's own flow: loading before any request, the score parts taken from the
// battle's counters, a lost battle's jingle and offer, the versus result and its OK, the ending cut
// scene, the retry's soul check, the bag count and which results start a story.

#include "engine/platform/input/VtTouch.h"
#include "game/foundation/managers/StoryManager.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/RecommendOffer.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/popups/events/PopupRecommendGoods.h"
#include "game/popups/versus/PopupBattleResult.h"
#include "game/startup/CutScene.h"
#include "port/app/TouchPoint.h"
#include "tests/game/battle/result/ResultTestBed.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/PlayerStateBuilder.h"

#include <algorithm>

#include <ostream>
#include <set>

namespace {

using testsupport::BattleWorld;

// IsLoaded must stay false before each of these frames and turn true after the last of them.
constexpr int kResultLoadingFrames = 12;

// Base of the plain tests and of the three parameterized suites here, which need the test bed
// together with their own case type.
class ResultSceneTest : public ResultTestBed {
  protected:
    // Handles of the recommended-goods popups seen after each of `frames` frames.
    std::set<int> WatchOffers(int frames)
    {
        // A set, so an offer that stays open over several frames counts once, while one opened
        // again under a new handle counts as another. An offer already open at the call is
        // included too.
        std::set<int> handles;
        for (int frame = 0; frame < frames; ++frame) {
            // The frame runs before the look, so only what is still open at the end of a frame is
            // seen.
            m_world.Frame();
            if (auto offer = PopupOfType(kPopupRecommendGoods))
                handles.insert(offer->handle);
        }
        return handles;
    }
};

TEST_F(ResultSceneTest, FirstTwelveFramesOnlyLoadAndSendNothing)
{
    UseFake();
    Outcome(1, 0, true, 30.0, 500);
    SceneResult* result = Open();
    ASSERT_NE(nullptr, result);
    for (int frame = 1; frame <= kResultLoadingFrames; ++frame) {
        // Checked before the frame runs, so the twelfth pass still has to find the scene unloaded;
        // the change to loaded belongs to the twelfth frame itself.
        EXPECT_FALSE(result->IsLoaded()) << "before frame " << frame;
        m_world.Frame();
        EXPECT_TRUE(m_fake.Server().Requests().empty()) << "frame " << frame;
        EXPECT_EQ(0, result->GetFlowStep());
    }
    EXPECT_TRUE(result->IsLoaded());
    // Frame thirteen is the first one allowed to send anything.
    m_world.Frame();
    EXPECT_TRUE(m_fake.Server().WaitFor("game_result_info", testsupport::kWaitLimitSeconds));
    // Comparing the whole list also rules out a second request or another script beside the
    // expected one.
    EXPECT_EQ(std::vector<std::string>{"game_result_info"}, Scripts());
}

// One battle and the score parts expected from it. playTime is in seconds and is measured against
// the 100 that the test sets as the stage's threeStarTime.
struct ScoreCase {
    const char* name;
    bool defence;
    bool cleared;
    double playTime;
    int damage;
    int skillDamage;
    int attack;
    int skill;
    int time;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case name when a
// case fails, instead of the bytes of the struct.
void PrintTo(const ScoreCase& c, std::ostream* out)
{
    *out << c.name;
}

// WithParamInterface is used and not TestWithParam, because the fixture already derives from
// testing::Test and a second Test base would make it ambiguous.
class ResultScoreTest : public ResultSceneTest, public ::testing::WithParamInterface<ScoreCase> {};

// The scores are read right after Open without running a frame, so they have to be ready once the
// scene is open and do not depend on the server's answer.
TEST_P(ResultScoreTest, ScorePartsComeFromTheBattleCounters)
{
    const ScoreCase& c = GetParam();
    StageRecord* stage = BattleWorld::AddStage(1, 2);
    // This is the limit the case names speak of. It is set before the map is loaded and the scene
    // opened.
    stage->threeStarTime = 100;
    ASSERT_TRUE(BattleWorld::LoadMap(1, 2));
    User()->SetDefenceMode(c.defence);
    Outcome(1, 2, c.cleared, c.playTime, c.damage, c.skillDamage);
    SceneResult* result = Open();
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(c.attack, result->GetScoreAttack());
    EXPECT_EQ(c.skill, result->GetScoreSkill());
    EXPECT_EQ(c.time, result->GetScoreTime());
    // The base is the plain sum of the three parts, for example 1000 + 0 + 750 = 1750 for the win
    // in 25 seconds.
    EXPECT_EQ(c.attack + c.skill + c.time, result->GetScoreBase());
    // A lost battle also drops the damage kept with the player: the lost case enters with 4000 and
    // must read 0 afterwards.
    EXPECT_EQ(c.cleared ? c.damage : 0, User()->GetBattleDamage());
}

// Outside defence the attack part equals the damage, and the skill part is half the skill damage
// rounded down, 301 giving 150 and 10 giving 5. In defence 12345 damage gives only 185, and the
// time part is 0 although 80 seconds is under the limit. With 25 of 100 seconds used the time part
// is 750; at 100 and at 130 seconds it is 0 and does not go negative. A loss scores 0 in all
// parts.
INSTANTIATE_TEST_SUITE_P(
    ResultScene, ResultScoreTest,
    ::testing::Values(ScoreCase{"defence on map stage 2", true, true, 80.0, 12345, 301, 185, 150, 0},
                      ScoreCase{"won in a quarter of the limit", false, true, 25.0, 1000, 0, 1000, 0, 750},
                      ScoreCase{"won at the limit", false, true, 100.0, 1000, 0, 1000, 0, 0},
                      ScoreCase{"won after the limit", false, true, 130.0, 1000, 10, 1000, 5, 0},
                      ScoreCase{"lost", false, false, 20.0, 4000, 600, 0, 0, 0}));

TEST_F(ResultSceneTest, LostBattlePlaysTheDefeatJingleAndOffersBlueOnce)
{
    Outcome(1, 0, false, 20.0, 4000);
    ASSERT_NE(nullptr, Open());
    ASSERT_TRUE(RunToInteractive());
    // Sounds are checked through the log, where each play leaves its line; the exact count catches
    // a jingle started again on a later frame.
    EXPECT_EQ(1u, m_world.Log().Count("PlaySound [ 37 ]"));
    EXPECT_EQ(0u, m_world.Log().Count("PlaySound [ 36 ]"));
    // The offer opens in the frame the screen turns interactive, and only then.
    const auto offer = PopupOfType(kPopupRecommendGoods);
    ASSERT_TRUE(offer.has_value());
    // The first offer may still be open while watching, so its handle is taken out of the set.
    // Whatever is left would be a second offer.
    std::set<int> offers = WatchOffers(30);
    offers.erase(offer->handle);
    EXPECT_TRUE(offers.empty()) << "offered again";
    EXPECT_FALSE(BattleWorld::Result()->IsIndicatorOpen());
}

// The versus result is reported once; the scene leaves for the lobby only after OK.
TEST_F(ResultSceneTest, VersusRecordShowsItsPopupAndLeavesForTheLobby)
{
    UseFake();
    // Queued before the scene opens, so the answer is waiting whenever the request is made.
    m_fake.Server().QueueReply("vs_play", testsupport::XmlReply().Int("ret", 1).Int("result", 1));
    Outcome(100, 0, true, 40.0, 900);
    SceneResult* result = Open();
    ASSERT_NE(nullptr, result);
    EXPECT_TRUE(result->IsVersus());
    PopupBattleResult* popup = nullptr;
    // The popup is looked up again on every frame because it does not exist at first. The lambda
    // writes through the reference, so after success the outer pointer is the answered popup.
    ASSERT_TRUE(m_world.RunUntil(
        [&popup] {
            const auto listed = PopupOfType(kPopupBattleResult);
            popup =
                listed ? PopupManager::GetInstance()->FindPopupAs<PopupBattleResult>(listed->handle, kPopupBattleResult)
                       : nullptr;
            return popup && popup->IsAnswered();
        },
        600));
    EXPECT_EQ(1, popup->GetResult());
    // Half a second at 60 frames per second with an answered popup and no touch must not leave the
    // scene.
    for (int frame = 0; frame < 30; ++frame)
        m_world.Frame();
    EXPECT_NE(kLobbyScene, BattleWorld::SceneIndex()) << "waits for OK";
    port::TouchPoint ok;
    // The previous position equals the current one, so the touch carries no movement. The point is
    // x 400, y 240 + 135 + 25 = 400.
    ok.x = ok.previousX = 400;
    ok.y = ok.previousY = 240 + 135 + 25;
    // The popups are given each phase right after it is dispatched; sending both first and calling
    // Touch once would not show them the two phases separately.
    for (int phase : {0, 3}) {
        ok.phase = phase;
        VtTouch_Dispatch(phase, {ok});
        PopupManager::GetInstance()->Touch();
    }
    ASSERT_TRUE(m_world.RunUntil([] { return BattleWorld::SceneIndex() == kLobbyScene; }, 600));
    // The lobby may already ask for its friends; the result is reported once.
    const std::vector<std::string> scripts = Scripts();
    EXPECT_EQ(1, std::count(scripts.begin(), scripts.end(), "vs_play"));
}

// Same battle as in the versus test apart from defence mode, so the world number 100 alone does
// not make a result a versus one.
TEST_F(ResultSceneTest, VersusWorldInADefenceBattleUsesTheNormalFlow)
{
    User()->SetDefenceMode(true);
    Outcome(100, 0, true, 40.0, 900);
    SceneResult* result = Open();
    ASSERT_NE(nullptr, result);
    EXPECT_FALSE(result->IsVersus());
    EXPECT_TRUE(RunToInteractive());
}

// The stage is already recorded as cleared before the battle, so the ending does not depend on
// this being the first clear.
TEST_F(ResultSceneTest, LeavingAfterTheLastStageOfWorldThreeShowsTheEnding)
{
    UseFake();
    BattleWorld::AddStage(3, 19);
    StageProgress cleared;
    cleared.world = 3;
    cleared.stage = 19;
    cleared.stars = 2;
    cleared.clearCount = 1;
    User()->SetStageInfo(cleared);
    // With bySuccess 3 the scene puts up a popup of type 1, and its message button is what leads
    // on to the cut scene.
    m_fake.Server().QueueReply("game_result_info", testsupport::XmlReply().Int("bySuccess", 3).Text("szMessage", ""));
    Outcome(3, 19, true, 30.0, 800);
    ASSERT_NE(nullptr, Open());
    ASSERT_TRUE(m_world.RunUntil([] { return PopupOfType(1).has_value(); }, 100));
    ASSERT_TRUE(testsupport::PopupInspector::ClickButton(PopupOfType(1)->handle, PopupWindow::kMessageButton));
    ASSERT_TRUE(RunToScene(SceneResult::kCutScene));
    // RequestedScene is static, so it can still be read after the result scene has given way to
    // the cut scene.
    EXPECT_EQ(CutScene::kEnding, CutScene::RequestedScene);
}

struct StoryWorldCase {
    const char* name;
    int world;
    int stage;
    bool defence;
    // The stage the story manager takes as the last one started.
    int storyWorld;
    int storyStage;
};

void PrintTo(const StoryWorldCase& c, std::ostream* out)
{
    *out << c.name;
}

// Runs each case through Open alone; the story manager must have its last world and stage by then,
// with no frame run.
class ResultStoryWorldTest : public ResultSceneTest, public ::testing::WithParamInterface<StoryWorldCase> {};

// The special modes' worlds (from 100 on) start no story, so a won defence battle never moves the
// story past the campaign's next scene.
TEST_P(ResultStoryWorldTest, OnlyCampaignWorldsStartAStory)
{
    const StoryWorldCase& c = GetParam();
    User()->SetDefenceMode(c.defence);
    Outcome(c.world, c.stage, true, 30.0, 800);
    ASSERT_NE(nullptr, Open());
    EXPECT_EQ(c.storyWorld, StoryManager::GetInstance()->GetLastWorld());
    EXPECT_EQ(c.storyStage, StoryManager::GetInstance()->GetLastStage());
}

// 99 and 101 lie on either side of the border at 100. World 0 is a valid campaign world, so its
// case uses stage 2 to differ from the 0, 0 expected when no story starts.
INSTANTIATE_TEST_SUITE_P(ResultScene, ResultStoryWorldTest,
                         ::testing::Values(StoryWorldCase{"first world", 0, 2, false, 0, 2},
                                           StoryWorldCase{"last world below the special modes", 99, 1, false, 99, 1},
                                           StoryWorldCase{"defence battle", 101, 0, true, 0, 0}));

// The case's offered flag decides only whether game_result_item must stay unsent. The number of
// offer popups expected follows from soul alone.
struct RetryCase {
    const char* name;
    int soul;
    // Soul packages are on offer (two of them, the offer due).
    bool soulOnOffer;
    bool offered;
};

void PrintTo(const RetryCase& c, std::ostream* out)
{
    *out << c.name;
}

class ResultRetryTest : public ResultSceneTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(ResultRetryTest, RetryNeedsTheStageSoulCost)
{
    const RetryCase& c = GetParam();
    UseFake();
    Outcome(1, 0, true, 30.0, 800);
    SceneResult* result = Open();
    ASSERT_NE(nullptr, result);
    ASSERT_TRUE(RunToButtonsReady());
    // Set after the buttons are ready and just before the click, so nothing the result does on its
    // way there can change the count that the retry checks.
    User()->SetSoul(c.soul, 0, 5, -1);
    if (c.soulOnOffer) {
        RecommendOffer offer;
        offer.inAppType = PopupRecommendGoods::kSoulKind;
        User()->PushRecommendOffer(offer);
        User()->PushRecommendOffer(offer);
        PopupRecommendGoods::SetShowCount(PopupRecommendGoods::kSoulKind, 10);
    }
    ASSERT_NE(nullptr, result->GetRetryButton());
    result->GetRetryButton()->ForceClick();
    const std::set<int> offers = WatchOffers(5);
    // Below one soul exactly one offer handle is seen, with or without packages on offer; with one
    // soul none is.
    EXPECT_EQ(c.soul < 1 ? 1u : 0u, offers.size());
    const std::vector<std::string> scripts = Scripts();
    // With packages on offer the click stops at the offer and sends nothing. Without soul and
    // without packages the request still goes out once, as it does with enough soul.
    EXPECT_EQ(c.offered ? 0 : 1, std::count(scripts.begin(), scripts.end(), "game_result_item"));
}

INSTANTIATE_TEST_SUITE_P(ResultScene, ResultRetryTest,
                         ::testing::Values(RetryCase{"without soul, soul on offer", 0, true, true},
                                           RetryCase{"without soul, nothing to offer", 0, false, false},
                                           RetryCase{"with soul", 1, true, false}));

// Three items in a bag of two would give 2 - 3 = -1 free slots; the scene reports 0, keeps the
// capacity at 2 and logs the mismatch.
TEST_F(ResultSceneTest, MoreItemsThanTheBagHoldsLeaveNoFreeSlot)
{
    testsupport::PlayerStateBuilder().BagCapacity(2).InventoryItem(0, 11).InventoryItem(1, 12).InventoryItem(2, 13);
    Outcome(1, 0, true, 30.0);
    SceneResult* result = Open();
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(0, result->GetFreeSlots());
    EXPECT_EQ(2, result->GetInventoryCapacity());
    EXPECT_TRUE(m_world.Log().Contains("ERROR!!!!!! Slot count check!!!"));
}

// Items are counted, not the highest slot used: slots 0 and 4 hold two items, so 10 - 2 = 8 are
// free, where counting up to slot 4 would give 5.
TEST_F(ResultSceneTest, RoomInTheBagCountsItsFreeSlots)
{
    testsupport::PlayerStateBuilder().BagCapacity(10).InventoryItem(0, 11).InventoryItem(4, 12);
    Outcome(1, 0, true, 30.0);
    SceneResult* result = Open();
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(8, result->GetFreeSlots());
    // The shorter text is enough to catch the mismatch line that the overfull bag logs.
    EXPECT_FALSE(m_world.Log().Contains("Slot count check"));
}

} // namespace
