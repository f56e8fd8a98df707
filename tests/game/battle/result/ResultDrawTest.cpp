// The result screen's drawing: the number formatter, the result stamp that follows the last
// star once, the take-all button that takes its rectangle from the drawn row, the defence HP
// bar, the rank-up layer's buttons, the pet's row and a with-friends stage's damage dealt and
// clear-count marks.

#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/StageProgress.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/ui/ButtonObject.h"
#include "tests/game/battle/result/ResultTestBed.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/sprites/BattleSprites.h"
#include "tests/support/sprites/PopupSheet.h"

#include <memory>
#include <string>

namespace {

using testsupport::BattleSprites;
using testsupport::InkBounds;

class ResultDrawTest : public ResultTestBed {
  protected:
    ResultDrawTest() : ResultTestBed(Pixels::Read) {}

    // Pixels of the whole surface showing the result set's box `box`.
    int CountBox(int box)
    {
        const testsupport::GlTestContext& gl = m_world.Gl();
        return testsupport::FindColour(gl, 0, 0, gl.PixelWidth(), gl.PixelHeight(),
                                       BattleSprites::Color(BattleSprites::kResultSet, box))
            .count;
    }

    // Pixels of the logical rectangle showing the result set's box `box`.
    int CountBoxIn(int box, const VtRect& rect)
    {
        return CountColourIn(BattleSprites::Color(BattleSprites::kResultSet, box), rect);
    }

    int CountColourIn(testsupport::BoxColor colour, const VtRect& rect) { return AreaIn(colour, rect).count; }

    // Where the colour landed inside the logical rectangle, in pixels.
    testsupport::ColourArea AreaIn(testsupport::BoxColor colour, const VtRect& rect)
    {
        const double scale = Scale();
        return testsupport::FindColour(m_world.Gl(), static_cast<int>(rect.x * scale), static_cast<int>(rect.y * scale),
                                       static_cast<int>(rect.width * scale), static_cast<int>(rect.height * scale),
                                       colour);
    }

    // Pixels per logical point.
    double Scale() { return m_world.Gl().PixelWidth() / 800.0; }

    // The result panel's origin, from the next button's corner laid out 300 right of it and 70
    // above.
    static VtPoint PanelOrigin(const SceneResult* result)
    {
        const VtRect next = result->GetNextButton()->GetRect();
        return VtPoint::Make(next.x - 300, next.y + 70);
    }
};

constexpr int kHpBar = 22;
constexpr int kBackButton = 11;
constexpr int kBragButton = 9;
constexpr int kExpBar = 63;
constexpr int kMaximumMark = 64;

TEST_F(ResultDrawTest, FormatNumberGroupsThousands)
{
    Outcome(1, 0, true, 20.0, 500);
    SceneResult* result = Open();
    ASSERT_NE(nullptr, result);
    ASSERT_TRUE(RunToInteractive());
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "0"},          {999, "999"},          {1000, "1,000"}, {100000, "100,000"},
                 {-1234, "-1,234"}, {1234567, "1,234,567"}};
    for (const auto& c : cases)
        EXPECT_EQ(std::string(c.text), result->FormatNumber(c.value)) << c.value;
}

TEST_F(ResultDrawTest, StampFollowsTheLastStarOnce)
{
    Outcome(1, 0, true, 20.0, 500);
    SceneResult* result = Open();
    ASSERT_NE(nullptr, result);
    ASSERT_TRUE(m_world.RunUntil([result] { return result->GetStarsRevealed() == result->GetStars() - 1; }, 600));
    m_world.Frames(30);
    EXPECT_EQ(0u, m_world.Log().Count("PlaySound [ 135 ]")) << "no stamp before the last star";
    ASSERT_TRUE(RunToButtonsReady());
    m_world.Frames(5);
    EXPECT_EQ(0u, m_world.Log().Count("PlaySound [ 135 ]")) << "0.15 s after the reveal";
    m_world.Frames(10);
    EXPECT_EQ(1u, m_world.Log().Count("PlaySound [ 135 ]"));
    m_world.Frames(60);
    EXPECT_EQ(1u, m_world.Log().Count("PlaySound [ 135 ]"));
}

TEST_F(ResultDrawTest, TakeAllButtonTakesItsPlaceFromTheDrawnRow)
{
    Outcome(1, 0, true, 20.0, 500);
    SceneResult* result = Open();
    ASSERT_NE(nullptr, result);
    ASSERT_TRUE(RunToButtonsReady());
    m_world.Frames(2);
    ASSERT_NE(nullptr, result->GetTakeAllButton());
    const VtRect button = result->GetTakeAllButton()->GetRect();
    const VtRect row = result->GetRewardRowRect();
    EXPECT_DOUBLE_EQ(48.0, button.width);
    EXPECT_DOUBLE_EQ(row.x - 5 - 48, button.x);
    EXPECT_DOUBLE_EQ(row.y + row.height / 2 - 24, button.y);
}

