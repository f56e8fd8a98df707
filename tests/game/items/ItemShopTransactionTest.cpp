/*
 * Plays purchases, option re-rolls and bag expansions through the shop page against a loopback
 * server, from the button press to the changed player data. The fixture lays out balances, item
 * properties and shop entries; a test that expects an answer queues it before pressing the button
 * that sends the request. Frames are then run until a popup handle or a balance changes, and
 * popups, items and recorded requests are compared. Player, popups and currency state are reached
 * through global accessors, so tests that loop over cases reset what the previous case changed.
 */
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/InventoryRecord.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupBase.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/items/EquipmentTabButton.h"
#include "game/items/Item.h"
#include "game/items/popups/PopupItemUpgradeRoulette.h"
#include "game/items/shop/EquipmentShop.h"
#include "game/store/CurrencyShop.h"
#include "port/core/Settings.h"
#include "tests/support/app/ScreenHostScene.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/recorders/SoundStateReader.h"
#include "tests/support/app/standins/ScriptedRand.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/player/SaveDataExpectation.h"
#include "tests/support/sounds/ItemSoundList.h"
#include "tests/support/tables/ItemShopContentsFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace itemshoptransactiontest {

using testsupport::FakeReplyOptions;
using testsupport::ItemShopContentsFile;
using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::ScreenHostScene;
using testsupport::XmlReply;

constexpr int kHero = EquimentInterface::kHeroTab;
// Serves both as the tab to open and as the bit in the army item's group mask, 1 << 3 = 8.
constexpr int kArmyUnit = 3;
// Hero entry: blue 100 at 30 % (70), leaf 400, re-rolls 20 blue and 30 leaf.
constexpr int kHeroEntry = 11;
constexpr int kHeroIndex = 1;
constexpr int kHeroBlueCharged = 70;
constexpr int kHeroLeafCharged = 400;
constexpr int kRerollBlue = 20;
// Army entry: no army blue price, 50 leaf.
constexpr int kArmyEntry = 51;
constexpr int kArmyLeafCharged = 50;
// Hero entry whose item has one fixed option value.
constexpr int kFixedEntry = 12;
constexpr int kFixedIndex = 2;
// The item number in the server's replies. It lies apart from 301, the number made on the device,
// and from those Own gives out from 1000, so a number tells where an item came from.
constexpr int kNewSeq = 500;
constexpr const char* kUserId = "p5150";

// Registers the option ranges of one item. The first range is the caller's; ranges 3 and 4 stay at
// 30..40 and 50..60, so a second option of type 4 has to come out between 50 and 60.
void AddProperty(int kind, int16_t index, int32_t mask, int16_t option1Minimum, int16_t option1Maximum)
{
    ItemProperty property;
    property.kind = kind;
    property.index = index;
    property.groupMask = mask;
    property.optionRange1Minimum = option1Minimum;
    property.optionRange1Maximum = option1Maximum;
    property.optionRange3Minimum = 30;
    property.optionRange3Maximum = 40;
    property.optionRange4Minimum = 50;
    property.optionRange4Maximum = 60;
    ItemPropertyManager::GetInstance()->AddItemProperty(&property);
}

// Adds count items, spread over kinds 0 to 4 and numbered from 1000. With a count of 45 the last
// one is kind 4, number 1044.
void Own(int count)
{
    for (int n = 0; n < count; ++n) {
        testsupport::OwnedItemSpec owned;
        owned.kind = n % 5;
        owned.seq = 1000 + n;
        testsupport::PlayerStateBuilder().OwnedItem(owned);
    }
}

// An option type of 0 means no option, and its value is then 0 too. Otherwise the values are a
// fixed 12 and 34, which a test can tell from the 11 or 16 rolled on the device. The blue and leaf
// arguments are the balances after the purchase, not amounts to subtract.
XmlReply Success(int kind, int index, int grade, int optionType1, int optionType2, int blue, int leaf)
{
    return XmlReply()
        .Int("bySuccess", 1)
        .Text("szMessage", "")
        .Int("nItemDBSeq", kNewSeq)
        .Int("byItemType", kind)
        .Int("shItemIndex", index)
        .Int("byItemGrade", grade)
        .Int("byOptionType1", optionType1)
        .Int("byOptionType2", optionType2)
        .Int("shOptionValue1", optionType1 ? 12 : 0)
        .Int("shOptionValue2", optionType2 ? 34 : 0)
        .Int("nMyBlue", blue)
        .Int("nMyLeaf", leaf);
}

// szMessage carries a text key, not the wording, so the tests compare the box with Text of that
// key.
XmlReply Refusal()
{
    return XmlReply().Int("bySuccess", 0).Text("szMessage", "serv_msg_104");
}

