/*
 * Tests the inventory page on its own, from opening items and scrolling to upgrade offers and
 * talking to the game server. The base fixture hosts a page and turns list positions into screen
 * points, so most checks go through touches and then look at the popups that resulted. One derived
 * fixture leaves the page unhosted and feeds it upgrade tables from the save folder. The other
 * puts a loopback server in the server list and runs frames until a reply has been handled.
 * Inventory, popups, tutorial and requests are shared singletons, so items and settings are
 * prepared before the page opens.
 */
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/InventoryRecord.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/Scroll.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentItemPage.h"
#include "game/items/EquipmentTabButton.h"
#include "game/items/Item.h"
#include "port/core/Settings.h"
#include "tests/support/app/ScreenHostScene.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/player/SaveDataExpectation.h"
#include "tests/support/scripts/TutorialScriptWriter.h"
#include "tests/support/tables/ItemUpgradeTableFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace inventorypagetest {

using testsupport::LobbyTestEnvironment;
using testsupport::OwnedItemSpec;
using testsupport::PlayerStateBuilder;
using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::ScreenHostScene;

constexpr int kInventory = EquimentInterface::kInventoryTab;
constexpr int kHero = EquimentInterface::kHeroTab;

// Gives the player one item. The defaults describe an unworn, already seen item that has never
// been upgraded, and a wornBy of -1 means that nobody wears it.
void Own(int kind, int seq, int16_t index = 0, int32_t upgradeCount = 0, int32_t wornBy = -1, bool isNew = false)
{
    OwnedItemSpec owned;
    owned.kind = kind;
    owned.seq = seq;
    owned.index = index;
    owned.upgradeCount = upgradeCount;
    owned.wornBy = wornBy;
    owned.isNew = isNew;
    PlayerStateBuilder().OwnedItem(owned);
}

// Free places get cards as well, so the capacity, not just the number of items, decides how long
// the list is. Tests set it before Open.
void SetBagCapacity(int capacity)
{
    Player()->GetInventory(0)->capacity = capacity;
}

// Relies on the inspector listing popups in opening order, so the last entry is the newest.
std::optional<PopupListing> Newest()
{
    const std::vector<PopupListing> popups = PopupInspector::List();
    if (popups.empty())
        return std::nullopt;
    return popups.back();
}

