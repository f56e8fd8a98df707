// The result screen's replies and the reward row's touches: the scene takes only its own
// replies, one per frame in the order they finished; a press in the row is a tap (keeps
// the entry under it) or a drag (keeps nothing), and only once the stars are all shown.

#include "game/foundation/player/ItemData.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "tests/game/battle/result/ResultTestBed.h"
#include "tests/support/player/PlayerStateBuilder.h"

#include <ostream>
#include <string>

namespace {

// Drives the result screen at a lower level, with replies sent past the scene and with single
// touch phases. The reply tests put requests straight into RXHttp, then step frame by frame to see
// which ones the scene takes. The touch tests press, move and release at positions worked out from
// the reward row and count the kept entries. OpenWithRewards returns before the tally is done, so
// a test that needs the buttons must call RunToButtonsReady itself.
class ResultRepliesTest : public ResultTestBed {
  protected:
    SceneResult* OpenWithRewards(int entries, bool server)
    {
        // Ten places for at most three entries, so a tap that keeps nothing is never due to a full
        // bag.
        testsupport::PlayerStateBuilder().BagCapacity(10);
        if (server)
            UseFake();
        Outcome(1, 0, true, 30.0, 800);
        for (int i = 0; i < entries; ++i) {
            ItemData item;
            EXPECT_TRUE(ItemPropertyManager::GetInstance()->GetIemProperty(&item, -1, 0, 0, 1, 0, 0, 0, 0, 0, 0));
            User()->AddIncomingItem(item);
        }
        SceneResult* result = Open();
        EXPECT_NE(nullptr, result);
        return result;
    }

    // Makes the request as the scene would, but without a button press, so a test can choose the
    // replies and their order.
    void Send(int id, const char* script, const RequestParams& params)
    {
        const std::string url = m_fake.Server().GameBase() + script;
        RXHttp::GetInstance()->Request(id, url.c_str(), params);
    }

    // Centre of the n-th place of the row (64-unit frames, 10 apart).
    static double PlaceX(const SceneResult* result, int n) { return result->GetRewardRowRect().x + 32 + 74 * n; }
    static double RowY(const SceneResult* result)
    {
        return result->GetRewardRowRect().y + result->GetRewardRowRect().height / 2;
    }