// bySuccess is 1 here, so it is the wrong root element alone that makes the reply unusable.
std::string NoServerRoot()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><client><bySuccess>1</bySuccess></client>";
}

// Looks the sound up by the file name the sound list gives it, and is true while at least one copy
// is playing.
bool Heard(int sound)
{
    return testsupport::SoundStateReader::PlayingCount(testsupport::ItemSoundList::FileName(sound).c_str()) > 0;
}

// The shop page hosted as its lobby screen hosts it, with the loopback game server listed.
class ItemShopTx : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_scene = ScreenHostScene::Install();
        ASSERT_NE(nullptr, m_scene);
        // The list is written before the group is loaded, so that Heard can later find a sound by
        // its file name.
        ASSERT_TRUE(testsupport::ItemSoundList::Write(env.Bundle()));
        SoundManager::GetInstance()->LoadSoundGroup("ALL_SOUND");
        port::Settings::Set("http_header_timeout", "1");
        ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
        testsupport::SetOwnSocialUser(kUserId, -1);
        Player()->SetUserSeq(5150);
        Player()->GetPlayerValues()->level = 20;
        Player()->GetInventory(0)->capacity = 10;
        Player()->SetBlue(1000);
        Player()->SetLeaf(1000);
        // The last number known from the server. An item made on the device takes the next one,
        // 301.
        Player()->SetLastItemDbSeq(300);
        AddProperty(0, kHeroIndex, 0, 10, 20);
        AddProperty(0, kFixedIndex, 0, 15, 15);
        // The army item's mask holds the bit of the unit whose tab is opened; the hero items above
        // have no bit set.
        AddProperty(5, 1, 1 << kArmyUnit, 0, 0);
        testsupport::ItemShopFileRow hero = ItemShopContentsFile::Row(kHeroEntry, 0, kHeroIndex);
        hero.bluePrice = 100;
        hero.firstDiscount = 30;
        hero.leafPrice = 400;
        hero.secondDiscount = 0;
        hero.rerollBluePrice = kRerollBlue;
        hero.rerollLeafPrice = 30;
        // Copied once the prices of hero are filled in, so the fixed entry also costs 70 blue and
        // differs only in its shop number and item.
        testsupport::ItemShopFileRow fixed = hero;
        fixed.shopSequenceNumber = kFixedEntry;
        fixed.itemIndex = kFixedIndex;
        testsupport::ItemShopFileRow army = ItemShopContentsFile::Row(kArmyEntry, 5, 1);
        army.armyBluePrice = 0;
        army.armyLeafPrice = kArmyLeafCharged;
        army.firstDiscount = 0;
        std::string error;
        // The contents have to be on disk before Open builds a page from them.
        ASSERT_TRUE(ItemShopContentsFile().Add(hero).Add(fixed).Add(army).WriteInto(env.SaveFolder(), &error)) << error;
    }
    void TearDown() override
    {
        // Unhosted first, because the scene must not keep a page that the next line destroys. The
        // cast selects the overload for pages.
        m_scene->Host(static_cast<EquimentInterface*>(nullptr));
        page.reset();
        ScreenHostScene::Uninstall();
    }

    // Replaces any earlier page and runs one frame, so the page has been updated once before Pick
    // reads card positions from it.
    void Open(int tab)
    {
        page = std::make_unique<EquipmentShop>();
        page->Init(tab, false);
        m_scene->Host(page.get());
        Frame();
    }
    void Frame() { env.Frame(*m_scene); }
    // Runs frames while it waits, because the page handles a reply only as frames pass. Tests
    // assert the result, which turns a reply that does not come into a failure.
    bool FramesUntil(const std::function<bool()>& done)
    {
        return testsupport::ReplyPump::Until(done, [this] { Frame(); });
    }
    // Taps the card of the entry in the all-kinds sub-tab: the purchase popup opens.
    void Pick(int entry)
    {
        // Cards are matched by shop number, so the tests do not depend on the order of the grid. A
        // card without shop contents is passed over.
        const EquipmentTabButton* subTab = page->GetSubTab(0);
        for (int n = 0; n < subTab->GetCardCount(); ++n) {
            const Item* card = subTab->GetCard(n);
            if (!card->GetShopContents() || card->GetShopContents()->shopSequenceNumber != entry)
                continue;
            const VtRect rect = card->GetRect();
            const VtRect view = page->GetGridView();
            env.Tap(*m_scene, VtPoint::Make(view.x + page->GetGridMargin() + rect.x + rect.width / 2,
                                            view.y + page->GetScrollPosition().y + rect.y + rect.height / 2));
            // A fatal failure here ends this helper alone; the test that called it runs on.
            ASSERT_NE(-1, page->GetPurchasePopup());
            return;
        }
        FAIL() << "no card for entry " << entry;
    }
    // The press is followed by a frame in which the page reacts to it, so checks placed right
    // after Click already see a popup closed or the next one open.
    void Click(PopupHandle popup, int button)
    {
        ASSERT_TRUE(PopupInspector::ClickButton(popup, button)) << "button " << button;
        Frame();
    }
    // Opens the tab, picks the entry and presses the buy button.
    void Buy(int tab, int entry, int button)
    {
        Open(tab);
        Pick(entry);
        // The handle is read only now because Pick is what opens the popup.
        Click(page->GetPurchasePopup(), button);
    }
    // The re-roll popup once the wheel, if any, has stopped.
    std::optional<PopupListing> RerollPopupAfterTheWheel()
    {
        // Holds at once when no wheel was started, as for an item without options. The result is
        // empty if the popup is not listed.
        EXPECT_TRUE(FramesUntil([this] { return !page->IsRouletteShowing(); }));
        return PopupInspector::Find(page->GetOptionPopup());
    }
    // Buys the hero entry at grade 1 and waits for its item to show: a grade-2 item 500.
    void BuyGradeTwoItem()
    {
        // The reply says grade 1 but carries one option, and the tests expect a grade-2 item: the
        // grade follows the options. The balance of 930 is 1000 less the 70 charged.
        server.QueueReply("item_shop_contents_buy", Success(0, kHeroIndex, 1, 2, 0, 930, 1000));
        Buy(kHero, kHeroEntry, 117);
        ASSERT_TRUE(FramesUntil([this] { return page->GetOptionPopup() != -1; }));
        ASSERT_TRUE(RerollPopupAfterTheWheel());
    }
    // Counts matching items of kinds 0 to 6 in the bag and adds one if the number is also among
    // the incoming items, so a duplicate in either place gives 2.
    int Count(int seq) const
    {
        int count = 0;
        for (int kind = 0; kind < 7; ++kind) {
            for (int n = 0; n < Player()->GetItemCountOfKind(kind); ++n)
                count += Player()->GetItem(kind, n)->databaseSequenceNumber == seq ? 1 : 0;
        }
        return count + (Player()->FindIncomingItemBySeq(seq) ? 1 : 0);
    }

    // Declared first and so destroyed last, after the server and any page that is left.
    testsupport::LobbyTestEnvironment env{testsupport::LobbyTestEnvironment::Pixels::Unread};
    testsupport::FakeServer server;
    std::unique_ptr<EquipmentShop> page;

  private:
    ScreenHostScene* m_scene = nullptr;
};