// A page on its own, hosted as the lobby's screen hosts it.
class PageTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_scene = ScreenHostScene::Install();
        ASSERT_NE(nullptr, m_scene);
        // Tests that need a refusal or a limit count from this level, so it is fixed here and not
        // left to a default.
        Player()->GetPlayerValues()->level = 20;
    }
    void TearDown() override
    {
        Close();
        ScreenHostScene::Uninstall();
    }

    // Builds a fresh page on the inventory tab, hosts it and runs one frame before the test
    // touches it. A test that wants the hero tab switches afterwards and runs another frame.
    void Open()
    {
        page = std::make_unique<EquipmentItemPage>();
        page->Init(kInventory, false);
        m_scene->Host(page.get());
        env.Frame(*m_scene);
    }
    void Close()
    {
        // The host must let go before the page is destroyed. The typed null picks the Host
        // overload for pages.
        m_scene->Host(static_cast<EquimentInterface*>(nullptr));
        page.reset();
    }
    void Frame() { env.Frame(*m_scene); }
    void Frames(int count) { env.Frames(*m_scene, count); }
    void Tap(VtPoint at) { env.Tap(*m_scene, at); }
    void Touch(int phase, VtPoint at) { env.Touch(*m_scene, phase, at); }

    // Where a card of the selected sub-tab is on the screen now.
    VtPoint CardCentre(int index) const
    {
        // Card rectangles are relative to the list content, so view origin, margin and scroll
        // offset are added. The result holds for the current scroll position only and must be
        // computed again after the list moves. The index must be valid, as a missing card is not
        // handled.
        const EquipmentTabButton* subTab = page->GetSubTab(page->GetSelectedSubTab());
        const VtRect rect = subTab->GetCard(index)->GetRect();
        const VtRect view = page->GetListView();
        return VtPoint::Make(view.x + page->GetListMargin() + page->GetScrollOffset().x + rect.x + rect.width / 2,
                             view.y + page->GetScrollOffset().y + rect.y + rect.height / 2);
    }
    // Searches the selected sub-tab alone and gives -1 for an item that is not there. TapItem
    // passes the result on unchecked, so its item must be in that list.
    int CardIndexOf(int seq) const
    {
        const EquipmentTabButton* subTab = page->GetSubTab(page->GetSelectedSubTab());
        for (int i = 0; i < subTab->GetCardCount(); ++i) {
            if (subTab->GetCard(i)->GetSeq() == seq)
                return i;
        }
        return -1;
    }
    // Taps the item's card; the item popup's buttons, or nothing when no popup opened.
    std::optional<std::vector<int>> TapItem(int seq)
    {
        // The count before the tap tells a newly opened popup from one that was open already.
        // Looking at the newest popup alone would mistake the old one for the result.
        const int before = PopupManager::GetInstance()->GetCount();
        Tap(CardCentre(CardIndexOf(seq)));
        if (PopupManager::GetInstance()->GetCount() == before)
            return std::nullopt;
        const std::optional<PopupListing> popup = Newest();
        EXPECT_EQ(kPopupItemCard, popup->type);
        EXPECT_EQ(EquipmentItemPage::kPopupParam, popup->param);
        return popup->ButtonIds();
    }
    void CloseItemPopup()
    {
        // Button 104 closes the item popup. The page clears its handle in the next frame, which is
        // why a frame runs before the check.
        ASSERT_TRUE(PopupInspector::ClickButton(page->GetItemPopup(), 104));
        Frame();
        ASSERT_EQ(-1, page->GetItemPopup());
    }

    LobbyTestEnvironment env{LobbyTestEnvironment::Pixels::Unread};
    std::unique_ptr<EquipmentItemPage> page;

  private:
    ScreenHostScene* m_scene = nullptr;
};

// ---------------------------------------------------------------------------------------
// The upgrade offer from "/bin/iur.bin".

constexpr int16_t kUpgradableIndex = 20;
// No property is registered for this index, so an item that carries it is owned but has no upgrade
// data.
constexpr int16_t kMissingIndex = 99;
constexpr int kMaximumLevel = 5;

// Registers one upgradable property for a kind. The stat 50 and the limit 5 are the figures that
// the expected offers below are worked out from.
void AddUpgradeProperty(int kind)
{
    ItemProperty property;
    property.kind = kind;
    property.index = kUpgradableIndex;
    property.upgradeLimit = kMaximumLevel;
    property.baseValue = 1500;
    property.baseStat = 50;
    ItemPropertyManager::GetInstance()->AddItemProperty(&property);
}

class UpgradeTable : public PageTest {
  protected:
    void SetUp() override
    {
        PageTest::SetUp();
        AddUpgradeProperty(1);
        AddUpgradeProperty(4);
        // One item for each situation: 101 and 102 at level 2 with different kinds, 103 already at
        // the maximum of 5, and 104 whose property is missing.
        Own(1, 101, kUpgradableIndex, 2);
        Own(4, 102, kUpgradableIndex, 2);
        Own(1, 103, kUpgradableIndex, kMaximumLevel);
        Own(1, 104, kMissingIndex, 0);
        // This page is neither initialised nor hosted. PrepareUpgrade works without that, and the
        // tests look only at its offer and its popups.
        page = std::make_unique<EquipmentItemPage>();
    }
    // Puts the table into the save folder, replacing the one from an earlier case, so the next
    // PrepareUpgrade reads this content.
    void Write(const testsupport::ItemUpgradeTableFile& file)
    {
        std::string error;
        ASSERT_TRUE(file.WriteInto(env.SaveFolder(), &error)) << error;
    }
    // The message box's text key, or "" when the offer popup opened.
    std::string Offer(int seq)
    {
        page->PrepareUpgrade(seq);
        // The newest popup is taken as the answer. An offer left open by an earlier call does no
        // harm, but a call that opened nothing would then be mistaken for that older popup.
        const std::optional<PopupListing> popup = Newest();
        if (!popup)
            return "no popup";
        if (popup->type == kPopupItemUpgrade) {
            EXPECT_EQ(EquipmentItemPage::kPopupParam, popup->param);
            EXPECT_EQ(TextScript::GetInstance()->GetText("shop_contents_item_enchant"), popup->text);
            EXPECT_EQ(popup->handle, page->GetUpgradePopup());
            return "";
        }
        EXPECT_EQ(kPopupMessageBox, popup->type);
        EXPECT_EQ(std::vector<int>{11}, popup->ButtonIds());
        EXPECT_EQ(popup->handle, page->GetMessagePopup());
        // Turns the shown text back into its key, so a failed case names the message it got
        // instead of a translated sentence.
        for (const char* key : {"serv_msg_000", "serv_msg_119", "serv_msg_120", "serv_msg_122"}) {
            if (popup->text == TextScript::GetInstance()->GetText(key))
                return key;
        }
        return "unknown text " + popup->text;
    }
};

