// Item rewards on the result screen: keeping entries against the free bag places and the
// messages when the bag is full, buying places with either currency, and settling the
// choices with the server's reply or on the device, also once the server no longer knows
// the log-in.

#include "engine/scene/RXProjectSceneMain.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/foundation/requests/LoginEnded.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/popups/purchases/PopupSlotBuy.h"
#include "game/store/CurrencyShop.h"
#include "tests/game/battle/result/ResultTestBed.h"
#include "tests/support/player/PlayerStateBuilder.h"

#include <algorithm>

#include <ostream>

namespace {

using testsupport::PopupInspector;
using testsupport::XmlReply;

// Each test opens a result screen through OpenWithRewards, which sets up the bag, the slot prices
// and the incoming items and then runs until the buttons can be pressed. From there the tests act
// as a player would, tapping places in the reward row, pressing buttons and clicking through
// popups found by type. The outcome is read back from the scene, the player's data, the sound log
// and the scripts sent to the fake server. Queued replies must be in place before the step that
// sends their request. Values are read from the scene before the switch to the next one deletes
// it.
constexpr int kLeaf = 1;

// Nine purchase steps, blue for the first five, leaf after.
void SetSlotPrices(int bluePrice, int leafPrice)
{
    // This is the live price table, not a copy: writes through the pointer change what the next
    // purchase step costs.
    int32_t* prices = UserDataManager::GetInstance()->GetInventoryOpenPrices();
    // Entries 0 to 4 hold a bare amount, which means blue. Later ones carry the currency in the
    // top byte, so a leaf price of 5 is stored as (1 << 24) | 5. An amount has to stay below 1 <<
    // 24 or it would spill into the currency.
    for (int i = 0; i < UserDataManager::kInventoryOpenPriceCount; ++i)
        prices[i] = i < 5 ? bluePrice : (kLeaf << 24) | leafPrice;
}

// The item is filled from the item tables, so its baseValue follows the grade. A failed lookup
// marks the test as failed but does not stop it, because EXPECT_TRUE is not fatal.
ItemData IncomingItem(int grade)
{
    ItemData item;
    EXPECT_TRUE(ItemPropertyManager::GetInstance()->GetIemProperty(&item, -1, 0, 0, grade, 0, 0, 0, 0, 0, 0));
    return item;
}

class ResultItemsTest : public ResultTestBed {
  protected:
    // A won battle settled on the device (or by the fake), with `entries` incoming items of
    // grade 1 and a bag of `capacity` holding `held` items; the tally done.
    SceneResult* OpenWithRewards(int entries, int capacity, int held, bool server = false)
    {
        testsupport::PlayerStateBuilder builder;
        builder.BagCapacity(capacity);
        for (int i = 0; i < held; ++i)
            builder.InventoryItem(i % 7, 500 + i);
        // Five steps at 50 blue, then four at 5 leaves; the purchase cases place their balances
        // just around these two amounts.
        SetSlotPrices(50, 5);
        // The unselect confirmation has its own test.
        User()->SetOnceFlag(0, true);
        // The fake must be in use before Open, because the stage result is already sent and
        // answered by the time this method returns.
        if (server)
            UseFake();
        Outcome(1, 0, true, 30.0, 800);
        // Grades run 1, 2, 3 and start over, so entry 1 is of grade 2, which the device settle
        // test relies on for its selling price.
        for (int i = 0; i < entries; ++i)
            User()->AddIncomingItem(IncomingItem(1 + i % 3));
        SceneResult* result = Open();
        EXPECT_NE(nullptr, result);
        EXPECT_TRUE(RunToButtonsReady());
        // The stamp's shake moves the drawn panel and its buttons for a moment.
        m_world.Frames(60);
        return result;
    }

    // Centre of the n-th unkept place of the row.
    static VtPoint EntryCentre(const SceneResult* result, int n)
    {
        // The row is read afresh for each tap, since it shrinks as entries are kept. Frames are 64
        // wide and 10 apart, so centres lie at 32, 106 and 180 from its left edge.
        const VtRect row = result->GetRewardRowRect();
        VtPoint centre;
        centre.Set(row.x + 32 + n * 74, row.y + row.height / 2);
        return centre;
    }