// Both paths check the bag before anything is sent. The bag starts at 10 places and grows by 5, so
// 45 places mean seven expansions and 55 mean nine; after the ninth there is no offer, and a
// message appears instead.
TEST_F(ItemShopTx, AFullBagOffersAnExpansionOnBothPathsUntilTheLastOneIsBought)
{
    struct Case {
        const char* name;
        int capacity;
        int tab;
        int entry;
        int button;
        // The purchase popup stays under the expansion offer on the hero path.
        bool purchaseStays;
        // 0 marks a case that expects the expansion offer. Any other value is the param expected
        // on the message box, which differs between the hero and the army path.
        int messageParam;
    } cases[] = {
        {"hero, 7 expansions", 45, kHero, kHeroEntry, 117, true, 0},
        {"army, 7 expansions", 45, kArmyUnit, kArmyEntry, 19, false, 0},
        {"hero, 9 expansions", 55, kHero, kHeroEntry, 117, false, 20},
        {"army, 9 expansions", 55, kArmyUnit, kArmyEntry, 19, false, 24},
    };
    for (const Case& c : cases) {
        Player()->ClearInventory();
        Player()->GetInventory(0)->capacity = c.capacity;
        // Exactly as many items as places, so that one more does not fit.
        Own(c.capacity);
        Buy(c.tab, c.entry, c.button);
        EXPECT_EQ(c.purchaseStays, page->GetPurchasePopup() != -1) << c.name;
        if (c.messageParam == 0) {
            const PopupHandle offer = page->GetBagExpansionPopup();
            ASSERT_NE(-1, offer) << c.name;
            const std::optional<PopupListing> listing = PopupInspector::Find(offer);
            EXPECT_EQ(kPopupSlotBuy, listing->type) << c.name;
            EXPECT_EQ(24, listing->param) << c.name;
            EXPECT_EQ(11, Popups()->FindPopup(offer)->GetTag()) << c.name << ": expansions bought + 4";
            EXPECT_EQ((std::vector<int>{19, 104}), listing->ButtonIds()) << c.name;
        } else {
            EXPECT_EQ(-1, page->GetBagExpansionPopup()) << c.name;
            const std::optional<PopupListing> message = PopupInspector::Find(page->GetMessagePopup());
            ASSERT_TRUE(message) << c.name;
            EXPECT_EQ(Text("shop_bag_full"), message->text) << c.name;
            EXPECT_EQ(c.messageParam, message->param) << c.name;
            EXPECT_EQ(std::vector<int>{11}, message->ButtonIds()) << c.name;
        }
        EXPECT_TRUE(server.Requests().empty()) << c.name;
        // Popups belong to the shared manager, so they are closed here rather than left open for
        // the next case.
        Popups()->CloseAll();
        page.reset();
    }
}