TEST_F(UpgradeTable, EveryReasonForNoOfferHasItsMessage)
{
    using testsupport::ItemUpgradeTableFile;
    const ItemUpgradeTableFile good = ItemUpgradeTableFile().Levels(kMaximumLevel);
    struct Case {
        const char* name;
        std::optional<ItemUpgradeTableFile> file;
        int seq;
        const char* key;
    };
    // The file cases use item 101, which gets an offer from the good table, so their message can
    // come only from the file. The item cases use the good table for the same reason. Levels(2)
    // stops at level 2, while item 101 needs the row for 3.
    const Case cases[] = {
        {"no file", std::nullopt, 101, "serv_msg_000"},
        {"wrong trailer, right row present", ItemUpgradeTableFile(good).TrailerOffByOne(), 101, "serv_msg_000"},
        {"truncated after one row", ItemUpgradeTableFile(good).TruncatedAfter(1), 101, "serv_msg_000"},
        {"count far beyond the file", ItemUpgradeTableFile(good).HugeCount(), 101, "serv_msg_000"},
        {"unknown item", good, 999, "serv_msg_119"},
        {"item without property", good, 104, "serv_msg_120"},
        {"item at its maximum", good, 103, "serv_msg_122"},
        {"no row for the next level", ItemUpgradeTableFile().Levels(2), 101, "serv_msg_122"},
        {"no rows with the right sum", ItemUpgradeTableFile(), 101, "serv_msg_122"},
        {"a good offer", good, 101, ""},
    };
    for (const Case& c : cases) {
        // The case without a file has to stay first, because a table written by a later case
        // remains in the save folder.
        if (c.file)
            Write(*c.file);
        EXPECT_EQ(c.key, Offer(c.seq)) << c.name;
        PopupManager::GetInstance()->CloseAll();
    }
}

TEST_F(UpgradeTable, TheOfferScalesTheFirstRowOfTheNextLevel)
{
    // Level 2 items reach level 3: the first row for 3 counts, a leaf byte of 200 reads -56.
    Write(testsupport::ItemUpgradeTableFile()
              .Add(testsupport::ItemUpgradeTableFile::Row(2, 900, 1, 1, 1))
              .Add(testsupport::ItemUpgradeTableFile::Row(3, 700, 33, 200, 1500))
              .Add(testsupport::ItemUpgradeTableFile::Row(3, 100, 99, 99, 99)));
    struct Case {
        int seq;
        int16_t nextBonus;
    };
    // Bonus: ceil(50 x 1500 / 1000) = 75, plus level 3 (kind 4: 30).
    for (const Case& c : {Case{101, 78}, Case{102, 105}}) {
        // The first offer is still open when the second is made. Asserting an empty key makes sure
        // that an offer exists before its fields are read.
        ASSERT_EQ("", Offer(c.seq)) << c.seq;
        const ItemUpgradeInfo& offer = page->GetUpgradeOffer();
        EXPECT_EQ(c.seq, offer.itemSequenceNumber);
        EXPECT_EQ(2, offer.currentLevel);
        EXPECT_EQ(kMaximumLevel, offer.maximumLevel);
        EXPECT_EQ(700, offer.successRate) << "the first of two rows for one level";
        EXPECT_EQ(c.nextBonus, offer.nextBonus);
        EXPECT_EQ(50, offer.bluePrice) << "ceil(33 x 1.5)";
        EXPECT_LE(offer.leafPrice, 0) << "a stored 200 is -56";
        // The byte 200 reads as 200 - 256 = -56, and -56 x 1.5 = -84. The blue price takes the
        // same factor: 33 x 1.5 = 49.5, rounded up to 50.
        EXPECT_EQ(-84, offer.leafPrice);
    }
}

