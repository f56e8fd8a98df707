/*
 * Drives an item upgrade through the inventory page, from the offer popup over the turning wheel
 * to the result popup. A test sets balances, queues a server reply, shows an offer and presses
 * upgrade; the page then parks a result in the roulette, decided by the server or, when no usable
 * reply comes, on the device. Currencies change when the result is parked, while the item's level
 * and bonus are written after the wheel has stopped. Replies and table rows therefore have to be
 * in place before the press or click that uses them.
 */
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/items/ItemUpgradeResult.h"
#include "game/items/popups/PopupItemUpgradeResult.h"
#include "game/items/popups/PopupItemUpgradeRoulette.h"
#include "game/store/CurrencyShop.h"
#include "tests/game/items/InventoryFlowTest.h"
#include "tests/support/tables/ItemUpgradeTableFile.h"

namespace upgradingtest {

using namespace inventoryflow;
using testsupport::ItemUpgradeTableFile;

constexpr int16_t kIndex = 20;
constexpr int kMaximum = 5;
constexpr int32_t kSeq = 301;
constexpr const char* kScript = "item_shop_contents_upgrade";

// Starts every test with one owned item at level 2 of 5 and bonus 7, and the page open. The
// expected numbers below build on these values.
class Upgrading : public InventoryFlowTest {
  protected:
    void SetUp() override
    {
        InventoryFlowTest::SetUp();
        ItemProperty property;
        property.kind = 1;
        property.index = kIndex;
        property.upgradeLimit = kMaximum;
        property.baseValue = 1000;
        ItemPropertyManager::GetInstance()->AddItemProperty(&property);
        testsupport::OwnedItemSpec owned;
        owned.kind = 1;
        owned.seq = kSeq;
        owned.index = kIndex;
        owned.upgradeCount = 2;
        owned.upgradeValue = 7;
        testsupport::PlayerStateBuilder().OwnedItem(owned);
        Item()->upgradeLimit = kMaximum;
        // The page opens last, when the item and its property are already in place.
        Open();
    }
    // Looks the item up again on each call, so no test holds on to a pointer while the player data
    // is reloaded.
    static ItemData* Item() { return Player()->FindItemBySeq(kSeq); }