// The discounted price decides: 69 blue are too few for 100 less 30 %, and 399 leaf are too few
// for 400. The page closes the purchase popup and has already selected the currency shop's tab
// when the box appears; the button then opens that shop.
TEST_F(ItemShopTx, ShortCurrencyOpensTheNotEnoughBoxWhoseOkOpensTheCurrencyShop)
{
    struct Case {
        const char* name;
        int button;
        int blue;
        int leaf;
        const char* text;
        // The currency shop tab expected to be selected: 2 for blue, 1 for leaf.
        int tab;
    } cases[] = {
        {"blue one short of the discounted 70", 117, kHeroBlueCharged - 1, 1000, "buy_not_blue", 2},
        {"leaf one short", 118, 1000, kHeroLeafCharged - 1, "buy_not_leaf", 1},
    };
    for (const Case& c : cases) {
        Player()->SetBlue(c.blue);
        Player()->SetLeaf(c.leaf);
        // Tab and start layer are cleared so that the values read below cannot be left over from
        // an earlier case.
        CurrencyShop::SetTab(0);
        MoneyManager::GetInstance()->SetLobbyStartLayer(0);
        Buy(kHero, kHeroEntry, c.button);
        EXPECT_EQ(-1, page->GetPurchasePopup()) << c.name;
        const std::optional<PopupListing> box = PopupInspector::Find(page->GetShortBox());
        ASSERT_TRUE(box) << c.name;
        EXPECT_EQ(Text(c.text), box->text) << c.name;
        EXPECT_EQ(20, box->param) << c.name;
        EXPECT_EQ((std::vector<int>{11, 104}), box->ButtonIds()) << c.name;
        EXPECT_EQ(c.tab, CurrencyShop::GetTab()) << c.name;

        Click(page->GetShortBox(), 11);
        EXPECT_EQ(-1, page->GetShortBox()) << c.name;
        EXPECT_EQ(22, MoneyManager::GetInstance()->GetLobbyStartLayer()) << c.name;
        EXPECT_TRUE(MoneyManager::GetInstance()->TakeShopRequest()) << c.name << ": the currency shop was opened";
        EXPECT_TRUE(server.Requests().empty()) << c.name;
        Popups()->CloseAll();
        page.reset();
    }
}

TEST_F(ItemShopTx, ASuccessMakesTheItemOfItsOptionsAndShowsItAfterTheWheel)
{
    // Exactly the price, which is enough: the other side of the limit that 399 leaf fails.
    Player()->SetLeaf(kHeroLeafCharged);
    // Subtracting the price would leave 1000 blue and 0 leaf. Finding 777 and 55 later therefore
    // shows that the reply's balances are stored as they stand.
    server.QueueReply("item_shop_contents_buy", Success(0, kHeroIndex, 2, 2, 0, 777, 55));
    Buy(kHero, kHeroEntry, 118);
    EXPECT_EQ(-1, page->GetPurchasePopup());
    EXPECT_NE(-1, page->GetNetworkIndicator());
    ASSERT_TRUE(FramesUntil([this] { return page->GetOptionPopup() != -1; }));

    testsupport::FakeRequestRecord request;
    ASSERT_TRUE(server.WaitFor("item_shop_contents_buy", testsupport::kWaitLimitSeconds, &request));
    EXPECT_EQ("5150", request.params["seq"]);
    // nItemSeq names the shop entry, not the item that the server will make.
    EXPECT_EQ("11", request.params["nItemSeq"]);
    // Button 118 pays in leaf and asks for grade 2; the blue button and the army purchase ask for
    // grade 1.
    EXPECT_EQ("2", request.params["byItemGrade"]);

    // The indicator shown since the press is gone once the reply has been handled.
    EXPECT_EQ(-1, page->GetNetworkIndicator());
    const PopupItemUpgradeRoulette* wheel = page->GetRoulette();
    ASSERT_NE(nullptr, wheel);
    EXPECT_EQ(4, wheel->GetMode());
    // The stop code follows the number of options; an item with two gives 5 in the test of
    // purchases completed on the device.
    EXPECT_EQ(4, wheel->GetResult()) << "one option: stop code 4";
    EXPECT_FALSE(PopupInspector::Find(page->GetOptionPopup())->visible) << "hidden while the wheel turns";
    const ItemData* item = Player()->FindItemBySeq(kNewSeq);
    ASSERT_NE(nullptr, item) << "placed in the bag";
    EXPECT_EQ(2, item->grade);
    EXPECT_EQ(2, item->option1Type);
    EXPECT_EQ(kNewSeq + 1, Player()->GetLastItemDbSeq() + 1) << "the next item number";
    EXPECT_EQ(777, Player()->GetPlayerValues()->blue);
    EXPECT_EQ(55, Player()->GetPlayerValues()->leaf);
    EXPECT_EQ(kNewSeq, page->GetLastNewItemSeq());
    EXPECT_EQ(2, page->GetPurchaseGrade());
    EXPECT_TRUE(Heard(63));

    // The popup's handle exists from the moment the reply is handled, so a valid handle does not
    // mean the popup can be seen. It becomes visible when the wheel stops.
    const std::optional<PopupListing> reroll = RerollPopupAfterTheWheel();
    ASSERT_TRUE(reroll);
    EXPECT_TRUE(reroll->visible);
    EXPECT_EQ(kPopupItemOptionReload, reroll->type);
    EXPECT_EQ(kNewSeq, Popups()->GetItemSeq(page->GetOptionPopup()));
}

