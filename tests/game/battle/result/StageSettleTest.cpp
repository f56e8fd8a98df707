// Settling the stage result: what a successful reply writes into the player data (currencies,
// stars and progress, unlocks, rewards, reports), what a refused reply leaves alone, and the
// device's own settlement when the server cannot be reached.

#include "engine/scene/VantrelSceneManager.h"
#include "game/foundation/bridges/GameCenterBridge.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/ui/ButtonObject.h"
#include "port/clients/AdAttributionClient.h"
#include "port/clients/CallRecorder.h"
#include "port/clients/GameCenterClient.h"
#include "port/core/Settings.h"
#include "tests/game/battle/result/ResultTestBed.h"
#include "tests/support/app/standins/GameCenterScript.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/player/PlayerStateBuilder.h"

#include <algorithm>

#include <functional>
#include <ostream>

namespace {

using testsupport::BattleWorld;
using testsupport::XmlReply;

// What a successful stage-result reply says; by default world 1 stage 0 cleared in 40 s.
struct StageReply {
    // Tests fill this struct by position, so SuccessReply({3, -1, 0, 0, 4, 1}) reads as three
    // stars, no reward, world 0, stage 4 and a first clear. A field inserted in the middle would
    // shift the meaning of those lists without a compile error.
    int stars = 2;
    // The reward tests use 0 for an item, 100 for an army unit, 101 for a skill and 102 for a pet;
    // -1 means the reply brings no reward.
    int rewardKind = -1;
    int rewardIndex = 0;
    int world = 1;
    int stage = 0;
    int clearCount = 2;
};

// Fields outside StageReply are fixed here, and the tests compare against them literally, for
// example 333 blue or item grade 2. A test that needs one more field appends it to the returned
// reply, as the army-bit test does.
XmlReply SuccessReply(const StageReply& answer)
{
    XmlReply reply;
    reply.Int("bySuccess", 1)
        .Text("szMessage", "")
        .Int("byClear", 1)
        .Int("byWorldIndex", answer.world)
        .Int("byStageIndex", answer.stage)
        .Int("nPlayTime", 40)
        .Int("byScoreStar", answer.stars)
        .Int("nClearCount", answer.clearCount)
        .Int("cR_Type", answer.rewardKind)
        .Int("shR_Index", answer.rewardIndex)
        .Int("byR_ItemGrade", 2)
        .Int("nTotalBlue", 333)
        .Int("nTotalLeaf", 44)
        .Int("byBonusLeaf", 0)
        .Int("byMySoul", 3)
        .Int("wMySoulBonus", 2)
        .Int("byMySoulMax", 9)
        .Int("nMySoulTime", 100)
        .Int("nDefenseStage", -1)
        .Int("nBossPetBit", 5);
    return reply;
}

// Two ways to settle a battle: SettleWith queues a server reply and stops as soon as that reply
// has been applied, while SettleLocally sets up no fake server and runs on until the screen is
// interactive.
class StageSettleTest : public ResultTestBed {
  protected:
    // The fake answers the next stage result with `reply`; the battle won in 40 s opens.
    SceneResult* SettleWith(const XmlReply& reply)
    {
        UseFake();
        // The reply has to be queued before Open, so that it is waiting when the screen asks for
        // the stage result.
        m_fake.Server().QueueReply("game_result_info", reply);
        Outcome(1, 0, true, 40.0, 1000);
        SceneResult* result = Open();
        EXPECT_NE(nullptr, result);
        // Stars above zero show that the reply has been applied, so a reply with 0 stars would
        // fail this wait. The screen may not be interactive yet; tests that depend on that call
        // RunToInteractive themselves.
        EXPECT_TRUE(m_world.RunUntil([result] { return result->GetFlowStep() == 6 && result->GetStars() > 0; }, 200));
        return result;
    }

    // The battle's outcome settled on the device (no server listed).
    SceneResult* SettleLocally(int world, int stage, bool cleared, double playTime)
    {
        Outcome(world, stage, cleared, playTime, 1000);
        SceneResult* result = Open();
        EXPECT_NE(nullptr, result);
        EXPECT_TRUE(RunToInteractive());
        return result;
    }

