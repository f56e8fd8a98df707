// The battle interface's core in a running battle: mana regeneration with its carry and cap,
// the tutorial stage's full mana, the touch zones turning touches into walk commands, the 40
// command records reused in turn, and the time-limit warning.

#include "game/battle/hud/HudCommand.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/TimeManager.h"
#include "tests/game/battle/BattleTestValues.h"
#include "tests/game/battle/scene/BattleSceneTest.h"
#include "tests/support/tables/MinimumGameData.h"

#include <optional>
#include <ostream>
#include <vector>

namespace {

using testsupport::MinimumGameData;

struct Command {
    int32_t type, param, x, y;
    bool operator==(const Command& other) const
    {
        return type == other.type && param == other.param && x == other.x && y == other.y;
    }
};

std::ostream& operator<<(std::ostream& out, const Command& c)
{
    return out << "{" << c.type << ", " << c.param << ", " << c.x << ", " << c.y << "}";
}

const Command kStop{HudCommand::kMove, 0, 0, 0};

class HudCoreTest : public BattleSceneTest {
  protected:
    // The time-limit stage (20 s), played into the fight.
    InterfaceGame* Fight()
    {
        SceneGame* battle = PlayStage(1, 1);
        return battle && RunToFighting() ? battle->GetHud() : nullptr;
    }

    // The hero's mana field: amount per step (last two digits) and the step in tenths of a second.
    static void SetHeroManaField(int32_t field)
    {
        GameDataTable::GetInstance()->FindCharacter(MinimumGameData::kHeroId)->levelUpPrice = field;
    }

    static double GameTime() { return TimeManager::GetInstance()->GetTotalTime(); }

    // Frames until the game clock has run `seconds` more.
    void RunGameSeconds(double seconds)
    {
        const double until = GameTime() + seconds - 1e-9;
        m_world.RunUntil([until] { return GameTime() >= until; }, static_cast<int>(seconds * 60) + 60);
    }

    static std::optional<Command> Take(InterfaceGame* hud)
    {
        const HudCommand* taken = hud->TakeCommand();
        if (!taken)
            return std::nullopt;
        return Command{taken->type, taken->param, taken->x, taken->y};
    }