// This army item comes without options: its grade stays 1, no wheel is created, and the popup is
// visible as soon as its handle exists. The price is 50 leaf, so the reply leaves 950.
TEST_F(ItemShopTx, AnArmyItemShowsItsRerollPopupAtOnce)
{
    server.QueueReply("item_shop_contents_buy", Success(5, 1, 1, 0, 0, 1000, 1000 - kArmyLeafCharged));
    Buy(kArmyUnit, kArmyEntry, 19);
    ASSERT_TRUE(FramesUntil([this] { return page->GetOptionPopup() != -1; }));
    testsupport::FakeRequestRecord request;
    ASSERT_TRUE(server.WaitFor("item_shop_contents_buy", testsupport::kWaitLimitSeconds, &request));
    EXPECT_EQ("1", request.params["byItemGrade"]);
    EXPECT_EQ(nullptr, page->GetRoulette());
    EXPECT_TRUE(PopupInspector::Find(page->GetOptionPopup())->visible);
    EXPECT_EQ(1, Player()->FindItemBySeq(kNewSeq)->grade);
}

// A refusal is a usable answer, so it must not set off the completion on the device. Nothing may
// arrive in the bag or among the incoming items, the balance stays at 1000 and the last number at
// 300.
TEST_F(ItemShopTx, ARefusalShowsTheServersTextAndChangesNothing)
{
    server.QueueReply("item_shop_contents_buy", Refusal());
    Buy(kHero, kHeroEntry, 117);
    ASSERT_TRUE(FramesUntil([this] { return page->GetMessagePopup() != -1; }));
    const std::optional<PopupListing> message = PopupInspector::Find(page->GetMessagePopup());
    EXPECT_EQ(Text("serv_msg_104"), message->text);
    EXPECT_EQ(std::vector<int>{11}, message->ButtonIds());
    EXPECT_EQ(0, Player()->GetItemCount());
    EXPECT_EQ(0, Player()->GetIncomingItemCount());
    EXPECT_EQ(1000, Player()->GetPlayerValues()->blue);
    EXPECT_EQ(300, Player()->GetLastItemDbSeq());
    EXPECT_EQ(-1, page->GetOptionPopup());
    EXPECT_EQ(nullptr, page->GetRoulette());
    EXPECT_EQ(-1, page->GetNetworkIndicator());
    Click(page->GetMessagePopup(), 11);
    EXPECT_EQ(-1, page->GetMessagePopup());
}

// The lobby screen releases the shop without a scene switch: the message box goes with it.
TEST_F(ItemShopTx, ReleaseClosesTheOpenMessageBox)
{
    server.QueueReply("item_shop_contents_buy", Refusal());
    Buy(kHero, kHeroEntry, 117);
    ASSERT_TRUE(FramesUntil([this] { return page->GetMessagePopup() != -1; }));
    // Kept aside because Release sets the page's own handle to -1, while the box still has to be
    // looked up.
    const PopupHandle box = page->GetMessagePopup();
    page->Release();
    EXPECT_EQ(-1, page->GetMessagePopup());
    EXPECT_FALSE(PopupInspector::Find(box)) << "an orphan box nothing can close";
}

