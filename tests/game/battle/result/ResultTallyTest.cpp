// The result screen's tally: what a lost battle shows at once, the hero's level-ups on the
// way, the pet's exp counted level by level up to its last level, the stars of a defence
// result by the HP left, the bonus leaf at the third star, the rain, and a retry that goes
// back into the battle.

#include "game/foundation/player/PetRecord.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/ParticleManager.h"
#include "game/popups/levelup/PopupHeroLevelup.h"
#include "tests/game/battle/result/ResultTestBed.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/PlayerStateBuilder.h"

#include <string>
#include <vector>

namespace {

using testsupport::BattleWorld;

// Fixture for the tally tests. They follow the scene through GetTallyStep(), where step 7 means
// the tally has ended and step 6 is entered for a hero level-up. The predicates handed to RunUntil
// also serve as per-frame probes, so a change that lasts a single frame can still be recorded.
class ResultTallyTest : public ResultTestBed {
  protected:
    // Runs until the tally ends, noting the step of every frame and pressing OK on each
    // hero level-up notice.
    std::vector<int> RunTally(SceneResult* result)
    {
        // RunUntil's outcome is not returned, so a tally that never reaches step 7 simply ends
        // after 900 frames. A caller that depends on the end has to check for it or for its
        // effects.
        std::vector<int> steps;
        m_world.RunUntil(
            [this, result, &steps] {
                // The step is noted before OK is pressed, so the step that was current while the
                // notice stood open is in the list even when the tap moves the tally on.
                steps.push_back(result->GetTallyStep());
                PressHeroLevelUpOk();
                return result->GetTallyStep() == 7;
            },
            900);
        return steps;
    }

    // Called on every frame of RunTally, so it has to tolerate having nothing to press. A notice
    // that is not yet showing or is already closing is skipped, which keeps one notice from being
    // tapped again on its way out.
    void PressHeroLevelUpOk()
    {
        PopupManager* popups = PopupManager::GetInstance();
        for (PopupHandle handle : popups->GetHandles()) {
            const auto* levelUp = popups->FindPopupAs<PopupHeroLevelup>(handle, kHeroLevelUpPopup);
            if (levelUp && levelUp->IsShowing() && !levelUp->IsClosing()) {
                // The tap goes to the middle of the button: a rectangle at x 100 with width 40 is
                // tapped at x 120.
                const VtRect ok = levelUp->GetOkRect();
                m_world.Host().Tap(ok.x + ok.width / 2, ok.y + ok.height / 2);
            }
        }
    }

    // The popup type that FindPopupAs is asked for along with the handle.
    static constexpr int kHeroLevelUpPopup = 25;