// ---------------------------------------------------------------------------------------
// The inventory page.

constexpr const char* kUserId = "p5150";

// The page, and the loopback game server in the server list.
class InventoryPage : public PageTest {
  protected:
    // The loopback server has to be in the list before a request is sent. The user number set here
    // is the one expected back in the sale's seq parameter.
    void SetUp() override
    {
        PageTest::SetUp();
        port::Settings::Set("http_header_timeout", "1");
        ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
        testsupport::SetOwnSocialUser(kUserId, -1);
        Player()->SetUserSeq(5150);
    }
    // Frames until `done` (bounded).
    bool FramesUntil(const std::function<bool()>& done)
    {
        // Runs page frames while waiting, because the page picks up replies in its frames. Gives
        // false when the limit is reached first.
        return testsupport::ReplyPump::Until(done, [this] { Frame(); });
    }
    // Sends a sale the way the page does, through its own request helpers. No test here owns item
    // 77, which is enough because the replies are scripted and the sale is refused.
    static void SendSale()
    {
        RequestParams params = EquipmentItemPage::BeginRequest();
        params.SetInt("nItemDBSeq", 77);
        EquipmentItemPage::SendGameRequest(HP_ITEMSHOP_SELL, "item_shop_contents_sell.php", params);
    }
    // Carries a text key, not a sentence. The page is expected to look the key up and show its
    // text.
    static testsupport::XmlReply Refusal()
    {
        return testsupport::XmlReply().Int("bySuccess", 0).Text("szMessage", "serv_msg_104");
    }
    // Lists the requests in the order the server recorded them, so a test can check which one went
    // first.
    std::vector<std::string> Scripts() const
    {
        std::vector<std::string> scripts;
        for (const testsupport::FakeRequestRecord& request : server.Requests())
            scripts.push_back(request.script);
        return scripts;
    }

    testsupport::FakeServer server;
};

TEST_F(InventoryPage, OpensOnTheInventoryTabWhereEveryItemOpensInModeZero)
{
    // Kinds 0 and 2 are hero items and kind 5 is an army item, which is the one that lacks the
    // upgrade button 29.
    Own(0, 11);
    Own(2, 12);
    Own(5, 13);
    Open();
    EXPECT_EQ(kInventory, page->GetTab());
    EXPECT_EQ(1, page->GetSubTabCount());
    struct Case {
        int seq;
        std::vector<int> buttons;
    };
    // Mode 0: hero items upgrade and sell, army items sell.
    for (const Case& c : {Case{11, {21, 29, 104}}, Case{12, {21, 29, 104}}, Case{13, {21, 104}}}) {
        EXPECT_EQ(c.buttons, TapItem(c.seq)) << c.seq;
        CloseItemPopup();
    }
}

