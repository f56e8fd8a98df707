// The battle interface's displays drawn offscreen over a running battle and read back: the
// base gauges with their wave markers, the hero and mana bars by their share, the counters, the pause button's
// state, the minimap, and the clock against the stage's target time with its one notice.

#include "engine/graphics/Vtgraphic.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/battle/hud/TargetClock.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/tables/StageWaveRecord.h"
#include "game/units/UnitCharacter.h"
#include "tests/game/battle/scene/BattleSceneTest.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/sprites/HudSheet.h"

#include <ostream>
#include <vector>

namespace {

using testsupport::HudSheet;
using testsupport::InkRow;
using testsupport::InkRun;
using testsupport::Rgba;

// Rows through the bars of the top bar and hero panel, the mana bar, the counters, and the
// clock's overlay under the gauges.
constexpr int kBarRow = 10;
constexpr int kManaRow = 45;
constexpr int kCounterRow = 20;
constexpr int kDigitRow = 30;
constexpr int kOverlayRow = 30;
constexpr int kMinimapRow = 20;

Rgba ColourOf(int symbol)
{
    const testsupport::BoxColor colour = HudSheet::Color(symbol);
    return Rgba{colour.r, colour.g, colour.b, 255};
}

class HudStatusTest : public BattleSceneTest {
  protected:
    HudStatusTest() : BattleSceneTest(Pixels::Read) {}

    void SetUp() override
    {
        BattleSceneTest::SetUp();
        ASSERT_TRUE(HudSheet::Write(m_world.Bundle()));
    }

    // The time-limit stage, played into the fight.
    SceneGame* Fight()
    {
        SceneGame* battle = PlayStage(1, 1);
        return battle && RunToFighting() ? battle : nullptr;
    }

    // The interface alone on black, as the battle draws it over the world.
    void DrawHud(InterfaceGame* hud)
    {
        Vtgraphic_Clear(0, 0, 0);
        hud->Draw();
    }

    // The first run of the symbol's colour in the row; width 0 when there is none.
    InkRun RunOf(int row, int symbol)
    {
        for (const InkRun& run : InkRow::Read(m_world.Gl(), row, Rgba{0, 0, 0, 255})) {
            if (InkRow::Near(run.color, ColourOf(symbol)))
                return run;
        }
        return InkRun{};
    }

    bool Shows(double x, double y, int symbol)
    {
        return InkRow::Near(m_world.Gl().LogicalPixelAt(x, y), ColourOf(symbol));
    }