    // The offer for level 3 at these prices (factor 1), shown in the upgrade popup.
    void Offer(int rate, int blue, int leaf)
    {
        std::string error;
        // The row is for level 3 because the item stands at level 2. It must be on file before
        // PrepareUpgrade builds the offer from it. A failing ASSERT in this helper leaves the
        // helper alone; the test itself goes on.
        ASSERT_TRUE(ItemUpgradeTableFile()
                        .Add(ItemUpgradeTableFile::Row(3, rate, blue, leaf, 0))
                        .WriteInto(env.SaveFolder(), &error))
            << error;
        page->PrepareUpgrade(kSeq);
        Frame();
        ASSERT_NE(-1, page->GetUpgradePopup());
    }
    void PressUpgrade()
    {
        ASSERT_TRUE(PopupInspector::ClickButton(page->GetUpgradePopup(), 29));
        // One frame lets the page act on the click.
        Frame();
    }
    // Null until the attempt is decided, which makes it the condition the tests wait for. It is
    // also null when no roulette exists.
    const ItemUpgradeResult* Parked() const
    {
        return page->GetRoulette() ? static_cast<const ItemUpgradeResult*>(page->GetRoulette()->GetUpgradeResult())
                                   : nullptr;
    }
    // The parameters blue and leaf are the balances after paying, not the prices: 500 and 300 at
    // prices 20 and 10 come back as 480 and 290. bySuccess says that the request was handled,
    // while byUpgradeResult tells how the attempt went, with 0 for a success.
    static XmlReply Success(int result, int level, int bonus, int blue, int leaf)
    {
        return XmlReply()
            .Int("bySuccess", 1)
            .Int("nItemDBSeq", kSeq)
            .Int("byUpgradeResult", result)
            .Int("byUpgradeIs", level)
            .Int("byUpgradeMax", kMaximum)
            .Int("shUpgradeValueOld", 7)
            .Int("shUpgradeValueNew", bonus)
            .Int("nMyBlue", blue)
            .Int("nMyLeaf", leaf);
    }
};

TEST_F(Upgrading, TheCurrencyCheckTestsBlueFirstAndSkipsAFreeCurrency)
{
    struct Case {
        const char* name;
        int blue, leaf, bluePrice, leafPrice;
        const char* key; // null: the request goes out
        int shopTab;
    };
    const Case cases[] = {
        {"short of blue", 10, 100, 20, 50, "buy_not_blue", 2},
        {"short of both: blue first", 10, 10, 20, 50, "buy_not_blue", 2},
        {"short of leaf", 100, 10, 20, 50, "buy_not_leaf", 1},
        {"blue price 0 with no blue", 0, 100, 0, 50, nullptr, 0},
    };
    for (const Case& c : cases) {
        SetBalances(c.blue, c.leaf);
        // Put back to 0 for each row, so the tab expected below cannot be left over from the row
        // before.
        CurrencyShop::SetTab(0);
        Offer(500, c.bluePrice, c.leafPrice);
        PressUpgrade();
        if (!c.key) {
            EXPECT_TRUE(page->IsRouletteShowing()) << c.name;
            EXPECT_TRUE(server.WaitFor(kScript, testsupport::kWaitLimitSeconds)) << c.name;
            EXPECT_EQ(-1, page->GetCurrencyPopup()) << c.name;
            // This row starts the wheel and sends the request, so it has no currency box to check
            // and stands last in the table.
            continue;
        }
        const std::optional<PopupListing> box = PopupInspector::Find(page->GetCurrencyPopup());
        ASSERT_TRUE(box) << c.name;
        EXPECT_EQ(Text(c.key), box->text) << c.name;
        EXPECT_EQ((std::vector<int>{11, 104}), box->ButtonIds()) << c.name;
        // The shop tab is already chosen when the box appears, before a button is pressed: 2 for
        // blue, 1 for leaf.
        EXPECT_EQ(c.shopTab, CurrencyShop::GetTab()) << c.name;
        EXPECT_FALSE(page->IsRouletteShowing()) << c.name;
        ASSERT_TRUE(PopupInspector::ClickButton(page->GetCurrencyPopup(), 104));
        Frame();
    }
    EXPECT_EQ(1u, server.Requests().size()) << "only the free-blue case asked the server";
}

TEST_F(Upgrading, ASuccessSetsTheBalancesAndTheResultPopupWritesTheItemAfterTheWheel)
{
    SetBalances(500, 300);
    server.QueueReply(kScript, Success(0, 3, 40, 480, 290));
    Offer(500, 20, 10);
    PressUpgrade();
    // The result is parked when the reply has been handled, with the wheel still turning. That is
    // the moment to see the new balances next to the old item.
    ASSERT_TRUE(FramesUntil([this] { return Parked() != nullptr; }));
    const std::optional<testsupport::FakeRequestRecord> sent = LastRequest(kScript);
    ASSERT_TRUE(sent);
    EXPECT_EQ("5150", sent->params.at("seq"));
    EXPECT_EQ(std::to_string(kSeq), sent->params.at("nItemDBSeq"));
    EXPECT_EQ(480, Blue());
    EXPECT_EQ(290, Leaf());
    EXPECT_TRUE(page->IsUpgradeSucceeded());
    EXPECT_EQ(0, MoneyManager::GetInstance()->GetDisplayMask()) << "the bar hides while the wheel turns";
    EXPECT_EQ(2, Item()->upgradeCount) << "nothing is written before the wheel stops";

    ASSERT_TRUE(RunWheelToEnd());
    EXPECT_EQ(15, MoneyManager::GetInstance()->GetDisplayMask());
    const std::optional<PopupListing> result = PopupInspector::Find(page->GetUpgradePopup());
    ASSERT_TRUE(result);
    EXPECT_EQ(kPopupItemUpgradeResult, result->type);
    EXPECT_EQ(3, Item()->upgradeCount);
    EXPECT_EQ(40, Item()->upgradeValue);

    // Its OK brings the offer for the next level at once.
    ItemUpgradeTableFile table;
    // Level 4 must be on file before OK is clicked, because that click prepares the next offer
    // from the table.
    table.Add(ItemUpgradeTableFile::Row(4, 300, 1, 1, 0));
    std::string error;
    ASSERT_TRUE(table.WriteInto(env.SaveFolder(), &error)) << error;
    ASSERT_TRUE(PopupInspector::ClickButton(page->GetUpgradePopup(), 11));
    Frame();
    const std::optional<PopupListing> next = PopupInspector::Find(page->GetUpgradePopup());
    ASSERT_TRUE(next);
    EXPECT_EQ(kPopupItemUpgrade, next->type);
    EXPECT_EQ(3, page->GetUpgradeOffer().currentLevel);
    EXPECT_EQ(300, page->GetUpgradeOffer().successRate);
}

// A person who taps the upgrade button twice in a row pays for one attempt: the first tap
// closes the popup and the turning wheel takes the second.
TEST_F(Upgrading, ADoubleTapOnTheUpgradeButtonPaysForOneAttempt)
{
    SetBalances(500, 300);
    server.QueueReply(kScript, Success(0, 3, 40, 480, 290));
    // A second reply is ready so that a second attempt would go through and show itself as two
    // requests and a blue balance of 460.
    server.QueueReply(kScript, Success(0, 4, 50, 460, 280));
    Offer(500, 20, 10);
    Frames(30);
    // The rectangle is read once, before the first tap. That tap closes the popup, and looking it
    // up again would find nothing to dereference.
    const VtRect button = PopupInspector::Find(page->GetUpgradePopup())->ButtonRect(29);
    const VtPoint centre = VtPoint::Make(button.x + button.width / 2, button.y + button.height / 2);
    Tap(centre);
    Tap(centre);
    ASSERT_TRUE(FramesUntil([this] { return Parked() != nullptr; }));
    // Some more frames give a second request the time to show up before the count.
    Frames(10);
    EXPECT_EQ(1u, server.Requests().size()) << "one attempt paid";
    EXPECT_EQ(480, Blue());
}

// A refusal is not a failed attempt: nothing is charged and the item stays at level 2 with bonus
// 7. The message appears while the wheel turns, and the wheel must still run to its end, where a
// short notice takes the place of the result popup.
TEST_F(Upgrading, ARefusalShowsTheServersTextAndTheWheelEndsWithoutAResult)
{
    SetBalances(500, 300);
    server.QueueReply(kScript, XmlReply().Int("bySuccess", 0).Text("szMessage", "serv_msg_104"));
    Offer(500, 20, 10);
    PressUpgrade();
    ASSERT_TRUE(FramesUntil([this] { return page->GetMessagePopup() != -1; }));
    EXPECT_EQ(Text("serv_msg_104"), PopupInspector::Find(page->GetMessagePopup())->text);
    EXPECT_FALSE(page->IsUpgradeSucceeded());
    ASSERT_TRUE(RunWheelToEnd());
    EXPECT_EQ(-1, page->GetUpgradePopup()) << "no result popup stays open";
    const std::optional<PopupListing> toast = NewestOfType(kPopupAutoText);
    ASSERT_TRUE(toast);
    EXPECT_EQ(Text("serv_msg_000"), toast->text);
    EXPECT_EQ(500, Blue());
    EXPECT_EQ(300, Leaf());
    EXPECT_EQ(2, Item()->upgradeCount);
    EXPECT_EQ(7, Item()->upgradeValue);
}

// Without a "server" document the attempt is decided on the device with the offer's rate:
// it fails only when the rate is below a draw of 0 to 999.
TEST_F(Upgrading, OnTheDeviceTheRateDecidesAndAFailureKeepsLevelAndBonus)
{
    struct Case {
        const char* name;
        int rate;
        bool drawZero;
        bool succeeds;
    };
    const Case cases[] = {
        {"rate 1000, any draw", 1000, false, true},
        {"rate 0, draw 0", 0, true, true},
        {"rate 0, another draw", 0, false, false},
    };
    for (const Case& c : cases) {
        SetBalances(500, 300);
        // Well-formed XML with a different root element, so the request itself succeeds but brings
        // no answer.
        server.QueueRawReply(kScript, "<?xml version=\"1.0\"?><other/>");
        Offer(c.rate, 20, 10);
        // Gives a seed whose draw is 0 or is not 0. With rate 0, a draw of 0 succeeds because 0 is
        // not below 0, while a draw of 1 already fails. Rate 1000 is above the highest draw, 999.
        const uint32_t seed = SeedForDraw(c.drawZero);
        PressUpgrade();
        // Must come after the press, which would overwrite the seed, and before the frames in
        // which the attempt is decided.
        VtRandom::Initialize(seed); // the wheel seeds with the clock when it starts
        ASSERT_TRUE(FramesUntil([this] { return Parked() != nullptr; })) << c.name;
        const ItemUpgradeResult result = *Parked();
        EXPECT_EQ(c.succeeds, page->IsUpgradeSucceeded()) << c.name;
        EXPECT_EQ(c.succeeds ? 0 : 1, result.result) << c.name;
        EXPECT_EQ(c.succeeds ? 3 : 2, result.levelAfter) << c.name;
        EXPECT_EQ(c.succeeds ? 3 : 7, result.bonusAfter) << c.name << ": next bonus is 0 + level 3";
        EXPECT_EQ(7, result.bonusBefore) << c.name;
        // A failed attempt costs the same as a successful one.
        EXPECT_EQ(480, Blue()) << c.name;
        EXPECT_EQ(290, Leaf()) << c.name;
        ASSERT_TRUE(RunWheelToEnd()) << c.name;
        EXPECT_EQ(c.succeeds ? 3 : 2, Item()->upgradeCount) << c.name;
        EXPECT_EQ(c.succeeds ? 3 : 7, Item()->upgradeValue) << c.name;
        EXPECT_TRUE(Player()->LoadDataFile()) << c.name << ": the change waits in the local save";
        // A save left on disk would be uploaded ahead of the next row's request. The item then
        // goes back to level 2 and bonus 7, as the level 3 offer needs, and reopening the page
        // drops the old wheel and result.
        Player()->DeleteDataFile();
        Item()->upgradeCount = 2;
        Item()->upgradeValue = 7;
        Popups()->CloseAll();
        Close();
        Open();
    }
}

// A table leaf byte of 200 reads as -56: the offer's leaf price is negative, which charges
// nothing rather than crediting leaf.
TEST_F(Upgrading, ANegativeLeafPriceOnTheDeviceCreditsNothing)
{
    SetBalances(500, 300);
    // The error status sends the decision to the device, and rate 1000 makes it a sure success.
    server.QueueReply(kScript, XmlReply(), Status(500));
    Offer(1000, 20, 200);
    ASSERT_LT(page->GetUpgradeOffer().leafPrice, 0);
    PressUpgrade();
    ASSERT_TRUE(FramesUntil([this] { return Parked() != nullptr; }));
    EXPECT_EQ(480, Blue());
    // Subtracting -56 would have given 356.
    EXPECT_EQ(300, Leaf());
}

// The save upload that goes ahead of the request fails: the held attempt is decided here.
TEST_F(Upgrading, AFailedSaveUploadDecidesTheHeldAttemptOnTheDevice)
{
    SetBalances(500, 300);
    // A local save on disk is what makes the page upload it before the upgrade request.
    Player()->SaveDataFile();
    server.QueueReply("save_data", XmlReply(), Status(500));
    Offer(1000, 20, 10);
    PressUpgrade();
    ASSERT_TRUE(FramesUntil([this] { return Parked() != nullptr; }));
    EXPECT_EQ(3, Parked()->levelAfter);
    EXPECT_EQ(480, Blue());
    EXPECT_TRUE(SawRequest("save_data"));
    // The upgrade request is held back until the upload is through, so after the failure it is
    // never sent. Rate 1000 leaves nothing to chance, and the level becomes 3.
    EXPECT_FALSE(SawRequest(kScript));
}

TEST_F(Upgrading, CancellingIsRefusedDuringTheGuidedUpgradeStep)
{
    testsupport::TutorialScriptWriter script;
    for (int step = 0; step <= 9; ++step)
        script.Step(2, step, 0, {{"SKIP_STAGE", "9"}});
    env.UseTutorialScript(script.Document());
    TutorialManager* tutorial = TutorialManager::GetInstance();
    tutorial->SetCategory(2);
    // Nine completions pass steps 0 to 8 and leave step 9 active, the one that blocks cancelling.
    for (int step = 0; step < 9; ++step)
        tutorial->CompleteStep();
    ASSERT_TRUE(tutorial->IsStepActive(9));
    Offer(500, 0, 0);
    ASSERT_TRUE(PopupInspector::ClickButton(page->GetUpgradePopup(), 104));
    Frame();
    EXPECT_NE(-1, page->GetUpgradePopup()) << "step 9 keeps the offer open";
    // With step 9 completed, the same button on the same popup closes it.
    tutorial->CompleteStep();
    ASSERT_TRUE(PopupInspector::ClickButton(page->GetUpgradePopup(), 104));
    Frame();
    EXPECT_EQ(-1, page->GetUpgradePopup());
}

} // namespace upgradingtest