TEST_F(InventoryPage, OnTheHeroTabItemsAndWornSlotsOpenInModeMinusOne)
{
    Own(0, 21);
    // Worn by the hero from the start, so it fills slot 1 and its slot card has an item to open.
    Own(1, 22, 0, 0, kHero);
    Open();
    page->SetTab(kHero);
    Frame();
    EXPECT_EQ((std::vector<int>{21, 23, 29, 104}), TapItem(21)) << "sell, equip, upgrade";
    CloseItemPopup();

    // The worn item's slot card: its item in mode -1 (unequip instead of equip).
    const EquipmentItem* slot = page->GetSlotCard(1);
    ASSERT_NE(nullptr, slot);
    const VtRect rect = slot->GetRect();
    const VtRect panel = page->GetPanelRect();
    // Slot cards are placed relative to the panel and do not scroll, so the panel's origin is all
    // that is added here.
    Tap(VtPoint::Make(panel.x + rect.x + rect.width / 2, panel.y + rect.y + rect.height / 2));
    const std::optional<PopupListing> popup = Newest();
    ASSERT_TRUE(popup);
    EXPECT_EQ(kPopupItemCard, popup->type);
    // Button 25 stands where the unworn item had 23. The other buttons are unchanged.
    EXPECT_EQ((std::vector<int>{21, 25, 29, 104}), popup->ButtonIds());
}

TEST_F(InventoryPage, AScrollGestureEndingOnACellOpensNothing)
{
    // With 55 places the list is longer than its view, so the gesture below has something to
    // scroll.
    SetBagCapacity(55);
    for (int seq = 1; seq <= 40; ++seq)
        Own(seq % 5, seq);
    Open();
    const VtPoint start = CardCentre(5);
    const VtPoint end = CardCentre(10);
    Touch(LobbyTestEnvironment::kBegan, end);
    Frame();
    // The finger moves up 8 pixels a step, 80 in all, with a frame after each step so that the
    // page sees a drag and not one jump.
    for (int step = 1; step <= 10; ++step) {
        Touch(LobbyTestEnvironment::kMoved, VtPoint::Make(end.x, end.y - 8 * step));
        Frame();
    }
    Touch(LobbyTestEnvironment::kEnded, VtPoint::Make(end.x, end.y - 80));
    // Two more frames give a popup that opens late the time to appear before the count is checked.
    Frames(2);
    EXPECT_GT(page->GetScroll()->GetOffset().y, 0.0) << "the list moved";
    EXPECT_EQ(0, PopupManager::GetInstance()->GetCount()) << "a popup opened under the gesture";
    EXPECT_EQ(-1, page->GetItemPopup());
    // A plain tap still opens its item.
    EXPECT_TRUE(TapItem(page->GetSubTab(0)->GetCard(10)->GetSeq())) << start.y;
}

TEST_F(InventoryPage, TheKnobPutsTheListAtItsEndsAndAListThatFitsStaysStill)
{
    // The values index the array of heights below, so both must keep the same order.
    enum Where { kAboveTheBar, kBelowTheBar, kMiddleOfTheBar };
    struct Case {
        const char* name;
        int items;
        Where to;
        double fractionOfRange;
    };
    const Case cases[] = {
        {"above the bar", 40, kAboveTheBar, 0.0},
        {"below the bar", 40, kBelowTheBar, 1.0},
        {"in the middle", 40, kMiddleOfTheBar, 0.5},
        {"fitting list, below the bar", 3, kBelowTheBar, 0.0},
        {"fitting list, in the middle", 3, kMiddleOfTheBar, 0.0},
    };
    for (const Case& c : cases) {
        Player()->ClearInventory();
        // Ten places fit into the view and 55 do not. The three-item cases therefore have no
        // scroll range, while the forty-item cases do.
        SetBagCapacity(c.items > 10 ? 55 : 10);
        for (int seq = 1; seq <= c.items; ++seq)
            Own(seq % 5, seq);
        Open();
        const VtRect bar = page->GetScrollBar();
        const double x = bar.x + bar.width / 2;
        // 10 pixels above the bar, 8 below it and its exact middle. The outer two check that the
        // position is limited to the list's ends.
        const double y[] = {bar.y - 10, bar.y + bar.height + 8, bar.y + bar.height / 2};
        // The drag has to begin on the bar. After that the thumb follows the finger even when it
        // leaves the bar.
        Touch(LobbyTestEnvironment::kBegan, VtPoint::Make(x, bar.y + 40));
        ASSERT_TRUE(page->IsDraggingThumb()) << c.name;
        Touch(LobbyTestEnvironment::kMoved, VtPoint::Make(x, y[c.to]));
        Frame();
        const Scroll& scroll = *page->GetScroll();
        // The distance the content can travel. It is positive only when the content is taller than
        // the view.
        const double range = scroll.GetContentSize().y - scroll.GetViewSize().y;
        EXPECT_EQ(c.items > 10, range > 0.0) << c.name;
        EXPECT_DOUBLE_EQ(c.fractionOfRange * range, scroll.GetOffset().y) << c.name;
        // The drawing offset is the scroll position with its sign turned, because scrolling down
        // moves the cards up.
        EXPECT_EQ(-scroll.GetOffset().y, page->GetScrollOffset().y) << c.name;
        const double thumb = page->GetThumbOffset();
        // A list that fits leaves no positive range to divide by, so the thumb is checked for NaN
        // before its value is compared.
        ASSERT_FALSE(std::isnan(thumb)) << c.name;
        // The thumb covers the same fraction of the bar as the list does of its range, less a
        // fixed lift. For a bar 200 high, the middle gives 100 minus the lift.
        EXPECT_DOUBLE_EQ(c.fractionOfRange * bar.height - EquipmentItemPage::kThumbLift, thumb) << c.name;
        Touch(LobbyTestEnvironment::kEnded, VtPoint::Make(x, y[c.to]));
        EXPECT_FALSE(page->IsDraggingThumb()) << c.name;
        Close();
    }
}