    void Finger(int finger, int phase, double x, double y) { m_world.Host().Touch(finger, phase, x, y); }
};

struct ManaCase {
    int32_t field;
    double seconds;
    int gained;
};

void PrintTo(const ManaCase& c, std::ostream* out)
{
    *out << c.field << " over " << c.seconds << " s";
}

class HudManaTest : public HudCoreTest, public ::testing::WithParamInterface<ManaCase> {};

// The frame's share of a point is carried, so slow rates still add up; the amount gained
// over the window is exact up to the carry brought into it.
TEST_P(HudManaTest, ManaRegeneratesAtTheHeroRateCarryingFractions)
{
    SetHeroManaField(GetParam().field);
    InterfaceGame* hud = Fight();
    ASSERT_NE(nullptr, hud);
    ASSERT_EQ(0, hud->SpendMana(hud->GetMaxMana()));
    int largestStep = 0;
    int mana = 0;
    // Half a frame past the window, so a sum just under a whole point cannot round down.
    const double until = GameTime() + GetParam().seconds + testsupport::HostDriver::kFrameSeconds / 2;
    while (GameTime() < until) {
        m_world.Frame();
        largestStep = std::max(largestStep, hud->GetMana() - mana);
        mana = hud->GetMana();
    }
    EXPECT_GE(mana, GetParam().gained);
    EXPECT_LE(mana, GetParam().gained + 1);
    // Under a point per frame: every frame adds one point at most.
    EXPECT_LE(largestStep, 1);
}

INSTANTIATE_TEST_SUITE_P(HudCore, HudManaTest,
                         ::testing::Values(ManaCase{1005, 2.0, 10}, ManaCase{3010, 3.0, 10}, ManaCase{3010, 9.0, 30}));

TEST_F(HudCoreTest, ManaStopsAtItsMaximumAndAtZero)
{
    SetHeroManaField(1005);
    InterfaceGame* hud = Fight();
    ASSERT_NE(nullptr, hud);
    const int maximum = hud->GetMaxMana();
    EXPECT_EQ(InterfaceGame::kBaseMana, maximum);
    EXPECT_EQ(0, hud->SpendMana(maximum + 50));
    EXPECT_EQ(maximum, hud->AddMana(maximum + 50));
    hud->SpendMana(3);
    RunGameSeconds(2.0);
    EXPECT_EQ(maximum, hud->GetMana());
}

TEST_F(HudCoreTest, TutorialStageStartsWithSixHundredOfSixHundredMana)
{
    AddStage(0, 0);
    SceneGame* battle = StartStage(0, 0);
    ASSERT_NE(nullptr, battle);
    ASSERT_TRUE(m_world.RunUntil([battle] { return battle->GetHud() != nullptr; }, kStartFrames));
    EXPECT_EQ(InterfaceGame::kTutorialMana, battle->GetHud()->GetMaxMana());
    EXPECT_EQ(InterfaceGame::kTutorialMana, battle->GetHud()->GetMana());
}

struct ZoneCase {
    const char* name;
    double x, y;
    // The walk posted; nothing when absent.
    std::optional<int> walk;
};

void PrintTo(const ZoneCase& c, std::ostream* out)
{
    *out << c.name;
}

class HudZoneTest : public HudCoreTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(HudZoneTest, TouchOnAHalfWalksUntilItsFingerLifts)
{
    InterfaceGame* hud = Fight();
    ASSERT_NE(nullptr, hud);
    const ZoneCase& c = GetParam();
    Finger(0, kBegan, c.x, c.y);
    const std::optional<Command> began = Take(hud);
    Finger(0, kEnded, c.x, c.y);
    const std::optional<Command> ended = Take(hud);
    if (c.walk) {
        EXPECT_EQ((Command{HudCommand::kMove, *c.walk, 0, 0}), began);
        EXPECT_EQ(kStop, ended);
    } else {
        EXPECT_EQ(std::nullopt, began);
        EXPECT_EQ(std::nullopt, ended);
    }
    EXPECT_EQ(std::nullopt, Take(hud));
}

INSTANTIATE_TEST_SUITE_P(HudCore, HudZoneTest,
                         ::testing::Values(ZoneCase{"left half", 100, 200, kWalkLeft},
                                           ZoneCase{"right half", 600, 200, kWalkRight},
                                           ZoneCase{"just above the bottom strip", 100, 358, kWalkLeft},
                                           ZoneCase{"left in the bottom strip", 100, 370, std::nullopt},
                                           ZoneCase{"right in the bottom strip", 600, 470, std::nullopt},
                                           ZoneCase{"pause button", 780, 20, std::nullopt}));

TEST_F(HudCoreTest, PauseButtonPausesAtTheNextUpdate)
{
    InterfaceGame* hud = Fight();
    ASSERT_NE(nullptr, hud);
    m_world.Host().Tap(780, 20);
    EXPECT_FALSE(hud->IsPaused());
    m_world.Frame();
    EXPECT_TRUE(hud->IsPaused());
    EXPECT_TRUE(hud->IsPauseMarkerSet());
    EXPECT_FALSE(TimeManager::GetInstance()->IsRunning());
}

TEST_F(HudCoreTest, SecondFingerOnAHeldHalfPostsNothingAndItsLiftStops)
{
    InterfaceGame* hud = Fight();
    ASSERT_NE(nullptr, hud);
    Finger(0, kBegan, 100, 200);
    EXPECT_EQ((Command{HudCommand::kMove, kWalkLeft, 0, 0}), Take(hud));
    Finger(1, kBegan, 200, 250);
    EXPECT_EQ(std::nullopt, Take(hud));
    Finger(1, kEnded, 200, 250);
    EXPECT_EQ(kStop, Take(hud));
    // The first finger still holds the half, but the walk has stopped: it posts nothing more.
    Finger(0, kEnded, 100, 200);
    EXPECT_EQ(std::nullopt, Take(hud));
    // The other half, held then joined by a finger on the first: the walk turns.
    Finger(0, kBegan, 600, 200);
    Finger(1, kBegan, 100, 200);
    EXPECT_EQ((Command{HudCommand::kMove, kWalkRight, 0, 0}), Take(hud));
    EXPECT_EQ((Command{HudCommand::kMove, kWalkLeft, 0, 0}), Take(hud));
}

TEST_F(HudCoreTest, FortyFirstPostReusesTheFirstRecordEvenWhilePending)
{
    InterfaceGame* hud = Fight();
    ASSERT_NE(nullptr, hud);
    // A record never used carries zeros into a quit.
    hud->PostCommandType(HudCommand::kQuit);
    HudCommand* quit = hud->TakeCommand();
    ASSERT_NE(nullptr, quit);
    EXPECT_EQ((Command{HudCommand::kQuit, 0, 0, 0}), (Command{quit->type, quit->param, quit->x, quit->y}));
    std::vector<HudCommand*> records{quit};
    for (int i = 1; i < InterfaceGame::kCommandRecords; ++i) {
        hud->PostCommand(HudCommand::kMove, i, i, i);
        records.push_back(hud->TakeCommand());
    }

    // The ring comes round: the quit's record takes the 41st post, and a retry in the next
    // record keeps the fields of the move that record held.
    hud->PostCommand(HudCommand::kMove, 41, 41, 41);
    hud->PostCommandType(HudCommand::kRetry);
    HudCommand* first = hud->TakeCommand();
    HudCommand* second = hud->TakeCommand();
    EXPECT_EQ(records[0], first);
    EXPECT_EQ(records[1], second);
    EXPECT_EQ((Command{HudCommand::kMove, 41, 41, 41}), (Command{first->type, first->param, first->x, first->y}));
    EXPECT_EQ((Command{HudCommand::kRetry, 1, 1, 1}), (Command{second->type, second->param, second->x, second->y}));

    // 41 posts with none taken: the pending list holds one record twice, as last posted.
    for (int i = 0; i <= InterfaceGame::kCommandRecords; ++i)
        hud->PostCommand(HudCommand::kMove, 100 + i, 0, 0);
    std::vector<HudCommand*> pending;
    while (HudCommand* command = hud->TakeCommand())
        pending.push_back(command);
    ASSERT_EQ(static_cast<size_t>(InterfaceGame::kCommandRecords + 1), pending.size());
    EXPECT_EQ(pending.front(), pending.back());
    EXPECT_EQ(100 + InterfaceGame::kCommandRecords, pending.front()->param);
}

TEST_F(HudCoreTest, TimeLimitWarningStartsTenSecondsBeforeTheEndWithOneSound)
{
    InterfaceGame* hud = Fight();
    ASSERT_NE(nullptr, hud);
    ASSERT_EQ(MinimumGameData::kTimeLimitSeconds, hud->GetTimeLimit());
    const StageMapData* map = StageMapData::GetInstance();
    const double warningAt = hud->GetTimeLimit() - InterfaceGame::kWarningSeconds;
    ASSERT_TRUE(m_world.RunUntil([map, warningAt] { return map->GetPlayTime() >= warningAt - 0.05; }, 20 * 60));
    EXPECT_FALSE(hud->IsWarningRunning());
    EXPECT_EQ(0u, m_world.Log().Count("PlaySound [ 106 ]"));
    ASSERT_TRUE(m_world.RunUntil([map, warningAt] { return map->GetPlayTime() >= warningAt + 0.02; }, 60));
    m_world.Frame();
    EXPECT_TRUE(hud->IsWarningRunning());
    // The pulse runs on over the last seconds; the sound was played once.
    m_world.Frames(4 * 60);
    EXPECT_TRUE(hud->IsWarningRunning());
    EXPECT_EQ(1u, m_world.Log().Count("PlaySound [ 106 ]"));
}

} // namespace