TEST_F(ResultDrawTest, DefenceHpBarShowsTheHpLeft)
{
    // The bar's box sits 120 units into the 240-unit clip: it shows only past half the HP.
    for (int hpLeft : {750, 250}) {
        SCOPED_TRACE(hpLeft);
        Outcome(1, 0, true, 20.0, 500);
        User()->SetDefenceMode(true);
        User()->GetBattle()->defenceMaxHp = 1000;
        User()->GetBattle()->defenceHp = hpLeft;
        SceneResult* result = Open();
        ASSERT_NE(nullptr, result);
        ASSERT_TRUE(RunToButtonsReady(900));
        m_world.Frame();
        User()->SetDefenceMode(false);
        if (hpLeft > 500)
            EXPECT_GT(CountBox(kHpBar), 0);
        else
            EXPECT_EQ(0, CountBox(kHpBar));
    }
}

TEST_F(ResultDrawTest, RankUpLayerDrawsItsButtonsOnceTheyAct)
{
    for (bool random : {false, true}) {
        SCOPED_TRACE(random ? "random user" : "friend");
        auto me = std::make_unique<SocialUser>();
        testsupport::SetOwnSocialUser(std::move(me));
        auto rival = std::make_unique<SocialUser>();
        rival->m_nKind = random ? SocialUser::kRandomUser : SocialUser::kPlayingFriend;
        rival->m_llId = 901;
        rival->SetId("901");
        rival->m_nRankScore = 10;
        rival->m_bRandomUser = random ? 1 : 0;
        SocialManager::GetInstance()->AddOrMergeUser(std::move(rival));
        Outcome(1, 0, true, 20.0, 500);
        SceneResult* result = Open();
        ASSERT_NE(nullptr, result);
        ASSERT_TRUE(m_world.RunUntil([result] { return result->GetRankUpLayerStep() == 0; }, 300));
        m_world.Frame();
        const VtRect back = result->GetRankUpButtonRect(0);
        const VtRect brag = result->GetRankUpButtonRect(1);
        EXPECT_EQ(0, CountBox(kBackButton)) << "not while the layer slides in";
        ASSERT_TRUE(m_world.RunUntil([result] { return result->GetRankUpLayerStep() == 2; }, 300));
        m_world.Frame();
        const VtRect shifted = VtRect::Make(back.x + back.width * 4 / 5, back.y, back.width, back.height);
        EXPECT_GT(CountBoxIn(kBackButton, random ? shifted : back), 0);
        EXPECT_EQ(random ? 0 : 1, CountBoxIn(kBragButton, brag) > 0 ? 1 : 0);
        m_world.CloseScene();
        SocialManager::GetInstance()->ClearFriendLists();
        testsupport::RemoveOwnSocialUser();
    }
}

// The pet's row shows its exp bar below level 5, the maximum mark at 5, and neither without
// a pet.
TEST_F(ResultDrawTest, PetRowShowsTheBarBelowLevelFiveAndTheMaximumMarkAtFive)
{
    const struct {
        int level;
        bool bar;
        bool mark;
    } cases[] = {{0, false, false}, {3, true, false}, {5, false, true}};
    // The pet's level records 3 and 4 (ids 52 and 53) start at 100 and 200 exp.
    GameDataTable::GetInstance()->FindCharacter(52)->levelUpPrice = 100;
    GameDataTable::GetInstance()->FindCharacter(53)->levelUpPrice = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        User()->SelectPet(-1);
        if (c.level > 0) {
            testsupport::PlayerStateBuilder().Pet(1, static_cast<uint8_t>(c.level), 150);
            User()->SelectPet(1);
        }
        Outcome(1, 0, true, 20.0, 500);
        User()->GetBattle()->secondGain = 10;
        SceneResult* result = Open();
        ASSERT_NE(nullptr, result);
        ASSERT_TRUE(RunToButtonsReady());
        m_world.Frame();
        const VtPoint panel = PanelOrigin(result);
        // The pet's row, 19 above the panel's middle; the hero's row is 46 higher.
        const VtRect petRow = VtRect::Make(panel.x - 220, panel.y - 19 - 20, 220, 40);
        EXPECT_EQ(c.bar, CountBoxIn(kExpBar, petRow) > 0);
        EXPECT_EQ(c.mark, CountBoxIn(kMaximumMark, petRow) > 0);
    }
}