// Without a usable reply the purchase completes on the device: the grade rolled from the
// game's random numbers, the options from the item's ranges, the price taken, the save written.
TEST_F(ItemShopTx, WithoutAUsableReplyThePurchaseCompletesOnTheDevice)
{
    // In the first three the purchase itself gets no usable answer; in the last it is the save
    // upload ahead of it that fails.
    enum Failure { kNoServerRoot, kHttp500, kConnectionClosed, kSaveUploadFailed };
    struct Case {
        const char* name;
        Failure failure;
    } cases[] = {
        {"no \"server\" root", kNoServerRoot},
        {"HTTP 500", kHttp500},
        {"connection closed", kConnectionClosed},
        {"save upload failed, purchase held", kSaveUploadFailed},
    };
    for (const Case& c : cases) {
        Player()->ClearInventory();
        Player()->ClearIncomingItems();
        // A save left by the previous case would put an upload ahead of the purchase, which only
        // the last case is meant to have.
        Player()->DeleteDataFile();
        Player()->SetBlue(1000);
        // Put back for every case, since completing the purchase uses up number 301.
        Player()->SetLastItemDbSeq(300);
        FakeReplyOptions failed;
        failed.status = 500;
        FakeReplyOptions cut;
        cut.resetAfterBytes = 4;
        switch (c.failure) {
        case kNoServerRoot:
            server.QueueRawReply("item_shop_contents_buy", NoServerRoot());
            break;
        case kHttp500:
            // The body is a full success with number 500 and zero balances, so the checks for 301
            // and 930 blue show that none of it is used.
            server.QueueReply("item_shop_contents_buy", Success(0, kHeroIndex, 1, 0, 0, 0, 0), failed);
            break;
        case kConnectionClosed:
            // The connection is reset after four bytes, long before the reply is complete.
            server.QueueReply("item_shop_contents_buy", Success(0, kHeroIndex, 1, 0, 0, 0, 0), cut);
            break;
        case kSaveUploadFailed:
            // With a save on disk the upload comes first. It is answered with status 500, and no
            // reply is queued for the purchase itself.
            Player()->SaveDataFile();
            ASSERT_TRUE(Player()->LoadDataFile()) << c.name;
            server.QueueReply("save_data", testsupport::SaveDataExpectation::SaveDataReply(1), failed);
            break;
        }
        Buy(kHero, kHeroEntry, 117);
        // Sent (the server was picked at random): grade roll 10 of 1000 makes grade 3; option 2
        // is type 3 + 1 with 51 from 50..60; option 1 takes 11 from 10..20.
        testsupport::ScriptedRand rolls({10, 1, 500, 700});
        // Both ranges are 10 wide, and 500 and 700 each leave 0 modulo 10. The expected values are
        // the minimum plus 1 plus that remainder: 50 + 1 = 51 and 10 + 1 = 11.
        ASSERT_TRUE(FramesUntil([this] { return page->GetOptionPopup() != -1; })) << c.name;
        // All four numbers were drawn, so no step of the roll was left out.
        EXPECT_EQ(0, rolls.Left()) << c.name;
        const ItemData* item = Player()->FindItemBySeq(301);
        ASSERT_NE(nullptr, item) << c.name << ": the next number after the server's last";
        EXPECT_EQ(3, item->grade) << c.name;
        EXPECT_EQ(1, item->option1Type) << c.name;
        EXPECT_EQ(11, item->option1Value) << c.name;
        EXPECT_EQ(4, item->option2Type) << c.name;
        EXPECT_EQ(51, item->option2Value) << c.name;
        EXPECT_EQ(301, Player()->GetLastItemDbSeq()) << c.name;
        EXPECT_EQ(1000 - kHeroBlueCharged, Player()->GetPlayerValues()->blue) << c.name;
        ASSERT_NE(nullptr, page->GetRoulette()) << c.name;
        EXPECT_EQ(5, page->GetRoulette()->GetResult()) << c.name << ": two options";
        EXPECT_EQ(3, page->GetPurchaseGrade()) << c.name;
        EXPECT_TRUE(Player()->LoadDataFile()) << c.name << ": the local save waits for the next request";
        Popups()->CloseAll();
        page.reset();
    }
}

// The range is 15..15, so there is no width to roll over and the value must still come out as 15.
// The scripted 100 makes grade 2, where 10 made grade 3, and the item gets its first option.
TEST_F(ItemShopTx, AFixedOptionRangeCompletesOnTheDevice)
{
    server.QueueRawReply("item_shop_contents_buy", NoServerRoot());
    Buy(kHero, kFixedEntry, 117);
    testsupport::ScriptedRand rolls({100});
    ASSERT_TRUE(FramesUntil([this] { return page->GetOptionPopup() != -1; }));
    const ItemData* item = Player()->FindItemBySeq(301);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(2, item->grade);
    EXPECT_EQ(1, item->option1Type);
    EXPECT_EQ(15, item->option1Value) << "the one value of the range";
}