    // The number is a place in the row, not an index for GetRewardEntry. With three entries, once
    // entry 0 is kept, place 0 shows entry 1 and place 1 shows entry 2.
    void TapEntry(const SceneResult* result, int n)
    {
        const VtPoint at = EntryCentre(result, n);
        Tap(at.x, at.y);
    }

    void PressTakeAll(SceneResult* result)
    {
        // The press goes in by coordinates, so it passes through the same touch handling as a
        // player's tap.
        const VtRect button = result->GetTakeAllButton()->GetRect();
        Tap(button.x + button.width / 2, button.y + button.height / 2);
        m_world.Frame();
    }

    // An entry's choice is 1 when kept and 0 when not, so the sum is the number of kept entries.
    static int Kept(const SceneResult* result)
    {
        int kept = 0;
        for (int i = 0; i < result->GetRewardEntryCount(); ++i)
            kept += result->GetRewardEntry(i)->choice;
        return kept;
    }

    // Without an open message box this gives an empty string, so a comparison with the expected
    // text fails cleanly instead of reading a missing popup.
    static std::string MessageText()
    {
        const auto box = PopupOfType(kPopupMessageBox);
        return box ? box->text : std::string();
    }

    // Returns false when no such popup is open or its button cannot be clicked. The two frames
    // after a click let the popup close and its follow-up appear, so callers can look for the next
    // popup at once.
    bool ClickAndRun(int type, int button)
    {
        const auto popup = PopupOfType(type);
        if (!popup || !PopupInspector::ClickButton(popup->handle, button))
            return false;
        m_world.Frames(2);
        return true;
    }
};

// One full bag and the way an entry is claimed. The purchase is offered below capacity 45 for a
// single entry and below 55 for take-all, so capacity 45 gives a different answer for each.
struct FullBagCase {
    const char* name;
    int capacity;
    bool takeAll;
    const char* text;
    bool offersPurchase;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its output
// instead of the raw bytes of the struct.
void PrintTo(const FullBagCase& c, std::ostream* out)
{
    *out << c.name;
}

class RewardKeepFullBagTest : public ResultItemsTest, public ::testing::WithParamInterface<FullBagCase> {};

TEST_P(RewardKeepFullBagTest, FullBagOffersPlacesOnlyBelowTheThreshold)
{
    const FullBagCase& c = GetParam();
    // The bag holds as many items as it has places, so the very first claim is turned down.
    SceneResult* result = OpenWithRewards(2, c.capacity, c.capacity);
    ASSERT_EQ(0, result->GetFreeSlots());
    if (c.takeAll)
        PressTakeAll(result);
    else
        TapEntry(result, 0);
    EXPECT_EQ(0, Kept(result));
    EXPECT_EQ(TextScript::GetInstance()->GetText(c.text), MessageText());
    const auto box = PopupOfType(kPopupMessageBox);
    ASSERT_TRUE(box.has_value());
    const std::vector<int> buttons = box->ButtonIds();
    // The close button tells the two boxes apart: the offer can be declined and has one, while the
    // plain notice has only its message button.
    EXPECT_EQ(c.offersPurchase, std::count(buttons.begin(), buttons.end(), PopupWindow::kCloseButton) == 1);
    EXPECT_GE(m_world.Log().Count("PlaySound [ 127 ]"), 1u);
    // The same button is pressed in both cases. It opens the slot purchase after an offer and
    // merely dismisses the notice otherwise.
    ASSERT_TRUE(ClickAndRun(kPopupMessageBox, PopupWindow::kMessageButton));
    EXPECT_EQ(c.offersPurchase, PopupOfType(kPopupSlotBuy).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    RewardKeep, RewardKeepFullBagTest,
    ::testing::Values(FullBagCase{"one entry, capacity 10 below 45", 10, false, "gameresult_not_enough_itemdeck", true},
                      FullBagCase{"take-all, capacity 10 below 55", 10, true, "gameresult_not_enough_itemdeck", true},
                      FullBagCase{"one entry, capacity 45 not below 45", 45, false,
                                  "gameresult_not_enough_iteminventory", false},
                      FullBagCase{"take-all, capacity 45 below 55", 45, true, "gameresult_not_enough_itemdeck", true}));

TEST_F(ResultItemsTest, RewardKeepTapKeepsOneEntryWithItsBanner)
{
    SceneResult* result = OpenWithRewards(2, 10, 0);
    TapEntry(result, 0);
    EXPECT_EQ(1, result->GetRewardEntry(0)->choice);
    EXPECT_EQ(0, result->GetRewardEntry(1)->choice);
    EXPECT_EQ(9, result->GetFreeSlots());
    EXPECT_TRUE(PopupOfType(kPopupAutoText).has_value());
    EXPECT_EQ(1u, m_world.Log().Count("PlaySound [ 112 ]"));
}

// The boundary where the unkept entries exactly fill the free places: 10 - 7 gives three places,
// and the kept entry takes one, leaving two for two.
TEST_F(ResultItemsTest, RewardKeepTakeAllWithExactRoomAndAKeptEntryLastKeepsAllWithoutBanner)
{
    // Three entries, the last one kept already; two places left for the two unkept ones.
    SceneResult* result = OpenWithRewards(3, 10, 7);
    TapEntry(result, 2);
    ASSERT_EQ(1, result->GetRewardEntry(2)->choice);
    ASSERT_EQ(2, result->GetFreeSlots());
    // Time for the banner of the single tap to run out, so that it is not mistaken for one from
    // take-all.
    m_world.Frames(200);
    // Both counts are taken just before the press, so the checks below see only what take-all
    // adds.
    const size_t refusals = m_world.Log().Count("PlaySound [ 127 ]");
    const size_t banners = PopupOfType(kPopupAutoText).has_value() ? 1 : 0;
    PressTakeAll(result);
    EXPECT_EQ(3, Kept(result));
    EXPECT_EQ(0, result->GetFreeSlots());
    // Filling the last place plays the full-bag sound once, even though every entry was kept.
    EXPECT_EQ(refusals + 1, m_world.Log().Count("PlaySound [ 127 ]"));
    EXPECT_EQ(banners, PopupOfType(kPopupAutoText).has_value() ? 1u : 0u);
}

// A mouse click can go down and up between two frames: the press still takes all, once.
class RewardKeepTakeAllTapTest : public ResultItemsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RewardKeepTakeAllTapTest, TakeAllKeepsEveryEntryOnce)
{
    const bool framesBetween = GetParam();
    SceneResult* result = OpenWithRewards(3, 10, 0);
    const VtRect button = result->GetTakeAllButton()->GetRect();
    const double x = button.x + button.width / 2;
    const double y = button.y + button.height / 2;
    // The touch goes straight to the host, with 0 for down and 3 for up, so the test decides
    // whether any frame runs between the two.
    m_world.Host().Touch(0, 0, x, y);
    if (framesBetween)
        m_world.Frames(3);
    m_world.Host().Touch(0, 3, x, y);
    // Frames after the release give a repeated take-all the chance to show itself; the sound
    // counts below would then differ.
    m_world.Frames(3);
    EXPECT_EQ(3, Kept(result));
    EXPECT_EQ(7, result->GetFreeSlots());
    const auto banner = PopupOfType(kPopupAutoText);
    ASSERT_TRUE(banner.has_value());
    EXPECT_EQ(TextScript::GetInstance()->GetText("push_item_all"), banner->text);
    EXPECT_EQ(1u, m_world.Log().Count("PlaySound [ 112 ]"));
    EXPECT_EQ(0u, m_world.Log().Count("PlaySound [ 127 ]")) << "a second take-all finds nothing left";
}

INSTANTIATE_TEST_SUITE_P(RewardKeep, RewardKeepTakeAllTapTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names of parameterised tests may hold only letters, digits and
                             // underscores, so the bool is turned into words here.
                             return info.param ? "HeldOverFrames" : "ReleasedWithinOneFrame";
                         });

TEST_F(ResultItemsTest, RewardKeepUnselectBoxTickSetsTheFlagAndUploads)
{
    SceneResult* result = OpenWithRewards(1, 10, 0, true);
    // OpenWithRewards has set this flag to keep the confirmation away; clearing it brings the box
    // back for the one entry left unkept.
    User()->SetOnceFlag(0, false);
    result->GetNextButton()->ForceClick();
    m_world.Frames(2);
    const auto box = PopupOfType(kPopupMessageBox);
    ASSERT_TRUE(box.has_value());
    EXPECT_TRUE(box->hasCheckBox);
    // While the question is open nothing may be uploaded, since the player can still go back and
    // keep the entry.
    const std::vector<std::string> before = Scripts();
    EXPECT_EQ(0, std::count(before.begin(), before.end(), "game_result_item"));
    auto* window = PopupManager::GetInstance()->FindPopupAs<PopupWindow>(box->handle, kPopupMessageBox);
    ASSERT_NE(nullptr, window);
    // GetCheckBox hands out a const button, and the cast is needed to click it. The frame that
    // follows lets the window take the tick in before the box is confirmed.
    const_cast<ButtonObject*>(window->GetCheckBox())->ForceClick();
    m_world.Frame();
    ASSERT_TRUE(PopupInspector::Find(box->handle)->checked);
    ASSERT_TRUE(PopupInspector::ClickButton(box->handle, PopupWindow::kMessageButton));
    ASSERT_TRUE(RunToScene(kLobbyScene));
    EXPECT_TRUE(User()->GetOnceFlag(0));
    // The lobby may already ask for its friends; the kept items are uploaded once.
    const std::vector<std::string> scripts = Scripts();
    EXPECT_EQ(1, std::count(scripts.begin(), scripts.end(), "game_result_item"));
}

// A bag capacity, which picks the price step, and a balance in each currency. Capacity 10 is the
// first step at 50 blue, and capacity 35 is the sixth, the first one paid in leaves. The expected
// tab follows the currency of the price: 2 for blue, 1 for leaf.
struct PurchaseCase {
    const char* name;
    int capacity;
    int blue;
    int leaf;
    int tab;
    bool sent;
};

void PrintTo(const PurchaseCase& c, std::ostream* out)
{
    *out << c.name;
}

class SlotPurchaseTest : public ResultItemsTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(SlotPurchaseTest, PurchaseChecksItsCurrencyBeforeSending)
{
    const PurchaseCase& c = GetParam();
    SceneResult* result = OpenWithRewards(1, c.capacity, c.capacity, true);
    User()->SetBlue(c.blue);
    User()->SetLeaf(c.leaf);
    TapEntry(result, 0);
    ASSERT_TRUE(ClickAndRun(kPopupMessageBox, PopupWindow::kMessageButton));
    // The balance is checked on this click: 49 blue against a price of 50 stops the request even
    // with 100 leaves at hand, while exactly 50 is enough.
    ASSERT_TRUE(ClickAndRun(kPopupSlotBuy, PopupSlotBuy::kBuyButton));
    EXPECT_EQ(c.tab, CurrencyShop::GetTab());
    const std::vector<std::string> scripts = Scripts();
    EXPECT_EQ(c.sent, std::count(scripts.begin(), scripts.end(), "open_inventory") == 1);
    // The first message box was closed by its own button, so one that is open now can only have
    // come from the purchase.
    EXPECT_EQ(!c.sent, PopupOfType(kPopupMessageBox).has_value()) << "the shop offer";
}

INSTANTIATE_TEST_SUITE_P(SlotPurchase, SlotPurchaseTest,
                         ::testing::Values(PurchaseCase{"short of blue", 10, 49, 100, 2, false},
                                           PurchaseCase{"blue covers it", 10, 50, 0, 2, true},
                                           PurchaseCase{"short of leaf", 35, 1000, 4, 1, false}));

TEST_F(ResultItemsTest, SlotPurchaseReplySetsCapacityAndCurrenciesAndRecounts)
{
    SceneResult* result = OpenWithRewards(1, 10, 10, true);
    // Set after the screen has opened, so these totals reach the player only with a later reply.
    m_fake.Player().blue = 70;
    m_fake.Player().leaf = 9;
    TapEntry(result, 0);
    ASSERT_TRUE(ClickAndRun(kPopupMessageBox, PopupWindow::kMessageButton));
    ASSERT_TRUE(ClickAndRun(kPopupSlotBuy, PopupSlotBuy::kBuyButton));
    // The purchase adds five places, 10 to 15. With ten items held, five are free.
    ASSERT_TRUE(m_world.RunUntil([result] { return result->GetInventoryCapacity() == 15; }, 100));
    EXPECT_EQ(15, User()->GetInventory(0)->capacity);
    EXPECT_EQ(5, result->GetFreeSlots());
    // The reply's totals replace the player's own; the device does not take the price of 50 off
    // them again.
    EXPECT_EQ(70, User()->GetPlayerValues()->blue);
    EXPECT_EQ(9, User()->GetPlayerValues()->leaf);
    EXPECT_FALSE(result->IsIndicatorOpen());
    EXPECT_EQ(1u, m_world.Log().Count("PlaySound [ 63 ]"));
}

TEST_F(ResultItemsTest, SlotPurchaseOnTheDeviceAtCapacitySixtyUsesTheLastPrice)
{
    SceneResult* result = OpenWithRewards(1, 10, 10);
    // The last step gets a price of its own, 7 leaves instead of 5, so the balance shows which
    // entry was charged.
    User()->GetInventoryOpenPrices()[8] = (kLeaf << 24) | 7;
    User()->SetBlue(100);
    User()->SetLeaf(20);
    TapEntry(result, 0);
    ASSERT_TRUE(ClickAndRun(kPopupMessageBox, PopupWindow::kMessageButton));
    // The bag grew elsewhere while the offer was open: the step charged is the bag's own.
    User()->GetInventory(0)->capacity = 60;
    ASSERT_TRUE(ClickAndRun(kPopupSlotBuy, PopupSlotBuy::kBuyButton));
    // At five places a step from 10, capacity 60 would be step 10, past the end of the table, so
    // the last entry, 8, is charged: 20 - 7 leaves 13.
    EXPECT_EQ(65, User()->GetInventory(0)->capacity);
    EXPECT_EQ(65, result->GetInventoryCapacity());
    EXPECT_EQ(13, User()->GetPlayerValues()->leaf);
    EXPECT_EQ(100, User()->GetPlayerValues()->blue);
    EXPECT_FALSE(result->IsIndicatorOpen());
}

TEST_F(ResultItemsTest, ItemSettleReplyNumbersKeptItemsAndLeaves)
{
    SceneResult* result = OpenWithRewards(3, 10, 0, true);
    TapEntry(result, 0);
    // With entry 0 gone from the row, place 1 shows entry 2. Entries 0 and 2 are kept and entry 1
    // is sold.
    TapEntry(result, 1);
    result->GetNextButton()->ForceClick();
    // The scene lives on through the fade out and is deleted when the lobby comes.
    ASSERT_TRUE(m_world.RunUntil([] { return RXProjectSceneMain::GetInstance()->IsSwitching(); }, 600));
    // These are read during the fade, because the result pointer is no longer valid once the lobby
    // is reached.
    EXPECT_EQ(2, result->GetKeptCount());
    EXPECT_EQ(1, result->GetSoldCount());
    EXPECT_EQ(0, result->GetRewardEntryCount());
    ASSERT_TRUE(RunToScene(kLobbyScene));
    EXPECT_EQ(2, User()->GetItemCount());
    // The kept items carry the numbers from the reply, 1000 and 1001, and the player's next number
    // moves on to 1002.
    EXPECT_NE(nullptr, User()->FindItemBySeq(1000));
    EXPECT_NE(nullptr, User()->FindItemBySeq(1001));
    EXPECT_EQ(1002, User()->GetNextItemSeq());
}

TEST_F(ResultItemsTest, ItemSettleEntryNotAppliedShowsItsMessageAndStays)
{
    SceneResult* result = OpenWithRewards(2, 10, 0, true);
    TapEntry(result, 0);
    // The same place twice keeps both entries, since the second one moves up after the first tap.
    TapEntry(result, 0);
    // The lists are separated by dots, with one value per entry. Entry 0 was applied and became
    // item 77; entry 1 was not applied and has no number, hence -1.
    m_fake.Server().QueueReply("game_result_item", XmlReply()
                                                       .Int("bySuccess", 1)
                                                       .Int("nTotalBlue", 100)
                                                       .Int("byItemCount", 2)
                                                       .Text("byItemSuccess", "1.0")
                                                       .Text("byType", "1.1")
                                                       .Text("nItemDBSeq", "77.-1"));
    result->GetNextButton()->ForceClick();
    ASSERT_TRUE(m_world.RunUntil([] { return PopupOfType(kPopupMessageBox).has_value(); }, 100));
    EXPECT_EQ(TextScript::GetInstance()->GetText("serv_msg_070"), MessageText());
    EXPECT_EQ(1, User()->GetItemCount());
    EXPECT_NE(nullptr, User()->FindItemBySeq(77));
    // The applied entry has left the list, so the refused one is now entry 0. It is still marked
    // as kept, and -1 means that the screen has not left.
    ASSERT_EQ(1, result->GetRewardEntryCount());
    EXPECT_EQ(1, result->GetRewardEntry(0)->choice);
    EXPECT_EQ(-1, result->GetLeftTo());
}

// Whether the refusal brings a bag along, and the capacity and item count expected afterwards.
struct RefusalCase {
    const char* name;
    bool withBag;
    int capacityAfter;
    int itemsAfter;
};

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

class ItemSettleRefusalTest : public ResultItemsTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ItemSettleRefusalTest, RefusalResetsChoicesAndRebuildsOnlyFromAGivenBag)
{
    const RefusalCase& c = GetParam();
    SceneResult* result = OpenWithRewards(2, 10, 3, true);
    TapEntry(result, 0);
    XmlReply reply = XmlReply().Int("bySuccess", 0).Text("szMessage", "serv_msg_099");
    if (c.withBag) {
        const XmlReply::Fields item = {{"nItemDBSeq", "900"}, {"byItemType", "0"},     {"shItemIndex", "0"},
                                       {"byItemGrade", "1"},  {"byUpgradeCount", "0"}, {"shUpgradeValue", "0"},
                                       {"byOpt_1", "0"},      {"byOpt_2", "0"},        {"shOpt_Value_1", "0"},
                                       {"shOpt_Value_2", "0"}};
        // The given bag has 20 places and a single item, unlike the player's 10 and 3, so a
        // rebuild cannot be confused with the old state.
        reply.Int("shSlotCount", 20).Rows("ItemData", "data", {item});
    }
    m_fake.Server().QueueReply("game_result_item", reply);
    result->GetNextButton()->ForceClick();
    ASSERT_TRUE(m_world.RunUntil([] { return PopupOfType(kPopupMessageBox).has_value(); }, 100));
    EXPECT_EQ(c.capacityAfter, User()->GetInventory(0)->capacity);
    EXPECT_EQ(c.itemsAfter, User()->GetItemCount());
    // The kept entry had taken a place. Without a bag the count is back at 10 - 3 = 7 rather than
    // 6, which shows that the choice was undone.
    EXPECT_EQ(c.capacityAfter - c.itemsAfter, result->GetFreeSlots());
    EXPECT_EQ(0, Kept(result));
    EXPECT_EQ(2, result->GetRewardEntryCount());
}