TEST_F(InventoryPage, WhileTheWheelExistsEveryTouchIsSwallowed)
{
    Own(0, 31);
    Open();
    page->StartRoulette();
    // Aims at an owned item, whose card would open a popup if the wheel were not there.
    const VtPoint card = CardCentre(CardIndexOf(31));
    Tap(card);
    EXPECT_EQ(0, PopupManager::GetInstance()->GetCount());
    EXPECT_TRUE(page->IsRouletteShowing());
}

TEST_F(InventoryPage, WhileAGuidedStepRunsEveryTouchIsTakenAndAReleaseCompletesIt)
{
    // The equipment guide: its steps start at world 0, stage 1; steps 0 and 1 are guided
    // touches, step 2 (the automatic equipping) is not.
    testsupport::TutorialScriptWriter script;
    for (int step : {0, 1, 2})
        script.Step(2, step, 0, {{"SKIP_STAGE", "1"}});
    env.UseTutorialScript(script.Document());
    Own(0, 31);
    TutorialManager* tutorial = TutorialManager::GetInstance();

    // Before stage 1 is cleared the guide is not armed: the item opens.
    Open();
    ASSERT_EQ(2, tutorial->GetCategory());
    ASSERT_TRUE(tutorial->IsStepActive(0));
    // Stage 1 is still uncleared, so the tap goes to the list and step 0 stays active.
    EXPECT_TRUE(TapItem(31));
    EXPECT_TRUE(tutorial->IsStepActive(0));
    CloseItemPopup();
    Close();

    // Marks stage 1 of world 0 as cleared while no page exists, so the page opened next starts
    // with the guide armed.
    PlayerStateBuilder().ClearMask(0, 1);
    Open();
    const VtPoint card = CardCentre(CardIndexOf(31));
    Touch(LobbyTestEnvironment::kBegan, card);
    Frame();
    EXPECT_TRUE(tutorial->IsStepActive(0)) << "a touch that has not ended completes nothing";
    Touch(LobbyTestEnvironment::kEnded, card);
    Frame();
    EXPECT_TRUE(tutorial->IsStepActive(1));
    EXPECT_EQ(0, PopupManager::GetInstance()->GetCount()) << "the guided step took the touch";
    // The release of this tap completes step 1. Like the one before, it is used up by the guide
    // and opens nothing.
    EXPECT_EQ(std::nullopt, TapItem(31));
    EXPECT_TRUE(tutorial->IsStepActive(2));
    EXPECT_TRUE(TapItem(31)) << "step 2 leaves the list its touches";
}