    static void SetDamage(UnitBasic* unit, double damage)
    {
        unit->SetHp(unit->GetMaxHp(), static_cast<int>(unit->GetMaxHp() * (1.0 - damage)));
    }
};

struct GaugeCase {
    double playerDamage, enemyDamage;
};

void PrintTo(const GaugeCase& c, std::ostream* out)
{
    *out << c.playerDamage << " / " << c.enemyDamage;
}

class HudGaugeTest : public HudStatusTest, public ::testing::WithParamInterface<GaugeCase> {};

// Each gauge keeps to its half of the bar and loses its share of damage at the outer end.
TEST_P(HudGaugeTest, BaseGaugesShrinkByTheirBasesDamage)
{
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    SetDamage(battle->GetTerrain()->GetPlayerBaseUnit(), GetParam().playerDamage);
    SetDamage(battle->GetTerrain()->GetEnemyBaseUnit(), GetParam().enemyDamage);
    DrawHud(battle->GetHud());
    const int w = HudSheet::kBarWidth;
    const int playerWidth = static_cast<int>(w * (1.0 - GetParam().playerDamage) + 0.5);
    const int enemyWidth = static_cast<int>(w * (1.0 - GetParam().enemyDamage) + 0.5);
    const InkRun player = RunOf(kBarRow, 8);
    const InkRun enemy = RunOf(kBarRow, 9);
    EXPECT_NEAR(playerWidth, player.width, 1);
    EXPECT_NEAR(enemyWidth, enemy.width, 1);
    if (player.width > 0) {
        EXPECT_NEAR(400, player.x + player.width, 1);
    }
    if (enemy.width > 0) {
        EXPECT_NEAR(400, enemy.x, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(HudStatus, HudGaugeTest,
                         ::testing::Values(GaugeCase{0.0, 0.0}, GaugeCase{0.25, 0.5}, GaugeCase{0.5, 0.75},
                                           GaugeCase{1.0, 0.9}));

// A wave that comes when the enemy base falls below half marks the middle of its gauge
// until the base has come down to it.
TEST_F(HudStatusTest, WaveMarkerGoesForGoodOnceTheEnemyBaseIsDownToItsShare)
{
    StageWaveRecord wave;
    wave.world = 1;
    wave.stage = 1;
    wave.triggerKind = 1;
    wave.healthPercent = 50;
    wave.enemyCharacter = 12;
    StageTable::GetInstance()->AddWave(&wave);
    SceneGame* battle = PlayStage(1, 1);
    ASSERT_NE(nullptr, battle);
    ASSERT_TRUE(RunToFighting());
    InterfaceGame* hud = battle->GetHud();
    ASSERT_EQ(std::vector<float>{0.5f}, hud->GetMarkers());
    UnitBasic* enemyBase = battle->GetTerrain()->GetEnemyBaseUnit();
    const double markerX = 400 + HudSheet::kBarWidth * 0.5;
    const struct {
        double damage;
        bool shown;
    } steps[] = {{0.0, true}, {0.4, true}, {0.5, false}, {0.0, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.damage);
        SetDamage(enemyBase, step.damage);
        DrawHud(hud);
        EXPECT_EQ(step.shown, Shows(markerX, kBarRow, 12));
    }
}

TEST_F(HudStatusTest, HeroAndManaBarsFillByTheirShare)
{
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    InterfaceGame* hud = battle->GetHud();
    UnitCharacter* hero = battle->GetHero();
    ASSERT_GT(hud->GetHeroMaxHp(), 0.0f);
    const struct {
        double heroShare;
        int mana;
    } cases[] = {{1.0, 0}, {0.75, 25}, {0.5, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mana);
        hero->SetHp(hero->GetMaxHp(), static_cast<int>(hud->GetHeroMaxHp() * c.heroShare));
        hud->SpendMana(hud->GetMaxMana());
        hud->AddMana(c.mana);
        DrawHud(hud);
        const int w = HudSheet::kBarWidth;
        // The fill from the bar's left end, the back behind the rest.
        const InkRun heroFill = RunOf(kBarRow, 2);
        EXPECT_EQ(60, heroFill.x);
        EXPECT_NEAR(w * c.heroShare, heroFill.width, 1);
        EXPECT_NEAR(w * (1.0 - c.heroShare), RunOf(kBarRow, 1).width, 1);
        const InkRun manaFill = RunOf(kManaRow, 5);
        const double manaShare = static_cast<double>(c.mana) / hud->GetMaxMana();
        EXPECT_NEAR(w * manaShare, manaFill.width, 1);
        if (manaFill.width > 0) {
            EXPECT_EQ(63, manaFill.x);
        }
        EXPECT_NEAR(w * (1.0 - manaShare), RunOf(kManaRow, 4).width, 1);
    }
}

// Digits step 16 units (their width less 4): the last digit ends the number, the one before
// it sits to its left.
TEST_F(HudStatusTest, CountersShowTheirValuesAndThePauseButtonItsState)
{
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    InterfaceGame* hud = battle->GetHud();
    constexpr int kDigitsLarge = 24;
    constexpr int kDigitsSmall = 34;
    DrawHud(hud);
    EXPECT_TRUE(Shows(712, kCounterRow, kDigitsLarge + 0));
    EXPECT_TRUE(Shows(785, kCounterRow, 20));

    hud->AddBlue(37);
    m_world.Frames(70);
    hud->SpendMana(hud->GetMaxMana());
    hud->AddMana(25);
    hud->Pause();
    DrawHud(hud);
    // Blue: "37" ending left of the currency icon.
    EXPECT_TRUE(Shows(712, kCounterRow, kDigitsLarge + 7));
    EXPECT_TRUE(Shows(690, kCounterRow, kDigitsLarge + 3));
    EXPECT_TRUE(Shows(730, kCounterRow, 22));
    // Mana "25" ending at the separator, the maximum "100" starting after it.
    EXPECT_TRUE(Shows(97, kDigitRow, kDigitsSmall + 5));
    EXPECT_TRUE(Shows(72, kDigitRow, kDigitsSmall + 2));
    EXPECT_TRUE(Shows(118, kDigitRow, kDigitsSmall + 1));
    EXPECT_TRUE(Shows(785, kCounterRow, 21));

    hud->Resume();
    DrawHud(hud);
    EXPECT_TRUE(Shows(785, kCounterRow, 20));
}

struct MinimapCase {
    const char* name;
    int32_t width, height;
    bool marks;
};

void PrintTo(const MinimapCase& c, std::ostream* out)
{
    *out << c.name;
}

class HudMinimapTest : public HudStatusTest, public ::testing::WithParamInterface<MinimapCase> {};

TEST_P(HudMinimapTest, MinimapMarksTheBasesByTheirShareOfTheMap)
{
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    StageMapData::GetInstance()->SetMapSize(GetParam().width, GetParam().height);
    DrawHud(battle->GetHud());
    // The strip spans both gauges, 80 units from x 360: the bases stand at 150 and 1050 of 1200.
    EXPECT_EQ(GetParam().marks, Shows(370, kMinimapRow, 10));
    EXPECT_EQ(GetParam().marks, Shows(430, kMinimapRow, 11));
    const double heroMark = 360 + battle->GetHero()->GetPosition().x * 80 / 1200;
    EXPECT_EQ(GetParam().marks, Shows(heroMark, kMinimapRow, 13));
}

INSTANTIATE_TEST_SUITE_P(HudStatus, HudMinimapTest,
                         ::testing::Values(MinimapCase{"map size", 1200, 480, true},
                                           MinimapCase{"no width", 0, 480, false},
                                           MinimapCase{"no height", 1200, 0, false}));

TEST(HudStatusTargetClock, MeasuresTheTimeLeftToTheTargetAndToTheGoal)
{
    const struct {
        int t, target;
        TargetClock::Phase phase;
        int font;
        double overlay;
        int shown;
    } cases[] = {
        {0, 200, TargetClock::kAhead, 1, 56.0, 200},  {100, 200, TargetClock::kAhead, 1, 42.0, 100},
        {199, 200, TargetClock::kAhead, 1, 28.14, 1}, {200, 200, TargetClock::kOver, 4, 28.0, 40},
        {220, 200, TargetClock::kOver, 4, 14.0, 20},  {239, 200, TargetClock::kOver, 4, 0.7, 1},
        {240, 200, TargetClock::kLate, 4, 0.0, 0},    {5000, 200, TargetClock::kLate, 4, 0.0, 0},
        {0, 0, TargetClock::kHidden, 1, 0.0, 0},      {30, 0, TargetClock::kHidden, 1, 0.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " of " << c.target);
        const TargetClock clock = TargetClock::Measure(c.t, c.target);
        EXPECT_EQ(c.phase, clock.phase);
        EXPECT_EQ(c.font, clock.font);
        EXPECT_NEAR(c.overlay, clock.overlayWidth, 1e-9);
        EXPECT_EQ(c.shown, clock.shown);
    }
}

struct ClockCase {
    const char* name;
    int world;
    int target;
    // Overlay widths at 5, 11 and 12 seconds of play.
    int widths[3];
    int notices;
};

void PrintTo(const ClockCase& c, std::ostream* out)
{
    *out << c.name;
}

class HudClockTest : public HudStatusTest, public ::testing::WithParamInterface<ClockCase> {};

// The overlay shrinks from twice to once its 28 units until the target, then to nothing at
// 1.2 times the target; passing the target brings "clear_time_over" once, outside world 0.
TEST_P(HudClockTest, TargetClockOverlayAndItsNotice)
{
    const ClockCase& c = GetParam();
    constexpr int kStage = 5;
    StageRecord* stage = AddStage(c.world, kStage);
    stage->threeStarTime = static_cast<uint16_t>(c.target);
    // An enemy base standing, so the battle goes on.
    stage->defenceBaseValue = 50003;
    SceneGame* battle = PlayStage(c.world, kStage);
    ASSERT_NE(nullptr, battle);
    ASSERT_TRUE(RunToFighting());
    const StageMapData* map = StageMapData::GetInstance();
    const int seconds[] = {5, 11, 12};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(seconds[i]);
        const double at = seconds[i];
        ASSERT_TRUE(m_world.RunUntil([map, at] { return map->GetPlayTime() >= at + 0.1; }, 15 * 60));
        DrawHud(battle->GetHud());
        const InkRun overlay = RunOf(kOverlayRow, 159);
        EXPECT_NEAR(c.widths[i], overlay.width, 1);
        if (overlay.width > 0) {
            EXPECT_EQ(335, overlay.x);
        }
    }
    int shown = 0;
    for (const testsupport::PopupListing& popup : testsupport::PopupInspector::List())
        shown += popup.type == kPopupAutoText && popup.text == "Target time 0:10 passed (x1)";
    EXPECT_EQ(c.notices, shown);
}

INSTANTIATE_TEST_SUITE_P(HudStatus, HudClockTest,
                         ::testing::Values(ClockCase{"world 1", 1, 10, {42, 14, 0}, 1},
                                           ClockCase{"world 0", 0, 10, {42, 14, 0}, 0},
                                           ClockCase{"no target time", 1, 0, {0, 0, 0}, 0}));

} // namespace
