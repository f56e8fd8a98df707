/*
 * Sells items from the inventory page, one at a time through the item popup or several through the
 * automatic sale proposal, and checks the blue balance, the bag, the popups and the requests sent.
 * A test sets the tutorial state and the owned items, opens the page, queues the fake server's
 * reply and only then presses the button. It then runs frames until the item or the pending sale
 * list is gone, which shows that the reply was handled. The last cases cover sales and a bag
 * opening that are completed on the device instead of by the server.
 */
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/Scroll.h"
#include "game/items/ItemSellList.h"
#include "game/items/popups/PopupAutoSell.h"
#include "game/items/popups/PopupItemSellResult.h"
#include "tests/game/items/InventoryFlowTest.h"
#include "tests/support/player/SaveDataExpectation.h"

#include <algorithm>

namespace sellingtest {

using namespace inventoryflow;

// The script names under which replies are queued and sent requests are looked up.
constexpr const char* kSellScript = "item_shop_contents_sell";
constexpr const char* kAutoSellScript = "item_shop_contents_sellauto";

class Selling : public InventoryFlowTest {
  protected:
    // The proposal popup for these numbers, every row ticked, and its sell button pressed.
    void SellAutomatically(const std::vector<int32_t>& seqs)
    {
        // The proposal is handed to the page directly, so the test decides which items are
        // offered. A failed ASSERT in this helper leaves only the helper, and the calling test
        // goes on.
        ItemSellList proposal;
        proposal.seqs = seqs;
        page->ShowAutoSellProposal(proposal);
        Frame();
        ASSERT_NE(-1, page->GetSalePopup());
        ASSERT_TRUE(PopupInspector::ClickButton(page->GetSalePopup(), 11));
        Frame();
    }
    // The sequence numbers travel as one text joined by dots, such as "12.15.". Without a value
    // for userBlue the reply has no nUserBlue field at all, which is different from sending 0.
    static XmlReply AutoSold(const std::string& seqs, int total, std::optional<int> userBlue)
    {
        XmlReply reply = XmlReply().Int("bySuccess", 1).Int("nPriceSell", total).Text("nItemDBSeq", seqs);
        if (userBlue)
            reply.Int("nUserBlue", *userBlue);
        return reply;
    }
    // The page keeps one sale popup handle, which stands first for the proposal and later for the
    // result or a message box. The lookup therefore names the type it expects, and callers check
    // for null.
    PopupItemSellResult* SaleResult() const
    {
        return Popups()->FindPopupAs<PopupItemSellResult>(page->GetSalePopup(), kPopupItemSellResult);
    }
    // Empty when no toast is open, so a comparison with an expected text fails instead of reading
    // a missing popup.
    static std::optional<std::string> NewestToast()
    {
        const std::optional<PopupListing> toast = NewestOfType(kPopupAutoText);
        return toast ? std::optional<std::string>(toast->text) : std::nullopt;
    }
};

// The two refusals differ in what they leave behind: before the tutorial allows sales the item
// popup stays open, while a worn item closes it.
TEST_F(Selling, TheSaleButtonWaitsForTheTutorialAndRefusesAWornItem)
{
    UseSaleTutorial(false);
    Own(1, 11, 100);
    Own(2, 12, 100, kHeroTab);
    Open();
    PressItemButton(11, 21);
    EXPECT_EQ(Text("sell_3lv"), NewestToast());
    EXPECT_NE(-1, page->GetItemPopup()) << "the item popup stays open";
    // The first refusal left its popup open, so it is cleared before the page is opened again with
    // the other tutorial state.
    Popups()->CloseAll();
    Close();

    UseSaleTutorial(true);
    Open();
    PressItemButton(12, 21);
    EXPECT_EQ(Text("item_sell_equip_failed"), NewestToast());
    EXPECT_EQ(-1, page->GetItemPopup());
    // Gives a request that should not exist a few frames in which to show up.
    Frames(5);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_NE(nullptr, Player()->FindItemBySeq(12));
}

// The server's new total is taken as a credit when it agrees with it, else as the total; a
// reply without it leaves blue alone.
TEST_F(Selling, ASaleReplyCreditsOrSetsBlueAndKeepsThePagesPlace)
{
    UseSaleTutorial(true);
    struct Case {
        const char* name;
        std::optional<int> userBlue;
        int expected;
    };
    // Starting from 1000 with a sale of 150, a total of 1150 agrees with the credit. A total of
    // 5000 does not and is taken as it is. Without a total blue stays at 1000, although the reply
    // names the price.
    const Case cases[] = {
        {"agreeing total adds", 1150, 1150},
        {"other total replaces", 5000, 5000},
        {"no total keeps blue", std::nullopt, 1000},
    };
    for (const Case& c : cases) {
        Player()->ClearInventory();
        // Forty items need the larger bag, and they make the list long enough to be scrolled by
        // 60.
        Player()->GetInventory(0)->capacity = 55;
        for (int32_t seq = 1; seq <= 40; ++seq)
            Own(seq % 5, seq, 150);
        SetBalances(1000, 0);
        Open();
        // Scrolled away from the top before the sale, so a list that jumps back to its start would
        // be noticed.
        page->GetScroll()->SetOffset(0.0, 60.0);
        Frame();
        XmlReply reply = XmlReply().Int("bySuccess", 1).Int("nItemDBSeq", 3).Int("nPriceSell", 150);
        if (c.userBlue)
            reply.Int("nUserBlue", *c.userBlue);
        server.QueueReply(kSellScript, reply);
        PressItemButton(3, 21);
        ASSERT_TRUE(FramesUntil([] { return !Player()->FindItemBySeq(3); })) << c.name;
        EXPECT_EQ(c.expected, Blue()) << c.name;
        EXPECT_EQ(kInventory, page->GetTab()) << c.name;
        EXPECT_EQ(0, page->GetSelectedSubTab()) << c.name;
        EXPECT_DOUBLE_EQ(60.0, page->GetScroll()->GetOffset().y) << c.name << ": the list kept its place";
        EXPECT_TRUE(Heard(63)) << c.name;
        const std::optional<testsupport::FakeRequestRecord> sent = LastRequest(kSellScript);
        ASSERT_TRUE(sent);
        EXPECT_EQ("3", sent->params.at("nItemDBSeq"));
        Close();
    }
}

TEST_F(Selling, TheAutomaticSaleReplyListsWhatItSoldAndTheItemsGoOnConfirming)
{
    UseSaleTutorial(true);
    struct Case {
        const char* seqs;
        std::vector<int32_t> sold;
    };
    // The reply decides what was sold, not the request. A dot at the end adds no item, "12" sells
    // one of the two items asked for, and an empty text sells none.
    const Case cases[] = {{"12.15.", {12, 15}}, {"12", {12}}, {"", {}}};
    for (const Case& c : cases) {
        Player()->ClearInventory();
        Own(1, 12, 100);
        Own(2, 15, 250);
        SetBalances(1000, 0);
        Open();
        server.QueueReply(kAutoSellScript, AutoSold(c.seqs, 350, 1350));
        SellAutomatically({12, 15});
        // The page holds its automatic sale list until the reply has been handled, so the list
        // going away is the signal to wait for.
        ASSERT_TRUE(FramesUntil([this] { return !page->HasAutoSellList(); })) << c.seqs;
        const std::optional<testsupport::FakeRequestRecord> sent = LastRequest(kAutoSellScript);
        ASSERT_TRUE(sent);
        EXPECT_EQ("12.15", sent->params.at("nItemDBSeq")) << "one parameter";
        EXPECT_EQ(1350, Blue()) << c.seqs << ": blue is updated either way";
        // With nothing sold there is a toast in place of the result popup, so the checks on the
        // result are left out.
        if (c.sold.empty()) {
            EXPECT_EQ(Text("serv_msg_000"), NewestToast());
            Close();
            continue;
        }
        PopupItemSellResult* result = SaleResult();
        ASSERT_NE(nullptr, result) << c.seqs;
        EXPECT_EQ(c.sold, result->GetSoldItems());
        EXPECT_EQ(350, result->GetTotal());
        EXPECT_NE(nullptr, Player()->FindItemBySeq(12)) << "still in the bag until confirmed";
        ASSERT_TRUE(PopupInspector::ClickButton(page->GetSalePopup(), 11));
        Frame();
        EXPECT_EQ(-1, page->GetSalePopup());
        // An item is gone exactly when the reply named it: for "12", item 12 has left and item 15
        // is still there.
        for (int32_t seq : {12, 15}) {
            const bool sold = std::find(c.sold.begin(), c.sold.end(), seq) != c.sold.end();
            EXPECT_EQ(sold, Player()->FindItemBySeq(seq) == nullptr) << c.seqs << " " << seq;
        }
        Close();
    }
}

// Here bySuccess is 0 and szMessage carries a text key, which the message box shows as its
// translated text.
TEST_F(Selling, ARefusalShowsItsTextAndChangesNothing)
{
    UseSaleTutorial(true);
    Own(1, 21, 100);
    SetBalances(1000, 0);
    Open();
    server.QueueReply(kAutoSellScript, XmlReply().Int("bySuccess", 0).Text("szMessage", "serv_msg_104"));
    SellAutomatically({21});
    ASSERT_TRUE(FramesUntil([this] { return !page->HasAutoSellList(); }));
    // The sale handle now leads to the message box that took the place of the proposal.
    const std::optional<PopupListing> box = PopupInspector::Find(page->GetSalePopup());
    ASSERT_TRUE(box);
    EXPECT_EQ(1, box->type);
    EXPECT_EQ(Text("serv_msg_104"), box->text);
    EXPECT_EQ(1000, Blue());
    EXPECT_NE(nullptr, Player()->FindItemBySeq(21));
}

// No "server" document: the sale happens on the device and is saved for the next upload.
TEST_F(Selling, OnTheDeviceTheSalePaysTheSellPrices)
{
    UseSaleTutorial(true);
    Own(1, 31, 100);
    Own(2, 32, 250);
    Own(3, 33, 40);
    Own(4, 34, 70);
    SetBalances(1000, 0);
    Open();
    // Well-formed XML with a different root element, so the reply arrives and parses but holds no
    // "server" document.
    server.QueueRawReply(kSellScript, "<?xml version=\"1.0\"?><other/>");
    PressItemButton(34, 21);
    ASSERT_TRUE(FramesUntil([] { return !Player()->FindItemBySeq(34); }));
    EXPECT_EQ(1070, Blue());
    // The sale itself is on disk, before anything else writes the data file.
    SetBalances(0, 0);
    ASSERT_TRUE(Player()->LoadDataFile());
    EXPECT_EQ(1070, Blue());
    EXPECT_EQ(nullptr, Player()->FindItemBySeq(34));
    EXPECT_NE(nullptr, Player()->FindItemBySeq(31));

    server.QueueRawReply(kAutoSellScript, "<?xml version=\"1.0\"?><other/>");
    SellAutomatically({31, 32, 33});
    ASSERT_TRUE(FramesUntil([this] { return !page->HasAutoSellList(); }));
    // The 1070 left by the first sale plus 390 for these three items.
    EXPECT_EQ(1460, Blue()) << "100 + 250 + 40";
    for (int32_t seq : {31, 32, 33}) {
        EXPECT_EQ(nullptr, Player()->FindItemBySeq(seq)) << seq;
        EXPECT_FALSE(CardCentre(seq)) << seq << ": its card left the list with it";
    }
    PopupItemSellResult* result = SaleResult();
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(390, result->GetTotal());
    EXPECT_EQ(3, result->GetEntryCount()) << "the rows were made before the items left";
    // Reloads the saved state before counting, so the comparison below starts from what is on
    // disk. Unlike after a server reply, the items are already gone before the result is
    // confirmed.
    EXPECT_TRUE(Player()->LoadDataFile());
    const int32_t left = Player()->GetItemCount();
    ASSERT_TRUE(PopupInspector::ClickButton(page->GetSalePopup(), 11));
    Frame();
    EXPECT_EQ(left, Player()->GetItemCount()) << "confirming deletes nothing more";
}

TEST_F(Selling, UnTickingEveryRowSendsNothing)
{
    UseSaleTutorial(true);
    Own(1, 41, 100);
    Open();
    ItemSellList proposal;
    proposal.seqs = {41};
    page->ShowAutoSellProposal(proposal);
    Frame();
    auto* popup = Popups()->FindPopupAs<PopupAutoSell>(page->GetSalePopup(), kPopupAutoSell);
    ASSERT_NE(nullptr, popup);
    // Rows start ticked, so a single click takes the tick off the only one.
    popup->GetRow(0).tick->ForceClick();
    Frame();
    ASSERT_TRUE(PopupInspector::ClickButton(page->GetSalePopup(), 11));
    Frame();
    // An empty selection closes the proposal with a toast, without asking the server.
    EXPECT_EQ(Text("autosell_itemseq_0"), NewestToast());
    EXPECT_EQ(-1, page->GetSalePopup());
    Frames(5);
    EXPECT_TRUE(server.Requests().empty());
}

// A request held behind a save upload that fails is completed on the device.
TEST_F(Selling, AFailedSaveUploadCompletesTheHeldRequestOnTheDevice)
{
    UseSaleTutorial(true);
    // One pass for each kind of request that can be waiting when the upload fails.
    enum Held { kSale, kAutoSale, kBag };
    for (Held held : {kSale, kAutoSale, kBag}) {
        Player()->ClearInventory();
        Player()->GetInventory(0)->capacity = 10;
        Player()->GetInventoryOpenPrices()[0] = 100;
        Own(1, 51, 100);
        SetBalances(1000, 0);
        Open();
        // Saving leaves data to be uploaded, and that upload has to go ahead of the next request.
        Player()->SaveDataFile();
        ASSERT_TRUE(Player()->LoadDataFile());
        // Status 500 makes the upload fail, which is what sends the waiting request down the
        // device path.
        server.QueueReply("save_data", XmlReply(), Status(500));
        if (held == kSale) {
            PressItemButton(51, 21);
            ASSERT_TRUE(FramesUntil([] { return !Player()->FindItemBySeq(51); }));
            EXPECT_EQ(1100, Blue());
        } else if (held == kAutoSale) {
            SellAutomatically({51});
            ASSERT_TRUE(FramesUntil([] { return !Player()->FindItemBySeq(51); }));
            EXPECT_EQ(1100, Blue());
        } else {
            page->RequestOpenInventory();
            // The bag grows by 5 places, from 10 to 15, and the opening price of 100 set above
            // brings blue from 1000 to 900.
            ASSERT_TRUE(FramesUntil([] { return Capacity() == 15; }));
            EXPECT_EQ(900, Blue());
        }
        EXPECT_TRUE(SawRequest("save_data"));
        // The sale is settled locally, so its own script is not called even after the failed
        // upload.
        EXPECT_FALSE(SawRequest(kSellScript));
        Close();
    }
}

} // namespace sellingtest