    // Writes an earlier record for the stage, to be called before the battle is settled. World,
    // stage and stars are narrowed to eight bits, so they must lie between 0 and 255.
    static void StoreProgress(int world, int stage, int stars, int playTime, int clearCount)
    {
        StageProgress progress;
        progress.world = static_cast<uint8_t>(world);
        progress.stage = static_cast<uint8_t>(stage);
        progress.stars = static_cast<uint8_t>(stars);
        progress.playTime = playTime;
        progress.clearCount = clearCount;
        User()->SetStageInfo(progress);
    }
};

TEST_F(StageSettleTest, ReplySetsCurrenciesSoulStarsAndKeepsTheBestProgress)
{
    // The stored record beats the reply in time (35 s against 40 s) and clears (4 against 2) but
    // not in stars (2 against 3), so each field shows separately which side wins.
    StoreProgress(1, 0, 2, 35, 4);
    SceneResult* result = SettleWith(SuccessReply({3}));
    ASSERT_TRUE(RunToInteractive());
    const PlayerValues* values = User()->GetPlayerValues();
    EXPECT_EQ(333, values->blue);
    EXPECT_EQ(3, values->soul);
    EXPECT_EQ(2, values->bonusSoul);
    EXPECT_EQ(9, values->maxSoul);
    EXPECT_EQ(5, User()->GetBossPetBits());
    EXPECT_EQ(3, result->GetStars());
    EXPECT_EQ(result->GetScoreBase() * 3, result->GetStageScore());
    // The screen keeps the reply's own count of 2, while the stored record checked below stays at
    // the higher 4.
    EXPECT_EQ(2, result->GetClearCount());
    EXPECT_TRUE(result->IsBonusLeafPending());
    EXPECT_FALSE(result->IsSettledLocally());
    EXPECT_FALSE(result->IsIndicatorOpen());
    const StageProgress* progress = User()->FindStageInfo(1, 0);
    ASSERT_NE(nullptr, progress);
    EXPECT_EQ(3, progress->stars);
    EXPECT_EQ(35, progress->playTime);
    EXPECT_EQ(4, progress->clearCount);
    // A result the server has accepted must not also wait for upload, or the same clear would be
    // sent twice.
    EXPECT_EQ(0, User()->GetPendingBattleResultCount());
}

TEST_F(StageSettleTest, ClearingUnlocksTheWithFriendsStagesThatFollow)
{
    // With stage 1 already flagged, the flags of stages 1 to 4 read true, true, false, true.
    // Clearing stage 0 opens stages 1 and 2, and the gap at 3 ends the run, so 4 stays locked in
    // spite of its flag.
    BattleWorld::AddStage(1, 2)->flag19 = true;
    BattleWorld::AddStage(1, 3)->flag19 = false;
    BattleWorld::AddStage(1, 4)->flag19 = true;
    // Stage 1 comes from the shared set-up and not from this test, so its flag is checked before
    // the result relies on it.
    ASSERT_TRUE(StageTable::GetInstance()->FindStage(1, 1)->flag19);
    SettleWith(SuccessReply({}));
    for (int stage : {1, 2}) {
        const StageProgress* unlocked = User()->FindStageInfo(1, stage);
        ASSERT_NE(nullptr, unlocked) << stage;
        EXPECT_EQ(0, unlocked->stars);
        // A freshly unlocked stage gets a record of its own with no stars, no clears and a play
        // time of 180, which is how it differs from a locked stage, where FindStageInfo returns
        // null.
        EXPECT_EQ(180, unlocked->playTime);
        EXPECT_EQ(0, unlocked->clearCount);
    }
    EXPECT_EQ(nullptr, User()->FindStageInfo(1, 3));
    EXPECT_EQ(nullptr, User()->FindStageInfo(1, 4));
}

// One reward in the reply and its effect. The meaning of the index depends on the kind: an army
// unit, a skill or a pet.
struct RewardCase {
    const char* name;
    int kind;
    int index;
    // Prepares the player before the reply.
    std::function<void()> prepare;
    // Checks the player afterwards.
    std::function<void()> check;
    bool rewardShown;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in its messages;
// without it the parameter would appear as raw bytes. The other case structs below have one for
// the same reason.
void PrintTo(const RewardCase& c, std::ostream* out)
{
    *out << c.name;
}

class StageSettleRewardTest : public StageSettleTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(StageSettleRewardTest, ReplyRewardReachesThePlayer)
{
    const RewardCase& c = GetParam();
    // The player has to be in place before SettleWith, because the reward is granted while the
    // reply is applied.
    c.prepare();
    SceneResult* result = SettleWith(SuccessReply({2, c.kind, c.index}));
    c.check();
    EXPECT_EQ(c.rewardShown, PopupOfType(kPopupSceneResultReward).has_value());
    // A reward popup holds the screen in kRewardShown, so waiting for the interactive state is
    // only possible in the cases without one.
    if (c.rewardShown)
        EXPECT_EQ(SceneResult::kRewardShown, result->GetPresentState());
    else
        EXPECT_TRUE(RunToInteractive());
}

INSTANTIATE_TEST_SUITE_P(
    StageSettle, StageSettleRewardTest,
    ::testing::Values(
        RewardCase{"new army unit takes the first free slot", 100, 7,
                   [] { testsupport::PlayerStateBuilder().Army(7, false, 7, 0, 0).ArmyDeck(7, -1).DeckCount(5); },
                   [] {
                       const ArmySlot* army = UserDataManager::GetInstance()->GetArmy(7);
                       EXPECT_EQ(1, army->owned);
                       EXPECT_EQ(1, army->level);
                       // Slots 0 to 2 are already taken, so a deck of five has its first free slot
                       // at 3. The next case cuts the deck to three slots, which leaves none: the
                       // unit is owned but its position stays -1.
                       EXPECT_EQ(3, army->deckPosition);
                   },
                   true},
        RewardCase{"army unit without a free slot stays out of the deck", 100, 7,
                   [] { testsupport::PlayerStateBuilder().Army(7, false, 7, 0, 0).ArmyDeck(7, -1).DeckCount(3); },
                   [] {
                       EXPECT_EQ(1, UserDataManager::GetInstance()->GetArmy(7)->owned);
                       EXPECT_EQ(-1, UserDataManager::GetInstance()->GetArmy(7)->deckPosition);
                   },
                   true},
        RewardCase{"owned army unit gives nothing", 100, 1, [] {},
                   [] { EXPECT_EQ(1, UserDataManager::GetInstance()->GetArmy(1)->level); }, false},
        RewardCase{"new skill comes with five uses", 101, 6,
                   [] { testsupport::PlayerStateBuilder().Skill(6, false, 6, 0).SkillDeck(6, -1).DeckCount(5); },
                   [] {
                       const SkillSlot* skill = UserDataManager::GetInstance()->GetSkill(6);
                       EXPECT_EQ(1, skill->owned);
                       // The skill starts with a count of 0 and the reply names no number of uses,
                       // so the five are added by the settlement itself.
                       EXPECT_EQ(5, skill->count);
                       EXPECT_EQ(3, skill->deckPosition);
                   },
                   true},
        RewardCase{"pet index 0 gives nothing", 102, 0, [] {},
                   [] { EXPECT_EQ(0, UserDataManager::GetInstance()->GetPetCount()); }, false},
        RewardCase{"pet reward", 102, 2, [] {},
                   [] {
                       const PetRecord* pet = UserDataManager::GetInstance()->FindPet(2);
                       // A failed ASSERT inside this lambda leaves only the lambda, which is
                       // enough to avoid the null access below; the test body then carries on.
                       ASSERT_NE(nullptr, pet);
                       // The reply gives only the pet's index 2; the data table id and the
                       // starting level are filled in by the game.
                       EXPECT_EQ(55, pet->dataTableId);
                       EXPECT_EQ(1, pet->petLevel);
                   },
                   true},
        RewardCase{"no reward", -1, 0, [] {}, [] {}, false}));

TEST_F(StageSettleTest, ItemRewardWaitsWithTheIncomingItems)
{
    SceneResult* result = SettleWith(SuccessReply({2, 0, 0}));
    ASSERT_EQ(1, User()->GetIncomingItemCount());
    EXPECT_EQ(0, User()->FindIncomingItem(0)->kind);
    // The grade comes from the reply's byR_ItemGrade, which SuccessReply fixes at 2.
    EXPECT_EQ(2, User()->FindIncomingItem(0)->grade);
    EXPECT_EQ(1, result->GetRewardEntryCount());
    EXPECT_TRUE(PopupOfType(kPopupSceneResultReward).has_value());
}

TEST_F(StageSettleTest, ArmyBitsUnlockTheFirstUnitNotOwnedYet)
{
    testsupport::PlayerStateBuilder().Army(2, true, 2, 1, 0).Army(5, false, 5, 0, 0);
    // Bits 2 and 5 are set, a value of 36. Unit 2 is owned already, so the lowest bit is passed
    // over and unit 5 is the one unlocked.
    SceneResult* result = SettleWith(SuccessReply({}).Int("nArmyBit", (1 << 2) | (1 << 5)));
    EXPECT_EQ(1, User()->GetArmy(5)->owned);
    ASSERT_NE(nullptr, result->GetUnlockedArmy());
    // This compares pointers: the screen must hold the game table's own entry for unit 5, not a
    // copy of it.
    EXPECT_EQ(GameDataTable::GetInstance()->FindCharacter(5), result->GetUnlockedArmy());
}

struct LeaderboardCase {
    const char* name;
    bool signedIn;
    bool defence;
    // The board expected in the recorded call; null means that no score may be reported at all.
    const char* report;
};

void PrintTo(const LeaderboardCase& c, std::ostream* out)
{
    *out << c.name;
}

class StageSettleLeaderboardTest : public StageSettleTest, public ::testing::WithParamInterface<LeaderboardCase> {};

TEST_P(StageSettleLeaderboardTest, ScoreGoesToTheLeaderboardOnlyWhenSignedIn)
{
    const LeaderboardCase& c = GetParam();
    testsupport::GameCenterScript gameCenter;
    if (c.signedIn) {
        gameCenter.SignsIn({1});
        GameCenterBridge::GetInstance()->Login(false);
        // The sign-in is carried through before the battle is settled, since the score is reported
        // only for a player who is signed in by then.
        testsupport::GameCenterScript::RunTurns();
    }
    User()->SetDefenceMode(c.defence);
    SceneResult* result = SettleWith(SuccessReply({}));
    std::vector<std::string> scores;
    for (const std::string& call : port::GameCenterClient::Recorder().Calls()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It leaves out the other calls recorded, such as those of the sign-in.
        if (call.rfind("report score", 0) == 0)
            scores.push_back(call);
    }
    if (!c.report) {
        EXPECT_TRUE(scores.empty());
        // Leaving here also keeps the null report out of the string concatenation below.
        return;
    }
    // Comparing the whole list demands exactly one report, with the right board and the score the
    // screen shows, not merely that a matching one is among them.
    EXPECT_EQ(std::vector<std::string>{std::string("report score ") + c.report + " " +
                                       std::to_string(result->GetStageScore())},
              scores);
}

INSTANTIATE_TEST_SUITE_P(StageSettle, StageSettleLeaderboardTest,
                         ::testing::Values(LeaderboardCase{"signed out", false, false, nullptr},
                                           LeaderboardCase{"stage board", true, false, "1"},
                                           LeaderboardCase{"defence board", true, true, "0"}));

TEST_F(StageSettleTest, FirstClearOfTheTutorialStageIsReported)
{
    BattleWorld::AddStage(0, 4);
    UseFake();
    // SettleWith always plays world 1 stage 0, so this test queues its own reply for world 0 stage
    // 4. The last value, a clear count of 1, is what makes it a first clear.
    m_fake.Server().QueueReply("game_result_info", SuccessReply({3, -1, 0, 0, 4, 1}));
    Outcome(0, 4, true, 40.0, 1000);
    ASSERT_NE(nullptr, Open());
    ASSERT_TRUE(RunToInteractive());
    // The attribution report is handed over as a main-thread task, so pending tasks have to run
    // before the reports are counted.
    m_world.Host().RunMainThreadTasks();
    int reports = 0;
    for (const port::AdAttributionReport& report : port::AdAttributionClient::Reports())
        reports += report.kind == "action" && report.first == "tutorial_finish" && report.second == "true";
    EXPECT_EQ(1, reports);
}

class StageSettleRefusedTest : public StageSettleTest, public ::testing::WithParamInterface<int> {};

TEST_P(StageSettleRefusedTest, RefusedResultChangesNothingAndItsBoxLeadsToTheLobby)
{
    UseFake();
    // Only the result code and an empty message are sent, with no stage fields to apply.
    m_fake.Server().QueueReply("game_result_info", XmlReply().Int("bySuccess", GetParam()).Text("szMessage", ""));
    Outcome(1, 0, true, 40.0, 1000);
    SceneResult* result = Open();
    ASSERT_NE(nullptr, result);
    ASSERT_TRUE(m_world.RunUntil([] { return PopupOfType(kPopupMessageBox).has_value(); }, 200));
    EXPECT_FALSE(result->IsIndicatorOpen());
    EXPECT_FALSE(result->IsSettledLocally());
    EXPECT_EQ(BattleWorld::kBlue, User()->GetPlayerValues()->blue);
    EXPECT_EQ(nullptr, User()->FindStageInfo(1, 0));
    // A refusal is a final answer, unlike a server that cannot be reached: the result is neither
    // settled on the device nor queued for a later upload.
    EXPECT_EQ(0, User()->GetPendingBattleResultCount());
    ASSERT_TRUE(
        testsupport::PopupInspector::ClickButton(PopupOfType(kPopupMessageBox)->handle, PopupWindow::kMessageButton));
    EXPECT_TRUE(RunToScene(kLobbyScene));
}

// Success is 1; both of these other codes must be handled in the same way.
INSTANTIATE_TEST_SUITE_P(StageSettle, StageSettleRefusedTest, ::testing::Values(2, 3));

struct LocalStarsCase {
    const char* name;
    bool defence;
    double playTime;
    int defenceHp;
    int stars;
};

void PrintTo(const LocalStarsCase& c, std::ostream* out)
{
    *out << c.name;
}

class StageSettleLocalStarsTest : public StageSettleTest, public ::testing::WithParamInterface<LocalStarsCase> {};

TEST_P(StageSettleLocalStarsTest, DeviceGivesStarsByTimeOrDefendedHitPoints)
{
    const LocalStarsCase& c = GetParam();
    User()->SetDefenceMode(c.defence);
    Outcome(1, 0, true, c.playTime, 1000);
    // With a maximum of 1000, the case's hit points read directly as tenths of a percent: 690 is
    // 69 percent. Both values must be set before Open, which starts the settlement.
    User()->GetBattle()->defenceMaxHp = c.defence ? 1000 : 0;
    User()->GetBattle()->defenceHp = c.defenceHp;
    SceneResult* result = Open();
    ASSERT_NE(nullptr, result);
    ASSERT_TRUE(RunToInteractive());
    EXPECT_EQ(c.stars, result->GetStars());
    EXPECT_EQ(result->GetScoreBase() * c.stars, result->GetStageScore());
}

// The target time is 60 s, so the limit for two stars lies at 60 * 1.2 = 72 s, and 72.0 itself
// already drops to one. The defence cases all last 90 s, which would earn one star by time, so
// their results show that only the remaining hit points count there.
INSTANTIATE_TEST_SUITE_P(StageSettle, StageSettleLocalStarsTest,
                         ::testing::Values(LocalStarsCase{"2 s under the target", false, 58.0, 0, 3},
                                           LocalStarsCase{"at the target", false, 60.0, 0, 2},
                                           LocalStarsCase{"just under 1.2 times", false, 71.9, 0, 2},
                                           LocalStarsCase{"1.2 times the target", false, 72.0, 0, 1},
                                           LocalStarsCase{"defended 70 percent", true, 90.0, 700, 3},
                                           LocalStarsCase{"defended 69 percent", true, 90.0, 690, 2},
                                           LocalStarsCase{"defended 30 percent", true, 90.0, 300, 2},
                                           LocalStarsCase{"defended 29 percent", true, 90.0, 290, 1}));

TEST_F(StageSettleTest, DeviceQueuesOnePendingResultAndRecordsProgress)
{
    // 70 s lies between the target of 60 s and its 1.2-fold 72 s, so this battle alone is worth
    // two stars, fewer than the three stored.
    StoreProgress(1, 0, 3, 50, 2);
    SceneResult* result = SettleLocally(1, 0, true, 70.0);
    EXPECT_TRUE(result->IsSettledLocally());
    EXPECT_FALSE(result->IsIndicatorOpen());
    ASSERT_EQ(1, User()->GetPendingBattleResultCount());
    const BattleResultRecord* pending = User()->GetPendingBattleResult(0);
    EXPECT_EQ(1, pending->resultCode);
    EXPECT_EQ(1, pending->world);
    // The queued record carries the better stored stars, 3, together with this battle's own play
    // time of 70 s.
    EXPECT_EQ(3, pending->stars);
    EXPECT_EQ(70, pending->playTime);
    EXPECT_EQ(result->GetStageScore(), pending->stageScore);
    const StageProgress* progress = User()->FindStageInfo(1, 0);
    EXPECT_EQ(3, progress->stars);
    EXPECT_EQ(50, progress->playTime);
    // Stars and time keep their best values, but each clear counts: 2 stored plus this one makes
    // 3.
    EXPECT_EQ(3, progress->clearCount);
}

struct BonusCase {
    const char* name;
    bool cleared;
    double playTime;
    // Stars of an earlier record; 0 for none.
    int storedStars;
    int bonusLeaf;
};

void PrintTo(const BonusCase& c, std::ostream* out)
{
    *out << c.name;
}

class StageSettleBonusTest : public StageSettleTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(StageSettleBonusTest, DeviceGivesTheBonusLeafForTheFirstThreeStars)
{
    const BonusCase& c = GetParam();
    // Without stored stars no record is written at all, so the player has never cleared the stage.
    if (c.storedStars > 0)
        StoreProgress(1, 0, c.storedStars, 90, 1);
    SceneResult* result = SettleLocally(1, 0, c.cleared, c.playTime);
    EXPECT_EQ(c.bonusLeaf, result->GetBonusLeaf());
    EXPECT_EQ(c.bonusLeaf == 1, result->IsBonusLeafPending());
}

// The leaf is given only when a clear raises the stage to three stars. 30 s earns three stars and
// 65 s two; the last case is as quick as the first but is a defeat, so speed alone gives nothing.
INSTANTIATE_TEST_SUITE_P(StageSettle, StageSettleBonusTest,
                         ::testing::Values(BonusCase{"first clear with three stars", true, 30.0, 0, 1},
                                           BonusCase{"three stars after two", true, 30.0, 2, 1},
                                           BonusCase{"three stars again", true, 30.0, 3, 0},
                                           BonusCase{"first clear with two stars", true, 65.0, 0, 0},
                                           BonusCase{"a quick defeat", false, 30.0, 2, 0}));

TEST_F(StageSettleTest, DeviceTakesTheBlueSpentInBattleAndLeavesSkillUsesAlone)
{
    testsupport::PlayerStateBuilder().Skill(1, true, 1, 4);
    // The battle is opened by hand here, because blue and skill uses can be added only between
    // BeginBattle and SetBattleResult.
    User()->BeginBattle(1, 0);
    User()->AddBattleBlue(30);
    User()->AddBlueSpentInBattle(50);
    User()->IncreaseUsageCounter(1);
    User()->SetBattleResult(1, 40.0);
    ASSERT_NE(nullptr, Open());
    ASSERT_TRUE(RunToInteractive());
    EXPECT_EQ(BattleWorld::kBlue + 30 - 50, User()->GetPlayerValues()->blue);
    // One use was counted during the battle, yet the stored count must still be 4 after the
    // device's settlement.
    EXPECT_EQ(4, User()->GetSkill(1)->count);
}

TEST_F(StageSettleTest, DeviceNeverTakesBlueBelowZero)
{
    User()->BeginBattle(1, 0);
    // Spending 40 more than the player owns would leave -40 without the lower limit.
    User()->AddBlueSpentInBattle(BattleWorld::kBlue + 40);
    User()->SetBattleResult(1, 40.0);
    ASSERT_NE(nullptr, Open());
    ASSERT_TRUE(RunToInteractive());
    EXPECT_EQ(0, User()->GetPlayerValues()->blue);
}

// Checks what reached the player data file rather than what is in memory. The tests never ask for
// a save, so the settlement itself must have written the file.
class StageSettleReadBackTest : public StageSettleTest {
  protected:
    // Stage 0 of world 1 won in 40 s with 30 blue, settled on the device.
    SceneResult* SettleTheWinLocally()
    {
        testsupport::SetOwnSocialUser("42", 0);
        User()->BeginBattle(1, 0);
        User()->AddBattleBlue(30);
        User()->SetBattleResult(1, 40.0);
        return Open();
    }