// Until the tally reaches the pet, its bar shows the share of the current level already
// reached (the records of levels 3 and 4 start at 100 and 200 exp; the bar is 120 wide).
TEST_F(ResultDrawTest, PetBarStartsAtTheShareOfTheLevelAlreadyReached)
{
    const struct {
        int exp;
        int width;
    } cases[] = {{100, 0}, {150, 60}, {175, 90}};
    GameDataTable::GetInstance()->FindCharacter(52)->levelUpPrice = 100;
    GameDataTable::GetInstance()->FindCharacter(53)->levelUpPrice = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exp);
        testsupport::PlayerStateBuilder().Pet(1, 3, c.exp);
        User()->SelectPet(1);
        Outcome(1, 0, true, 20.0, 500);
        User()->GetBattle()->secondGain = 10;
        SceneResult* result = Open();
        ASSERT_NE(nullptr, result);
        ASSERT_TRUE(m_world.RunUntil([result] { return result->GetTallyStep() == 1; }, 600));
        m_world.Frame();
        const VtPoint panel = PanelOrigin(result);
        const VtRect petRow = VtRect::Make(panel.x - 220, panel.y - 19 - 20, 220, 40);
        const testsupport::ColourArea bar = AreaIn(BattleSprites::Color(BattleSprites::kResultSet, kExpBar), petRow);
        EXPECT_NEAR(c.width, bar.bounds.Width() / Scale(), 2.0);
        m_world.CloseScene();
    }
}

// A with-friends stage shows the damage dealt where other stages show the score: a longer
// number leaves more ink, right-aligned at the same edge.
TEST_F(ResultDrawTest, WithFriendsStageDrawsTheDamageDealt)
{
    testsupport::BattleWorld::AddStage(1, 3)->flag19 = true;
    InkBounds shortDamage;
    InkBounds longDamage;
    for (int damage : {7, 1234567}) {
        SCOPED_TRACE(damage);
        User()->SetAttackGame(0, 0, 0);
        Outcome(1, 3, true, 20.0, 500);
        User()->AddBattleTime(damage);
        SceneResult* result = Open();
        ASSERT_NE(nullptr, result);
        ASSERT_TRUE(RunToButtonsReady());
        m_world.Frame();
        const VtPoint panel = PanelOrigin(result);
        const testsupport::GlTestContext& gl = m_world.Gl();
        const double scale = gl.PixelWidth() / 800.0;
        const testsupport::InkPicture row = testsupport::ReadRegion(
            gl, static_cast<int>((panel.x + 75) * scale), static_cast<int>((panel.y + 101 - 15) * scale),
            static_cast<int>(210 * scale), static_cast<int>(30 * scale));
        (damage > 1000 ? longDamage : shortDamage) = testsupport::FindInk(row);
    }
    ASSERT_FALSE(shortDamage.empty);
    ASSERT_FALSE(longDamage.empty);
    EXPECT_GT(longDamage.Width(), shortDamage.Width() * 3);
    EXPECT_NEAR(shortDamage.right, longDamage.right, 3) << "both end at the same right edge";
}

// A with-friends stage shows its clear count in the star slots, two clears to a large star:
// an odd count ends in the mark, six or more fill all three slots.
TEST_F(ResultDrawTest, WithFriendsStageMarksItsClearCount)
{
    enum Slot { kEmpty, kLarge, kMark };
    struct Case {
        int clearsBefore;
        Slot slots[3];
    };
    const Case cases[] = {
        {0, {kMark, kEmpty, kEmpty}},  {2, {kLarge, kMark, kEmpty}},  {4, {kLarge, kLarge, kMark}},
        {5, {kLarge, kLarge, kLarge}}, {6, {kLarge, kLarge, kLarge}},
    };
    using testsupport::PopupSheet;
    const auto colour = [](PopupSheet::Colour c) { return testsupport::BoxColor{c.r, c.g, c.b}; };
    testsupport::BattleWorld::AddStage(1, 3)->flag19 = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clearsBefore);
        if (c.clearsBefore > 0) {
            StageProgress progress;
            progress.world = 1;
            progress.stage = 3;
            progress.stars = 3;
            progress.playTime = 30;
            progress.clearCount = c.clearsBefore;
            User()->SetStageInfo(progress);
        }
        Outcome(1, 3, true, 20.0, 500);
        SceneResult* result = Open();
        ASSERT_NE(nullptr, result);
        ASSERT_TRUE(RunToButtonsReady());
        ASSERT_EQ(c.clearsBefore + 1, result->GetClearCount());
        m_world.Frame();
        const VtPoint panel = PanelOrigin(result);
        const double slotX[3] = {72.0, 149.0, 225.0};
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(j);
            const VtRect centre = VtRect::Make(panel.x + slotX[j] - 5, panel.y - 16 - 5, 10, 10);
            EXPECT_EQ(c.slots[j] == kLarge, CountColourIn(colour(PopupSheet::kLargeStarColour), centre) > 0);
            EXPECT_EQ(c.slots[j] == kMark, CountColourIn(colour(PopupSheet::kClearMarkColour), centre) > 0);
        }
    }
}

} // namespace