INSTANTIATE_TEST_SUITE_P(ItemSettle, ItemSettleRefusalTest,
                         ::testing::Values(RefusalCase{"without the bag the inventory stays", false, 10, 3},
                                           RefusalCase{"with the bag it is rebuilt", true, 20, 1}));

TEST_F(ResultItemsTest, ItemSettleOnTheDeviceSellsAndKeeps)
{
    SceneResult* result = OpenWithRewards(2, 10, 0);
    // Read after the screen has opened, so the sale is the only thing left to change the balance.
    const int blue = User()->GetPlayerValues()->blue;
    const int sold = User()->FindIncomingItem(1)->baseValue;
    const ItemProperty* property = ItemPropertyManager::GetInstance()->FindItemProperty(0, 0);
    ASSERT_NE(nullptr, property);
    // The cast drops the fraction: a base value of 5 would sell for 7 at this grade.
    EXPECT_EQ(static_cast<int>(property->baseValue * 1.5), sold) << "a grade-2 item";
    const int32_t nextSeq = User()->GetNextItemSeq();
    // Entry 0 is kept and entry 1 stays unkept, so it is sold for its baseValue when the screen is
    // left.
    TapEntry(result, 0);
    result->GetNextButton()->ForceClick();
    ASSERT_TRUE(RunToScene(kLobbyScene));
    EXPECT_EQ(blue + sold, User()->GetPlayerValues()->blue);
    EXPECT_EQ(1, User()->GetItemCount());
    EXPECT_NE(nullptr, User()->FindItemBySeq(nextSeq));
    // Only the kept item uses up a number; the sold one takes none.
    EXPECT_EQ(nextSeq + 1, User()->GetNextItemSeq());
}