// The bought item stays in the bag until its re-rolled replacement is made.
TEST_F(ItemShopTx, ARerollReplacesTheItemOnlyWhenItsReplacementIsMade)
{
    enum Answer { kRefused, kReplied, kOnTheDevice };
    struct Case {
        const char* name;
        Answer answer;
        // The state expected after the answer. A refusal leaves what BuyGradeTwoItem set up: grade
        // 2, value 12 and 930 blue.
        int grade;
        int option1Value;
        // On the device the price is taken from the current balance, 930 - 20 = 910, whereas the
        // 900 of a reply replaces it.
        int blue;
    } cases[] = {
        {"refused", kRefused, 2, 12, 930},
        {"replied", kReplied, 3, 12, 900},
        // The first option rolled again: 905 gives 16 from 10..20.
        {"completed on the device", kOnTheDevice, 2, 16, 930 - kRerollBlue},
    };
    for (const Case& c : cases) {
        Player()->ClearInventory();
        Player()->ClearIncomingItems();
        Player()->SetBlue(1000);
        BuyGradeTwoItem();
        ASSERT_EQ(1, Count(kNewSeq)) << c.name;
        switch (c.answer) {
        case kRefused:
            server.QueueReply("item_shop_contents_option_change", Refusal());
            break;
        case kReplied:
            server.QueueReply("item_shop_contents_option_change", Success(0, kHeroIndex, 3, 2, 3, 900, 1000));
            break;
        case kOnTheDevice:
            server.QueueRawReply("item_shop_contents_option_change", NoServerRoot());
            break;
        }
        // Taken before the press, so that the re-roll is request number sent + 1 and the last in
        // the list.
        const size_t sent = server.Requests().size();
        Click(page->GetOptionPopup(), 41);
        // Set up after the press, because sending draws a random number of its own. 905 leaves 5
        // modulo the range's width of 10, and 10 + 1 + 5 gives the expected 16.
        testsupport::ScriptedRand rolls({905});
        EXPECT_EQ(-1, page->GetOptionPopup()) << c.name;
        EXPECT_EQ(1, Count(kNewSeq)) << c.name << ": the item stays while the request runs";
        // A refusal opens the message box and both other answers open the option popup again, so
        // either handle ends the wait.
        ASSERT_TRUE(FramesUntil([&] { return page->GetOptionPopup() != -1 || page->GetMessagePopup() != -1; }))
            << c.name;
        ASSERT_TRUE(server.WaitForRequests(sent + 1, testsupport::kWaitLimitSeconds)) << c.name;
        testsupport::FakeRequestRecord request = server.Requests().back();
        EXPECT_EQ("item_shop_contents_option_change", request.script) << c.name;
        EXPECT_EQ(std::to_string(kNewSeq), request.params["nItemDBSeq"]) << c.name;

        EXPECT_EQ(1, Count(kNewSeq)) << c.name << ": one item, not two";
        // Count looks only for number 500; the total also rules out a replacement stored under
        // another number.
        EXPECT_EQ(1, Player()->GetItemCount()) << c.name;
        const ItemData* item = Player()->FindItemBySeq(kNewSeq);
        ASSERT_NE(nullptr, item) << c.name;
        EXPECT_EQ(c.grade, item->grade) << c.name;
        EXPECT_EQ(c.option1Value, item->option1Value) << c.name;
        EXPECT_EQ(c.blue, Player()->GetPlayerValues()->blue) << c.name;
        if (c.answer == kRefused)
            EXPECT_EQ(Text("serv_msg_104"), PopupInspector::Find(page->GetMessagePopup())->text) << c.name;
        else
            EXPECT_EQ(kNewSeq, Popups()->GetItemSeq(page->GetOptionPopup())) << c.name;
        Popups()->CloseAll();
        page.reset();
    }
}

// The item is deleted while its option popup is still open. The page then finds no item for the
// re-roll, shows a message of its own and sends no request.
TEST_F(ItemShopTx, ARerollOfAnItemNoLongerHeldSendsNothing)
{
    BuyGradeTwoItem();
    Player()->DeleteItem(Player()->FindItemBySeq(kNewSeq));
    // Already includes the purchase made above, so the number just has to stay the same.
    const size_t sent = server.Requests().size();
    Click(page->GetOptionPopup(), 41);
    const std::optional<PopupListing> message = PopupInspector::Find(page->GetMessagePopup());
    ASSERT_TRUE(message);
    EXPECT_EQ(Text("serv_msg_000"), message->text);
    // One more frame gives a request that was merely delayed the chance to show up.
    Frame();
    EXPECT_EQ(sent, server.Requests().size());
    EXPECT_EQ(-1, page->GetNetworkIndicator());
}