    // Read back into a player record started afresh as in a new process, the player data
    // file holds the clear waiting for its upload and the blue the battle won.
    static void ExpectTheWinInThePlayerDataFile()
    {
        User()->Clear();
        UserDataManager::Initialize();
        // The record in memory must be empty first; otherwise the checks below could pass on
        // leftovers without the file holding anything.
        ASSERT_EQ(0, User()->GetPendingBattleResultCount());
        ASSERT_TRUE(User()->LoadDataFile());
        ASSERT_EQ(1, User()->GetPendingBattleResultCount()) << "the clear waits for its upload";
        const BattleResultRecord* cleared = User()->GetPendingBattleResult(0);
        EXPECT_EQ(1, cleared->resultCode);
        EXPECT_EQ(1, cleared->world);
        EXPECT_EQ(0, cleared->stage);
        EXPECT_EQ(40, cleared->playTime);
        // The player's starting blue plus the 30 won, which shows that the currency was saved
        // along with the pending clear.
        EXPECT_EQ(BattleWorld::kBlue + 30, User()->GetPlayerValues()->blue);
    }
};

TEST_F(StageSettleReadBackTest, DeviceSettlementIsInThePlayerDataFile)
{
    ASSERT_NE(nullptr, SettleTheWinLocally());
    ASSERT_TRUE(RunToInteractive());
    ExpectTheWinInThePlayerDataFile();
}

// The player leaves for the lobby and the program goes to the background and ends, as a
// quit does: nothing on the way takes the settlement out of the file.
TEST_F(StageSettleReadBackTest, DeviceSettlementIsInThePlayerDataFileAfterAQuit)
{
    SceneResult* result = SettleTheWinLocally();
    ASSERT_NE(nullptr, result);
    // Being interactive is not enough here: the buttons become ready separately, and the click on
    // the next button needs them.
    ASSERT_TRUE(RunToButtonsReady());
    result->GetNextButton()->ForceClick();
    ASSERT_TRUE(RunToScene(kLobbyScene));
    // The two events follow the order in which iOS sends them. A save made on the way with older
    // data would overwrite the settlement, which the read-back would then reveal.
    VantrelSceneManager::GetInstance()->Event_WillResignActive();
    VantrelSceneManager::GetInstance()->Event_DidEnterBackground();
    ExpectTheWinInThePlayerDataFile();
}

} // namespace