TEST_F(InventoryPage, ReleaseClearsTheNewFlagOfEveryOwnedItem)
{
    // One new item of each kind from 0 to 6, numbered 40 to 46, so hero and army items are both
    // covered.
    for (int kind = 0; kind < 7; ++kind)
        Own(kind, 40 + kind, 0, 0, -1, true);
    Open();
    // Bit 0 is the new mark. It is still set while the page is open, which shows that Release, not
    // opening, clears it.
    ASSERT_NE(0, Player()->FindItemBySeq(40)->newFlag & 1);
    page->Release();
    for (int kind = 0; kind < 7; ++kind)
        EXPECT_EQ(0, Player()->FindItemBySeq(40 + kind)->newFlag & 1) << "kind " << kind;
}

// The page takes only its own replies; another screen's stays for it.
TEST_F(InventoryPage, AForeignReplyIsLeftForItsOwnerAndARefusalShowsTheServersText)
{
    Open();
    server.QueueReply("item_shop_contents_buy", testsupport::XmlReply().Int("bySuccess", 1));
    server.QueueReply("item_shop_contents_sell", Refusal());
    RXHttp::GetInstance()->Request(HP_ITEMSHOP_BUY, (server.GameBase() + "item_shop_contents_buy.php").c_str(),
                                   RequestParams().SetInt("seq", 5150));
    // Waits until the purchase has reached the server, so another screen's request is under way
    // before the page sends its own.
    ASSERT_TRUE(server.WaitFor("item_shop_contents_buy", testsupport::kWaitLimitSeconds));
    SendSale();

    // The sale's refusal: the server's text in a message box in the sale popup's place, nothing else.
    ASSERT_TRUE(FramesUntil([this] { return page->GetSalePopup() != -1; }));
    const std::optional<PopupListing> message = PopupInspector::Find(page->GetSalePopup());
    ASSERT_TRUE(message);
    EXPECT_EQ(1, message->type);
    EXPECT_EQ(20, message->param);
    EXPECT_EQ(TextScript::GetInstance()->GetText("serv_msg_104"), message->text);
    EXPECT_EQ(std::vector<int>{11}, message->ButtonIds());
    // The record is filled by WaitFor. The user number in it was added by BeginRequest and the
    // item number by SendSale.
    testsupport::FakeRequestRecord sale;
    ASSERT_TRUE(server.WaitFor("item_shop_contents_sell", testsupport::kWaitLimitSeconds, &sale));
    EXPECT_EQ("5150", sale.params["seq"]);
    EXPECT_EQ("77", sale.params["nItemDBSeq"]);

    // More frames give the page further chances to take the purchase reply before the test claims
    // it.
    Frames(5);
    RXHttpRequest* foreign = nullptr;
    EXPECT_TRUE(FramesUntil([&] {
        // Once the reply has been taken, the pointer is kept and the queue is not asked again, so
        // a second call cannot lose it.
        return foreign || (foreign = RXHttp::GetInstance()->TakeResponseById(HP_ITEMSHOP_BUY)) != nullptr;
    })) << "the page took the shop's reply";
    ASSERT_TRUE(PopupInspector::ClickButton(page->GetSalePopup(), 11));
    Frame();
    EXPECT_EQ(-1, page->GetSalePopup());
}

TEST_F(InventoryPage, AFinishedSaveUploadSendsTheHeldRequest)
{
    Open();
    // Leaves a local save waiting for upload, and loading it proves that it is there. With such a
    // save present, the sale has to wait until the upload is finished.
    Player()->SaveDataFile();
    ASSERT_TRUE(Player()->LoadDataFile());
    server.QueueReply("save_data", testsupport::SaveDataExpectation::SaveDataReply(1));
    server.QueueReply("item_shop_contents_sell", Refusal());
    SendSale();

    ASSERT_TRUE(FramesUntil([this] { return page->GetSalePopup() != -1; }))
        << "the held sale was never sent or answered";
    // The order is the point: the upload goes out first, and the held sale follows by itself
    // without being sent again.
    EXPECT_EQ((std::vector<std::string>{"save_data", "item_shop_contents_sell"}), Scripts());
    EXPECT_FALSE(Player()->LoadDataFile()) << "the accepted upload removed the local save";
}

} // namespace inventorypagetest