    // Counts how often the tally entered a step, not how many frames it stayed there: 5 6 6 5 6
    // holds two entries of step 6. The test for i == 0 comes first so that steps[i - 1] is not
    // read before the start of the list.
    static int Entries(const std::vector<int>& steps, int step)
    {
        int entries = 0;
        for (size_t i = 0; i < steps.size(); ++i)
            entries += steps[i] == step && (i == 0 || steps[i - 1] != step) ? 1 : 0;
        return entries;
    }
};

TEST_F(ResultTallyTest, LostBattleShowsItsStarsAtOnce)
{
    Outcome(1, 0, false, 20.0);
    SceneResult* result = Open();
    ASSERT_NE(nullptr, result);
    // Waits for the first step only. By then the revealed count must already equal the full count,
    // whereas a win reveals its stars one after another.
    ASSERT_TRUE(m_world.RunUntil([result] { return result->GetTallyStep() >= 1; }, 300));
    EXPECT_EQ(result->GetStars(), result->GetStarsRevealed());
    for (int i = 0; i < result->GetStars(); ++i)
        EXPECT_TRUE(result->IsStarShown(i)) << i;
    // The particles are counted after the whole tally has run, so rain started at a late step
    // would be caught too.
    RunTally(result);
    EXPECT_EQ(0, ParticleManager::GetInstance()->GetCount()) << "no rain for a defeat";
}

// Level 2 begins at 100 exp, level 3 at 200 and level 4 at 300. The hero starts at 150 and gains
// 180, so 330 passes both 200 and 300 and ends at level 4. No server is set up, so the gain is
// settled on the device.
TEST_F(ResultTallyTest, HeroExpCrossingTwoLevelsOpensTwoLevelUps)
{
    const int32_t levels[] = {0, 100, 200, 300, 400};
    User()->SetLevelExpTable(levels, 5);
    User()->GetPlayerValues()->exp = 150;
    User()->GetPlayerValues()->level = 2;
    Outcome(1, 0, true, 20.0, 500);
    User()->AddBattleExp(180);
    SceneResult* result = Open();
    ASSERT_NE(nullptr, result);
    const std::vector<int> steps = RunTally(result);
    // RunTally has to press OK on the first notice for the tally to get to the second; entries are
    // counted because a notice can hold step 6 for many frames.
    EXPECT_EQ(2, Entries(steps, 6));
    EXPECT_EQ(330, User()->GetPlayerValues()->exp);
    EXPECT_EQ(4, User()->GetPlayerValues()->level);
}

// The pet starts at the last level with 777 exp and the battle holds a gain of 50. A total still
// at 777 after the tally, not 827, shows that the gain was not applied.
TEST_F(ResultTallyTest, PetAtLevelFiveGetsNoExp)
{
    testsupport::PlayerStateBuilder().Pet(2, 5, 777);
    User()->SelectPet(2);
    Outcome(1, 0, true, 20.0, 500);
    User()->GetBattle()->secondGain = 50;
    SceneResult* result = Open();
    ASSERT_NE(nullptr, result);
    RunTally(result);
    ASSERT_NE(nullptr, User()->GetSelectedPet());
    EXPECT_EQ(777, User()->GetSelectedPet()->totalExp);
    EXPECT_EQ(5, User()->GetSelectedPet()->petLevel);
}

// Below level 5 the pet's exp is counted up level by level: the records of levels 3, 4 and 5
// (ids 52-54) start at 100, 200 and 300 exp; the server gives the total and the level after.
// Each state the pet passes through reads "level:record:exp".
TEST_F(ResultTallyTest, PetBelowLevelFiveCountsItsExpLevelByLevel)
{
    // The pet's record changes only at the ends of each stretch, not on every frame. From 150 to
    // 260 it first reaches 200 as level 3, then becomes level 4 with record 53 at the same 200,
    // and then goes to 260. With a server total of 320 the last state stays at 300, the start of
    // level 5.
    const struct {
        const char* name;
        int totalExp, levelAfter;
        const char* states;
    } cases[] = {
        {"within the level", 180, 3, "3:52:150 3:52:180"},
        {"across a level", 260, 4, "3:52:150 3:52:200 4:53:200 4:53:260"},
        {"up to level 5, where the count stops", 320, 5, "3:52:150 3:52:200 4:53:200 4:53:300 5:54:300"},
    };
    // The table's records are changed in place through the returned pointer, so ids 52 to 54 must
    // already be in the table.
    for (int id = 52; id <= 54; ++id)
        GameDataTable::GetInstance()->FindCharacter(id)->levelUpPrice = (id - 51) * 100;
    // A record after level 5's, at 400: a pet at level 5 still counts no further.
    CharacterProperty after;
    after.id = 55;
    after.levelUpPrice = 400;
    GameDataTable::GetInstance()->AddCharacter(&after);
    UseFake();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case puts the pet back to level 3 with 150 exp, so no case builds on the one
        // before.
        testsupport::PlayerStateBuilder().Pet(1, 3, 150);
        User()->SelectPet(1);
        // Queued before the scene opens, one reply for each case. Its byPetType matches the
        // selected pet.
        m_fake.Server().QueueReply("game_result_info", testsupport::XmlReply()
                                                           .Int("bySuccess", 1)
                                                           .Int("byClear", 1)
                                                           .Int("byWorldIndex", 1)
                                                           .Int("byStageIndex", 0)
                                                           .Int("byScoreStar", 1)
                                                           .Int("nClearCount", 1)
                                                           .Int("cR_Type", -1)
                                                           .Int("byPetType", 1)
                                                           .Int("nPetTotalExp", c.totalExp)
                                                           .Int("byPetLevel", c.levelAfter));
        Outcome(1, 0, true, 20.0, 500);
        SceneResult* result = Open();
        ASSERT_NE(nullptr, result);
        std::string states;
        std::string last;
        m_world.RunUntil(
            [result, &states, &last] {
                const PetRecord* pet = UserDataManager::GetInstance()->GetSelectedPet();
                const std::string now = std::to_string(pet->petLevel) + ":" + std::to_string(pet->dataTableId) + ":" +
                                        std::to_string(pet->totalExp);
                // Only a change is written down, so frames that repeat a state add nothing. The
                // empty start value of last makes the first frame count as a change.
                if (now != last)
                    states += (states.empty() ? "" : " ") + now;
                last = now;
                return result->GetTallyStep() == 7;
            },
            900);
        // The return value of RunUntil was not looked at, so this is what tells a finished tally
        // from one that ran out of frames.
        EXPECT_EQ(7, result->GetTallyStep());
        EXPECT_EQ(c.states, states);
        // The scene is closed so that the next case opens a new one on its own outcome.
        m_world.CloseScene();
    }
}

