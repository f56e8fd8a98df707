// The infinity battle's card row: weights turned into running totals over the owned cards,
// the draw by weight, the row's limit and card intervals, the pause between skill cards, and
// in a battle the spending of tapped cards with the row closing up behind them, the shown
// score rolling to the infinity score, and the wave banner's bands, picture and darkening.

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtRand.h"
#include "game/battle/hud/InfinityCardRow.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "tests/game/battle/BattleTestValues.h"
#include "tests/game/battle/scene/BattleSceneTest.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/render/NumberGlyphs.h"
#include "tests/support/sprites/BattleSprites.h"
#include "tests/support/sprites/HudSheet.h"
#include "tests/support/tables/MinimumGameData.h"

#include <ostream>
#include <vector>

namespace {

using testsupport::BattleSprites;
using testsupport::MinimumGameData;

constexpr int kSkillThree = 3;
// A draw of this value lands on skill 3 (running totals 5 and 20).
constexpr int kSkillDraw = 10;

class InfinityHudTest : public BattleSceneTest {
  protected:
    explicit InfinityHudTest(Pixels pixels = Pixels::Unread) : BattleSceneTest(pixels) {}

    void SetUp() override
    {
        BattleSceneTest::SetUp();
        OwnOnly(0, kSkillThree);
    }

    void TearDown() override { VtRand_SetSource({}); }

    // The player owns one army unit and one skill (-1 for none).
    static void OwnOnly(int army, int skill)
    {
        UserDataManager* user = UserDataManager::GetInstance();
        for (int i = 0; i < UserDataManager::kArmyCount; ++i)
            user->GetArmy(i)->owned = i == army;
        for (int i = 0; i < InfinityCardRow::kWeightEntries - InfinityCardRow::kArmyEntries; ++i)
            user->GetSkill(i)->owned = i == skill;
    }

    static void DrawAlways(int r)
    {
        VtRand_SetSource([r] { return r; });
    }

    // One card dealt per call, each when it is due.
    static void Deal(InfinityCardRow* row, int cards)
    {
        row->Start(0.0);
        for (int i = 0; i < cards; ++i)
            row->Step(row->GetNextCardTime(), 0, nullptr);
    }

    static double RowY() { return VtDevice_GetScreenRect().height - 50; }

    static std::vector<double> CardXs(const InfinityCardRow& row)
    {
        std::vector<double> xs;
        for (const InfinityCard& card : row.GetCards())
            xs.push_back(card.tween.GetX());
        return xs;
    }