// Which request meets the ended log-in, which button is pressed, and how many battle results then
// wait for upload. If the stage result was refused, one waits; if only the item choices were, the
// stage result had already arrived and none does.
struct LoginEndedCase {
    const char* name;
    // The script the server answers with the refusal of an ended log-in.
    const char* refused;
    bool retry;
    int pendingResults;
};

void PrintTo(const LoginEndedCase& c, std::ostream* out)
{
    *out << c.name;
}

class ResultLoginEndedTest : public ResultItemsTest, public ::testing::WithParamInterface<LoginEndedCase> {};

// Once the server answers that it no longer knows the log-in, the rest of the result is
// settled on the device, nothing more is sent, and the screen's way on, next or retry,
// leads to the start-up scene, which logs in again; the progress waits there for its upload.
TEST_P(ResultLoginEndedTest, TheResultIsSettledOnTheDeviceAndTheScreenLeavesToLogInAgain)
{
    const LoginEndedCase& c = GetParam();
    // Queued before opening, because the stage result is sent while the screen opens. A reply for
    // the item choices stays in the queue until those are sent.
    m_fake.Server().QueueReply(c.refused, XmlReply().Int("bySuccess", 0).Text("szMessage", LoginEnded::kMessage));
    SceneResult* result = OpenWithRewards(2, 10, 0, true);
    EXPECT_EQ(c.pendingResults == 1, result->IsSettledLocally());
    TapEntry(result, 0);
    (c.retry ? result->GetRetryButton() : result->GetNextButton())->ForceClick();
    // Stops as soon as a destination is set, while the scene still exists and can be asked for it.
    ASSERT_TRUE(m_world.RunUntil([result] { return result->GetLeftTo() != -1; }, 600));
    EXPECT_EQ(SceneResult::kStartupScene, result->GetLeftTo());
    EXPECT_EQ(1, User()->GetItemCount()) << "the kept entry";
    EXPECT_EQ(c.pendingResults, User()->GetPendingBattleResultCount());
    const std::vector<std::string> scripts = Scripts();
    // The std::string makes this a comparison of text; two char pointers would be compared by
    // address. The item choices are sent once when they are what gets refused, and not at all when
    // the stage result was refused before.
    EXPECT_EQ(c.refused == std::string("game_result_item") ? 1 : 0,
              std::count(scripts.begin(), scripts.end(), "game_result_item"));
}

INSTANTIATE_TEST_SUITE_P(LoginEnded, ResultLoginEndedTest,
                         ::testing::Values(LoginEndedCase{"the stage result, then next", "game_result_info", false, 1},
                                           LoginEndedCase{"the stage result, then retry", "game_result_info", true, 1},
                                           LoginEndedCase{"the item choices", "game_result_item", false, 0}));

} // namespace