// 750 of 1000 HP is 75 percent, worth three stars. While the shown percentage climbs, the first
// star must come below 30, the second from 30 up to but not including 70, and the third at 70 or
// above.
TEST_F(ResultTallyTest, DefenceResultRevealsStarsByTheHpShown)
{
    Outcome(1, 0, true, 20.0, 500);
    User()->SetDefenceMode(true);
    User()->GetBattle()->defenceMaxHp = 1000;
    User()->GetBattle()->defenceHp = 750;
    SceneResult* result = Open();
    ASSERT_NE(nullptr, result);
    ASSERT_TRUE(RunToInteractive());
    ASSERT_EQ(3, result->GetStars());
    std::vector<std::pair<int, double>> reveals;
    int revealed = 0;
    m_world.RunUntil(
        [result, &reveals, &revealed] {
            // Two stars revealed in one frame would give a single entry, so the later check for
            // three entries also proves that they came in separate frames.
            if (result->GetStarsRevealed() > revealed) {
                revealed = result->GetStarsRevealed();
                reveals.emplace_back(revealed, result->GetShownDefenceHpPercent());
            }
            return result->GetTallyStep() == 7;
        },
        900);
    // Switched off ahead of the next ASSERT, which would leave the test on failure and skip this
    // line.
    User()->SetDefenceMode(false);
    ASSERT_EQ(3u, reveals.size());
    EXPECT_LT(reveals[0].second, 30.0);
    EXPECT_GE(reveals[1].second, 30.0);
    EXPECT_LT(reveals[1].second, 70.0);
    EXPECT_GE(reveals[2].second, 70.0);
    EXPECT_DOUBLE_EQ(75.0, result->GetShownDefenceHpPercent());
}

TEST_F(ResultTallyTest, BonusLeafStartsAtTheThirdStarAndTwoStarsBringRain)
{
    UseFake();
    m_fake.Server().QueueReply("game_result_info", testsupport::XmlReply()
                                                       .Int("bySuccess", 1)
                                                       .Int("byClear", 1)
                                                       .Int("byWorldIndex", 1)
                                                       .Int("byStageIndex", 0)
                                                       .Int("byScoreStar", 3)
                                                       .Int("nClearCount", 1)
                                                       .Int("cR_Type", -1)
                                                       .Int("nTotalBlue", 100)
                                                       .Int("nTotalLeaf", 30)
                                                       .Int("byBonusLeaf", 1)
                                                       .Int("byMySoul", 5)
                                                       .Int("byMySoulMax", 5));
    Outcome(1, 0, true, 20.0, 500);
    SceneResult* result = Open();
    ASSERT_NE(nullptr, result);
    // The condition is an exact 2, so there must be a frame with two stars and not yet three; that
    // is where the bonus leaf must still be idle.
    ASSERT_TRUE(m_world.RunUntil([result] { return result->GetStarsRevealed() == 2; }, 600));
    EXPECT_FALSE(result->IsBonusLeafPending());
    ASSERT_TRUE(m_world.RunUntil([result] { return result->GetStarsRevealed() == 3; }, 600));
    EXPECT_TRUE(result->IsBonusLeafPending());
    RunTally(result);
    EXPECT_GT(ParticleManager::GetInstance()->GetCount(), 0) << "rain";
    // The leaf total may arrive after the tally has ended, so it gets 300 more frames to reach the
    // 30 of the reply's nTotalLeaf.
    ASSERT_TRUE(m_world.RunUntil([] { return UserDataManager::GetInstance()->GetPlayerValues()->leaf == 30; }, 300));
}

TEST_F(ResultTallyTest, RetryLeavesThroughTheLeaveTweenIntoTheBattle)
{
    UseFake();
    Outcome(1, 0, true, 20.0, 500);
    SceneResult* result = Open();
    ASSERT_NE(nullptr, result);
    ASSERT_TRUE(RunToButtonsReady());
    // Set once the screen has settled and its buttons act, so these values are in place when retry
    // is pressed.
    User()->SetSoul(5, 0, 5, -1);
    ASSERT_NE(nullptr, result->GetRetryButton());
    result->GetRetryButton()->ForceClick();
    // GetLeftTo() stays at -1 until the scene has left, so the wait covers the leave tween before
    // the target is compared.
    ASSERT_TRUE(m_world.RunUntil([result] { return result->GetLeftTo() != -1; }, 300));
    EXPECT_EQ(BattleWorld::kBattleScene, result->GetLeftTo());
}

} // namespace