    // Adds up the choices, 1 for a kept entry and 0 for the others.
    static int Kept(const SceneResult* result)
    {
        int kept = 0;
        for (int i = 0; i < result->GetRewardEntryCount(); ++i)
            kept += result->GetRewardEntry(i)->choice;
        return kept;
    }
};

TEST_F(ResultRepliesTest, RepliesFinishedTogetherAreHandledOnePerFrameInOrder)
{
    SceneResult* result = OpenWithRewards(0, true);
    ASSERT_TRUE(RunToButtonsReady());
    // Both requests are made before the next frame runs, so their replies are ready together and
    // only the scene's own pace can separate them.
    m_world.Host().WaitForTransfers(true);
    RequestParams bag;
    // A capacity of 10 is sent and the reply grows it by five, which gives the 15 checked below.
    bag.SetInt("seq", 42).SetInt("nIsInventoryOpen", 10);
    Send(HP_OPEN_INVENTORY, "open_inventory.php", bag);
    RequestParams items;
    // With no rewards there is nothing to settle, so the reply to this empty list sends the screen
    // on to the lobby.
    items.SetInt("seq", 42).SetInt("byItemCount", 0);
    Send(HP_GAME_RESULT_ITEM, "game_result_item.php", items);
    m_world.Frame();
    EXPECT_EQ(15, result->GetInventoryCapacity()) << "the bag reply, sent first";
    EXPECT_EQ(-1, result->GetLeftTo()) << "the item reply waits a frame";
    m_world.Frame();
    EXPECT_EQ(kLobbyScene, result->GetLeftTo());
}

TEST_F(ResultRepliesTest, ReplyOfAnotherScreenIsLeftForIt)
{
    OpenWithRewards(0, true);
    ASSERT_TRUE(RunToButtonsReady());
    m_world.Host().WaitForTransfers(true);
    RequestParams params;
    params.SetInt("seq", 42);
    Send(HP_ITEMSHOP_BUY, "itemshop_buy.php", params);
    m_world.Frames(5);
    // The scene takes one reply a frame, so five frames would have been enough to swallow this
    // one. Finding it here shows that it was left in place.
    EXPECT_NE(nullptr, RXHttp::GetInstance()->TakeResponseById(HP_ITEMSHOP_BUY));
}

// One press in the row with its moves and release, and the number of entries it should keep. The
// limit lies between 10 and 11 units: a move of 11 aside already counts as a drag.
struct GestureCase {
    const char* name;
    // Horizontal offsets of the moves from the press point, and of the release.
    std::vector<double> moves;
    double release;
    // Where the press lands: a place's centre, or the gap after place 0.
    bool inGap;
    int kept;
};

void PrintTo(const GestureCase& c, std::ostream* out)
{
    *out << c.name;
}

class ResultTouchGestureTest : public ResultRepliesTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(ResultTouchGestureTest, TapKeepsAndDragDoesNot)
{
    const GestureCase& c = GetParam();
    SceneResult* result = OpenWithRewards(3, false);
    ASSERT_TRUE(RunToButtonsReady());
    // Place 0 covers 0 to 64 and place 1 starts at 74, so 69 is the middle of the gap between
    // them.
    const double x = c.inGap ? result->GetRewardRowRect().x + 69 : PlaceX(result, 0);
    const double y = RowY(result);
    Touch(0, x, y);
    for (double dx : c.moves)
        Touch(1, x + dx, y);
    Touch(3, x + c.release, y);
    EXPECT_EQ(c.kept, Kept(result));
    if (c.kept) {
        // Checks the entry as well as the count: the press landed on place 0, so entry 0 must be
        // the one kept.
        EXPECT_EQ(1, result->GetRewardEntry(0)->choice);
    }
}

INSTANTIATE_TEST_SUITE_P(ResultTouch, ResultTouchGestureTest,
                         ::testing::Values(GestureCase{"first move 11 aside is a drag", {11}, 11, false, 0},
                                           GestureCase{"down and up is a tap", {}, 0, false, 1},
                                           GestureCase{"moves summing to 10 are a tap", {5, 5}, 5, false, 1},
                                           GestureCase{"a tap in the gap keeps nothing", {}, 0, true, 0}));

TEST_F(ResultRepliesTest, ResultTouchTapsWaitForTheStars)
{
    SceneResult* result = OpenWithRewards(2, false);
    ASSERT_TRUE(m_world.RunUntil([result] { return result->GetTallyStep() == 2; }, 300));
    // At least two stars are needed, or the wait for one revealed star below would not catch the
    // screen in the middle of revealing them.
    ASSERT_GE(result->GetStars(), 2);
    // The row already has its width at this step, so the first tap lands on a real place and is
    // refused for its timing alone.
    ASSERT_GT(result->GetRewardRowRect().width, 0.0);
    Tap(PlaceX(result, 0), RowY(result));
    EXPECT_EQ(0, Kept(result)) << "before the stars";
    ASSERT_TRUE(m_world.RunUntil([result] { return result->GetStarsRevealed() == 1; }, 300));
    Tap(PlaceX(result, 0), RowY(result));
    EXPECT_EQ(0, Kept(result)) << "while a star is being revealed";
    ASSERT_TRUE(RunToButtonsReady());
    Tap(PlaceX(result, 0), RowY(result));
    EXPECT_EQ(1, Kept(result));
}

TEST_F(ResultRepliesTest, ResultTouchKeptEntriesTakeNoPlace)
{
    SceneResult* result = OpenWithRewards(3, false);
    ASSERT_TRUE(RunToButtonsReady());
    Tap(PlaceX(result, 0), RowY(result));
    // Entry 1 has moved up to place 0, so a second tap at the same spot keeps it rather than
    // undoing the first.
    Tap(PlaceX(result, 0), RowY(result));
    EXPECT_EQ(1, result->GetRewardEntry(0)->choice);
    EXPECT_EQ(1, result->GetRewardEntry(1)->choice);
    EXPECT_EQ(0, result->GetRewardEntry(2)->choice);
    // Entry 2 now stands at place 0. Place 1, centred 106 units into the old layout, has nothing
    // under it.
    Tap(PlaceX(result, 1), RowY(result));
    EXPECT_EQ(0, result->GetRewardEntry(2)->choice) << "only one place is left in the row";
}

} // namespace