// A field that the reply leaves out must not count as zero. A capacity other than the next step is
// ignored, although the balance in the same reply is still taken.
TEST_F(ItemShopTx, AMissingBalanceOrAnUnlikelyCapacityIsNotTaken)
{
    XmlReply withoutLeaf = XmlReply()
                               .Int("bySuccess", 1)
                               .Int("nItemDBSeq", kNewSeq)
                               .Int("byItemType", 5)
                               .Int("shItemIndex", 1)
                               .Int("byItemGrade", 1)
                               .Int("nMyBlue", 950);
    server.QueueReply("item_shop_contents_buy", withoutLeaf);
    Buy(kArmyUnit, kArmyEntry, 19);
    ASSERT_TRUE(FramesUntil([this] { return page->GetOptionPopup() != -1; }));
    EXPECT_EQ(950, Player()->GetPlayerValues()->blue);
    EXPECT_EQ(1000, Player()->GetPlayerValues()->leaf) << "no \"nMyLeaf\": the leaf stays";
    Popups()->CloseAll();
    page.reset();

    // A full bag of 45 and the eighth expansion at 60 blue.
    struct Case {
        // The capacity the server claims in nCount.
        int count;
        // The capacity expected afterwards. Starting from 45, the next step of 50 is taken, while
        // 1000 and 47 leave it at 45.
        int capacity;
    } cases[] = {{1000, 45}, {50, 50}, {47, 45}};
    for (const Case& c : cases) {
        Player()->ClearInventory();
        Player()->GetInventory(0)->capacity = 45;
        // The prices are indexed by the expansions already bought: seven at 45 places, so index 7
        // holds the eighth.
        Player()->GetInventoryOpenPrices()[7] = 60;
        Player()->SetBlue(1000);
        Own(45);
        server.QueueReply("open_inventory",
                          XmlReply().Int("bySuccess", 1).Int("nCount", c.count).Int("nBlue", 940).Int("nLeaf", 1000));
        Buy(kArmyUnit, kArmyEntry, 19);
        Click(page->GetBagExpansionPopup(), 19);
        EXPECT_EQ(-1, page->GetBagExpansionPopup());
        testsupport::FakeRequestRecord request;
        ASSERT_TRUE(server.WaitFor("open_inventory", testsupport::kWaitLimitSeconds, &request));
        // The request carries the present capacity, not the one being bought.
        EXPECT_EQ("45", request.params["nIsInventoryOpen"]);
        // The new balance, 1000 - 60 = 940, marks the reply as handled. The capacity must not be
        // read earlier, because an untouched 45 would pass two of the cases by itself.
        ASSERT_TRUE(FramesUntil([] { return Player()->GetPlayerValues()->blue == 940; })) << c.count;
        EXPECT_EQ(c.capacity, Player()->GetInventory(0)->capacity) << c.count;
        Popups()->CloseAll();
        page.reset();
    }
}

// Replies are told apart by their request id: the shop takes its own and leaves the sale's in
// RXHttp for whoever asks for it.
TEST_F(ItemShopTx, AnotherScreensReplyIsLeftForItAndThePurchaseStillCompletes)
{
    Open(kArmyUnit);
    server.QueueReply("item_shop_contents_sell", Refusal());
    // Sent straight through RXHttp, in place of another screen. Open and Pick are called
    // separately here so that this request goes out while the page is already running.
    RXHttp::GetInstance()->Request(HP_ITEMSHOP_SELL, (server.GameBase() + "item_shop_contents_sell.php").c_str(),
                                   RequestParams().SetInt("seq", 5150));
    // The sale has reached the server before the purchase starts, so its reply can arrive while
    // the page waits for its own.
    ASSERT_TRUE(server.WaitFor("item_shop_contents_sell", testsupport::kWaitLimitSeconds));
    server.QueueReply("item_shop_contents_buy", Success(5, 1, 1, 0, 0, 1000, 950));
    Pick(kArmyEntry);
    Click(page->GetPurchasePopup(), 19);
    ASSERT_TRUE(FramesUntil([this] { return page->GetOptionPopup() != -1; }));
    EXPECT_NE(nullptr, Player()->FindItemBySeq(kNewSeq));
    RXHttpRequest* foreign = nullptr;
    // The pointer is kept from the first hit, so a reply that has been taken is not asked for
    // again.
    EXPECT_TRUE(FramesUntil([&] {
        return foreign || (foreign = RXHttp::GetInstance()->TakeResponseById(HP_ITEMSHOP_SELL)) != nullptr;
    })) << "the shop took the sale's reply";
}

} // namespace itemshoptransactiontest
