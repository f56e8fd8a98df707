// The result screen's drawing: the number formatter, the result stamp that follows the last
// star once, and the take-all button that takes its rectangle from the drawn row.

#include "game/foundation/player/SocialUser.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/social/SocialManager.h"
#include "tests/game/battle/result/ResultTestBed.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/sprites/BattleSprites.h"

#include <memory>

#include <string>

namespace {

using testsupport::BattleSprites;

class ResultDrawTest : public ResultTestBed {
  protected:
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
        const testsupport::GlTestContext& gl = m_world.Gl();
        const double scale = gl.PixelWidth() / 800.0;
        return testsupport::FindColour(gl, static_cast<int>(rect.x * scale), static_cast<int>(rect.y * scale),
                                       static_cast<int>(rect.width * scale), static_cast<int>(rect.height * scale),
                                       BattleSprites::Color(BattleSprites::kResultSet, box))
            .count;
    }
};

constexpr int kHpBar = 22;
constexpr int kBackButton = 11;
constexpr int kBragButton = 9;

TEST_F(ResultDrawTest, FormatNumberGroupsThousands)
{
    Outcome(1, 0, true, 20.0, 500);
    SceneResult* result = Open();
    ASSERT_NE(nullptr, result);
    ASSERT_TRUE(RunToInteractive());
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {100000, "100,000"}, {-1234, "-1,234"}, {1234567, "1,234,567"}};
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
        SocialManager::GetInstance()->SetMyUser(std::move(me));
        auto rival = std::make_unique<SocialUser>();
        rival->m_nKind = random ? SocialUser::kRandomUser : SocialUser::kPlayingFriend;
        rival->m_llId = 901;
        rival->SetIdText("901");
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
        SocialManager::GetInstance()->ClearFriendLists();
        SocialManager::GetInstance()->SetMyUser(nullptr);
    }
}

} // namespace
