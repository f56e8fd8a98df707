// The result screen's drawing: the number formatter, the result stamp that follows the last
// star once, and the take-all button that takes its rectangle from the drawn row.

#include "game/foundation/ui/ButtonObject.h"
#include "tests/game/battle/result/ResultTestBed.h"

#include <string>

namespace {

class ResultDrawTest : public ResultTestBed {};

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

} // namespace