    void Tap(double x, double y)
    {
        m_world.Host().Touch(0, kBegan, x, y);
        m_world.Frame();
        m_world.Host().Touch(0, kEnded, x, y);
        m_world.Frame();
    }
};

struct DrawCase {
    int r;
    int kind;
    int id;
};

std::ostream& operator<<(std::ostream& out, const DrawCase& c)
{
    return out << "r " << c.r;
}

TEST_F(InfinityHudTest, OwnedWeightsBecomeRunningTotalsThatTheDrawWalks)
{
    const InfinityCardRow weights(VtDevice_GetScreenRect());
    EXPECT_EQ(MinimumGameData::kArmyZeroWeight, weights.GetWeight(0));
    EXPECT_EQ(20, weights.GetWeight(InfinityCardRow::kArmyEntries + kSkillThree));
    EXPECT_EQ(20, weights.GetTotalWeight());
    EXPECT_EQ(-1, weights.GetWeight(1)) << "an army unit not owned";
    EXPECT_EQ(-1, weights.GetWeight(InfinityCardRow::kArmyEntries)) << "a skill not owned";

    const DrawCase cases[] = {{0, InfinityCard::kArmy, 0},
                              {4, InfinityCard::kArmy, 0},
                              {5, InfinityCard::kSkill, kSkillThree},
                              {19, InfinityCard::kSkill, kSkillThree},
                              {24, InfinityCard::kArmy, 0}};
    for (const DrawCase& c : cases) {
        DrawAlways(c.r);
        InfinityCardRow row(VtDevice_GetScreenRect());
        Deal(&row, 1);
        ASSERT_EQ(1u, row.GetCards().size()) << c;
        EXPECT_EQ(c.kind, row.GetCards().front().kind) << c;
        EXPECT_EQ(c.id, row.GetCards().front().id) << c;
    }
}

TEST_F(InfinityHudTest, NoWeightedCardOwnedDealsNothingWithOneLogLine)
{
    OwnOnly(1, -1);
    InfinityCardRow row(VtDevice_GetScreenRect());
    EXPECT_EQ(0, row.GetTotalWeight());
    Deal(&row, 3);
    EXPECT_TRUE(row.GetCards().empty());
    EXPECT_EQ(1u, m_world.Log().Count("no card is dealt"));
}

TEST_F(InfinityHudTest, TheRowHoldsNineCardsAndADueCardOnAFullRowIsSkipped)
{
    DrawAlways(0);
    InfinityCardRow row(VtDevice_GetScreenRect());
    Deal(&row, InfinityCardRow::kMaxCards + 2);
    ASSERT_EQ(static_cast<size_t>(InfinityCardRow::kMaxCards), row.GetCards().size());
    const std::vector<double> xs = CardXs(row);
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_DOUBLE_EQ(InfinityCardRow::kCardSize * static_cast<double>(i + 1), xs[i]) << i;
}

TEST_F(InfinityHudTest, TheCardIntervalIsTheWaveRowsAndBeyondTheLastRowTheLastOnes)
{
    struct IntervalCase {
        int wave;
        double interval;
    };
    // Rows of 6, 5 and 4 s.
    for (const IntervalCase c : {IntervalCase{0, 6.0}, IntervalCase{1, 5.0}, IntervalCase{2, 4.0}, IntervalCase{3, 4.0},
                                 IntervalCase{40, 4.0}}) {
        InfinityCardRow row(VtDevice_GetScreenRect());
        row.Start(0.0);
        row.Step(3.0, c.wave, nullptr);
        EXPECT_NEAR(3.0 + c.interval, row.GetNextCardTime(), 1e-6) << "wave " << c.wave;
    }
    GameDataTable::GetInstance()->GetInfiniteModeTable()->SetWaveEntries({});
    InfinityCardRow row(VtDevice_GetScreenRect());
    row.Start(0.0);
    row.Step(3.0, 1, nullptr);
    EXPECT_DOUBLE_EQ(3.0 + InfinityCardRow::kDefaultInterval, row.GetNextCardTime()) << "without wave rows";
}

TEST_F(InfinityHudTest, ASecondSkillCardWithinOneAndAHalfSecondsStays)
{
    DrawAlways(kSkillDraw);
    InfinityCardRow row(VtDevice_GetScreenRect());
    Deal(&row, 2);
    const double size = InfinityCardRow::kCardSize;
    // The left and top edges of the first card's square belong to it.
    EXPECT_TRUE(row.Tap(VtPoint::Make(size - size / 2, RowY() - size / 2), 10.0));
    EXPECT_TRUE(row.Tap(VtPoint::Make(2 * size, RowY()), 11.4));
    EXPECT_EQ((std::vector<bool>{false, true}), [&row] {
        std::vector<bool> active;
        for (const InfinityCard& card : row.GetCards())
            active.push_back(card.active);
        return active;
    }());
    EXPECT_FALSE(row.Tap(VtPoint::Make(3 * size, RowY()), 12.0)) << "beyond the last card";
    EXPECT_TRUE(row.Tap(VtPoint::Make(2 * size, RowY()), 11.5));
    EXPECT_FALSE(row.GetCards().back().active) << "spent once the pause has run out";
    EXPECT_DOUBLE_EQ(13.0, row.GetSkillTapReadyTime());
}

// In the infinity battle, with one wave row of a single enemy (held far away) and a card every second.
TEST_F(InfinityHudTest, TappedCardsAreSpentByTheBattleAndTheRowClosesUp)
{
    InfiniteWaveEntry wave;
    wave.a = 1;
    wave.b = 1.0f;
    wave.values[0] = 1;
    GameDataTable::GetInstance()->GetInfiniteModeTable()->SetWaveEntries({wave});
    DrawAlways(0);
    SceneGame* battle = PlayStage(SceneGame::kInfinityWorld, 0);
    ASSERT_NE(nullptr, battle);
    ASSERT_TRUE(RunToFighting());
    InterfaceGame* hud = battle->GetHud();
    const InfinityCardRow* row = hud->GetCardRow();
    ASSERT_NE(nullptr, row);
    // Three cards, all dropped in.
    ASSERT_TRUE(m_world.RunUntil(
        [row, hud] {
            return row->GetCards().size() == 3 && !row->GetCards().back().tween.IsActive() &&
                   !hud->IsWaveBannerRunning();
        },
        1200));
    for (int i = 0; i < battle->GetObjectCount(1); ++i)
        static_cast<UnitCharacter*>(battle->GetObject(1, i))->SetMoveSpeed(0.0, 0.0);

    const int summons = battle->GetSummonCount();
    const int mana = hud->GetMana();
    const double size = InfinityCardRow::kCardSize;
    m_world.Host().Touch(0, kBegan, 2 * size, RowY());
    m_world.Frame();
    m_world.Frame();
    EXPECT_EQ(summons + 1, battle->GetSummonCount()) << "the middle card's unit came";
    EXPECT_EQ(mana, hud->GetMana()) << "for free";
    ASSERT_EQ(2u, row->GetCards().size());
    const double sliding = row->GetCards().back().tween.GetX();
    EXPECT_GT(sliding, 2 * size) << "the third card slides, it does not jump";
    EXPECT_LT(sliding, 3 * size);
    m_world.Host().Touch(0, kEnded, 2 * size, RowY());
    const double slideEnd = TimeManager::GetInstance()->GetTotalTime() + InfinityCardRow::kSlideSeconds;
    ASSERT_TRUE(m_world.RunUntil([slideEnd] { return TimeManager::GetInstance()->GetTotalTime() > slideEnd; }, 60));
    m_world.Frame();
    EXPECT_DOUBLE_EQ(2 * size, CardXs(*row)[1]);

    // A skill card casts its skill.
    DrawAlways(kSkillDraw);
    ASSERT_TRUE(m_world.RunUntil([row] { return row->GetCards().back().kind == InfinityCard::kSkill; }, 300));
    const double skillX = row->GetCards().back().tween.GetEnd().x;
    ASSERT_TRUE(m_world.RunUntil([row] { return !row->GetCards().back().tween.IsActive(); }, 60));
    Tap(skillX, RowY());
    EXPECT_TRUE(battle->IsCasting());

    // The shown score rolls to a new infinity score over a second.
    UserDataManager* user = UserDataManager::GetInstance();
    const int score = user->GetInfinityScore();
    ASSERT_TRUE(m_world.RunUntil([hud, score] { return hud->GetShownInfinityScore() == score; }, 90));
    user->AddInfiniteScore(600);
    m_world.Frames(30);
    EXPECT_GT(hud->GetShownInfinityScore(), score);
    EXPECT_LT(hud->GetShownInfinityScore(), score + 600);
    m_world.Frames(40);
    EXPECT_EQ(score + 600, hud->GetShownInfinityScore());
}

// The wave banner over a white screen: a band 100 high at alpha 0.4 and one 30 high at alpha
// 0.65 about 0.35 of the screen's height, the banner's picture 100 left of the screen's
// centre while it holds, and for the waves after the first the whole screen darkened.
class InfinityWaveBannerTest : public InfinityHudTest {
  protected:
    InfinityWaveBannerTest() : InfinityHudTest(Pixels::Read) {}

