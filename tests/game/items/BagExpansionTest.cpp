/*
 * Checks the purchase of more bag places, from the tap on the expansion card through the slot-buy
 * popup to the new capacity and balances. The fixture writes prices, capacity and balances into
 * the shared player state before the page opens, then taps and buys. From there the paths split: a
 * short balance leads to the currency shop without a request, a good reply sets capacity and
 * balances, and a failed one makes the page charge and expand by itself.
 */
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/Scroll.h"
#include "game/popups/purchases/PopupSlotBuy.h"
#include "game/store/CurrencyShop.h"
#include "tests/game/items/InventoryFlowTest.h"

#include <algorithm>

namespace bagexpansiontest {

using namespace inventoryflow;

constexpr const char* kScript = "open_inventory";
// A price word holds the amount in its low bits and the currency at bit 24: kLeaf | 400 is 400
// leaf, a plain 200 is 200 blue.
constexpr int32_t kLeaf = 1 << 24;

class BagExpansion : public InventoryFlowTest {
  protected:
    // The card is the list's last: the list is scrolled to its end first.
    void TapExpansionCard()
    {
        const Scroll& scroll = *page->GetScroll();
        // Content shorter than the view would give a negative offset, so 0 is the least.
        page->GetScroll()->SetOffset(0.0, std::max(0.0, scroll.GetContentSize().y - scroll.GetViewSize().y));
        Frame();
        const std::optional<VtPoint> card = CardCentre(Item::kExpansionSeq);
        ASSERT_TRUE(card);
        Tap(*card);
        ASSERT_NE(-1, page->GetSlotBuyPopup()) << card->y;
    }
    void PressBuy()
    {
        TapExpansionCard();
        ASSERT_TRUE(PopupInspector::ClickButton(page->GetSlotBuyPopup(), PopupSlotBuy::kBuyButton));
        Frame();
    }
    // purchase counts the expansions already made: capacity 10 reads price 0, and 25 reads price
    // (25 - 10) / 5 = 3.
    static void SetPrice(int purchase, int32_t word) { Player()->GetInventoryOpenPrices()[purchase] = word; }
};

TEST_F(BagExpansion, TheSlotBuyPopupOffersTheNextPurchase)
{
    SetPrice(0, 200);
    SetPrice(3, kLeaf | 400);
    struct Case {
        int capacity;
        int tag;
        int currency;
        int price;
    };
    // The popup's tag is 4 plus the purchase number, so 4 and 7.
    for (const Case& c : {Case{10, 4, 0, 200}, Case{25, 7, 1, 400}}) {
        Player()->GetInventory(0)->capacity = c.capacity;
        Open();
        TapExpansionCard();
        const PopupBase* popup = Popups()->FindPopup(page->GetSlotBuyPopup());
        ASSERT_NE(nullptr, popup);
        EXPECT_EQ(c.tag, popup->GetTag()) << c.capacity;
        EXPECT_EQ(24, popup->GetParam());
        // Neither value is a real answer, so a popup that fills in nothing fails the checks.
        int currency = -1, price = -1;
        dynamic_cast<const PopupSlotBuy*>(popup)->GetPrice(&currency, &price);
        EXPECT_EQ(c.currency, currency) << c.capacity;
        EXPECT_EQ(c.price, price) << c.capacity;
        Popups()->CloseAll();
        Close();
    }
}

TEST_F(BagExpansion, ShortCurrencyOpensTheBoxWhoseOkLeadsToTheCurrencyShop)
{
    Player()->GetInventory(0)->capacity = 10;
    SetPrice(0, kLeaf | 400);
    // One leaf short of the price. The 1000 blue do not help, since the price word names leaf.
    SetBalances(1000, 399);
    Open();
    PressBuy();
    const std::optional<PopupListing> box = PopupInspector::Find(page->GetCurrencyPopup());
    ASSERT_TRUE(box);
    EXPECT_EQ(Text("buy_not_leaf"), box->text);
    EXPECT_EQ(1, CurrencyShop::GetTab());
    ASSERT_TRUE(PopupInspector::ClickButton(page->GetCurrencyPopup(), 11));
    Frame();
    EXPECT_EQ(-1, page->GetCurrencyPopup());
    EXPECT_EQ(22, MoneyManager::GetInstance()->GetLobbyStartLayer());
    EXPECT_TRUE(server.Requests().empty());
}

// The reply's capacity is taken when it is one the bag can have; the list then shows its end.
TEST_F(BagExpansion, TheReplySetsTheCapacityAndTheBalances)
{
    struct Case {
        int count;
        int expected;
    };
    // 20 is taken; 1000 is too large and 12 is no whole step of five, so both leave 10. The
    // reply's balances are taken all the same, which is why the wait below is on blue and not on
    // the capacity.
    for (const Case& c : {Case{20, 20}, Case{1000, 10}, Case{12, 10}}) {
        Player()->ClearInventory();
        Player()->GetInventory(0)->capacity = 10;
        for (int32_t seq = 1; seq <= 10; ++seq)
            Own(seq % 5, seq);
        SetPrice(0, 200);
        SetBalances(1000, 50);
        Open();
        server.QueueReply(kScript,
                          XmlReply().Int("bySuccess", 1).Int("nCount", c.count).Int("nBlue", 800).Int("nLeaf", 50));
        PressBuy();
        ASSERT_TRUE(FramesUntil([] { return Blue() == 800; })) << c.count;
        const std::optional<testsupport::FakeRequestRecord> sent = LastRequest(kScript);
        ASSERT_TRUE(sent);
        EXPECT_EQ("10", sent->params.at("nIsInventoryOpen"));
        EXPECT_EQ(c.expected, Capacity()) << c.count;
        const Scroll& scroll = *page->GetScroll();
        EXPECT_DOUBLE_EQ(std::max(0.0, scroll.GetContentSize().y - scroll.GetViewSize().y), scroll.GetOffset().y);
        EXPECT_TRUE(Heard(63));
        Close();
    }
}

TEST_F(BagExpansion, AReplyWithoutBalancesKeepsThem)
{
    Player()->GetInventory(0)->capacity = 10;
    SetPrice(0, 200);
    SetBalances(1000, 50);
    Open();
    // After a good reply the page does not take the 200 off by itself: without nBlue and nLeaf the
    // balances stay as they were.
    server.QueueReply(kScript, XmlReply().Int("bySuccess", 1).Int("nCount", 15));
    PressBuy();
    ASSERT_TRUE(FramesUntil([] { return Capacity() == 15; }));
    EXPECT_EQ(1000, Blue());
    EXPECT_EQ(50, Leaf());
}

// The table's price, never below 0, and five more places.
TEST_F(BagExpansion, OnTheDeviceTheTablePriceIsCharged)
{
    struct Case {
        int32_t word;
        int blue, leaf;
        int blueAfter, leafAfter;
    };
    const Case cases[] = {
        {200, 1000, 50, 800, 50},
        {kLeaf | 400, 1000, 450, 1000, 50},
        {kLeaf | 400, 1000, 500, 1000, 100},
    };
    for (const Case& c : cases) {
        Player()->GetInventory(0)->capacity = 10;
        SetPrice(0, c.word);
        SetBalances(c.blue, c.leaf);
        Open();
        // The failed reply sends the page down its local path, where it takes the price itself:
        // 1000 - 200 = 800 blue, or 450 - 400 = 50 leaf.
        server.QueueReply(kScript, XmlReply(), Status(500));
        PressBuy();
        ASSERT_TRUE(FramesUntil([] { return Capacity() == 15; })) << c.word;
        EXPECT_EQ(c.blueAfter, Blue()) << c.word;
        EXPECT_EQ(c.leafAfter, Leaf()) << c.word;
        EXPECT_TRUE(Player()->LoadDataFile()) << "saved for the next upload";
        // Removed so that the next case cannot pass on the file saved by this one.
        Player()->DeleteDataFile();
        Close();
    }
    // A balance that fell below the price meanwhile stops at 0.
    Player()->GetInventory(0)->capacity = 10;
    SetPrice(0, 200);
    SetBalances(50, 0);
    Open();
    // Called directly, because the buy button checks the balance first. 50 - 200 stops at 0, and
    // the five places are still added.
    page->OpenInventoryLocally();
    EXPECT_EQ(0, Blue());
    EXPECT_EQ(15, Capacity());
}

} // namespace bagexpansiontest