    void SetUp() override
    {
        InfinityHudTest::SetUp();
        ASSERT_TRUE(testsupport::HudSheet::Write(m_world.Bundle()));
    }

    // The banner for the wave, run into its hold (it enters in 0.25 s, opens in 0.2 s and
    // holds for 1 s), and the interface drawn alone on white.
    void ShowAndHold(InterfaceGame* hud, int wave)
    {
        hud->ShowWaveBanner(wave);
        const double holding = TimeManager::GetInstance()->GetTotalTime() + 0.8;
        ASSERT_TRUE(m_world.RunUntil([holding] { return TimeManager::GetInstance()->GetTotalTime() >= holding; }, 120));
        ASSERT_TRUE(hud->IsWaveBannerRunning());
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        hud->Draw();
    }

    int Grey(double x, double y) { return m_world.Gl().LogicalPixelAt(x, y).g; }
};

TEST_F(InfinityWaveBannerTest, TheBannerDrawsItsBandsAndPictureAndDarkensLaterWaves)
{
    SceneGame* battle = PlayStage(SceneGame::kInfinityWorld, 0);
    ASSERT_NE(nullptr, battle);
    ASSERT_TRUE(RunToFighting());
    InterfaceGame* hud = battle->GetHud();
    ASSERT_TRUE(m_world.RunUntil([hud] { return !hud->IsWaveBannerRunning(); }, 600));
    const double y0 = 0.35 * VtDevice_GetScreenRect().height;
    const double x = VtDevice_GetScreenRect().width * 0.75;

    ASSERT_NO_FATAL_FAILURE(ShowAndHold(hud, 1));
    EXPECT_NEAR(255 * 0.6 * 0.35, Grey(x, y0), 3) << "both bands";
    EXPECT_NEAR(255 * 0.6, Grey(x, y0 - 40), 3) << "the wide band";
    EXPECT_NEAR(255 * 0.6, Grey(x, y0 + 40), 3) << "the wide band";
    EXPECT_EQ(255, Grey(x, y0 - 60)) << "above the bands";
    EXPECT_EQ(255, Grey(x, y0 + 60)) << "below the bands";
    EXPECT_NEAR(255 * 0.6, Grey(x, y0 - 18), 3) << "the narrow band is 30 high";
    EXPECT_NEAR(255 * 0.6, Grey(x, y0 + 18), 3) << "the narrow band is 30 high";
    // The picture (the sheet's symbol 8, hung from its right edge) ends at its point.
    const testsupport::BoxColor picture = testsupport::HudSheet::Color(8);
    const double pictureX = VtDevice_GetScreenRect().width / 2 - 100;
    EXPECT_TRUE(testsupport::InkRow::Near(m_world.Gl().LogicalPixelAt(pictureX - 10, y0),
                                          {picture.r, picture.g, picture.b, 255}));
    EXPECT_FALSE(testsupport::InkRow::Near(m_world.Gl().LogicalPixelAt(pictureX + 10, y0),
                                           {picture.r, picture.g, picture.b, 255}));
    // The wave number starts 20 right of the screen's centre.
    const int centre = static_cast<int>(VtDevice_GetScreenRect().width / 2);
    EXPECT_EQ(std::vector<int>{1},
              testsupport::FindNumberGlyphs(m_world.Gl(), 8, centre, static_cast<int>(y0) - 20, 50, 40));
    EXPECT_TRUE(testsupport::FindNumberGlyphs(m_world.Gl(), 8, centre + 50, static_cast<int>(y0) - 20, 50, 40).empty());
    ASSERT_TRUE(m_world.RunUntil([hud] { return !hud->IsWaveBannerRunning(); }, 600));

    ASSERT_NO_FATAL_FAILURE(ShowAndHold(hud, 2));
    EXPECT_EQ(0, Grey(x, y0 - 60)) << "the second wave's banner darkens the screen";
}

} // namespace
