/*
 * Runs the event offer web popup from the player's event goods to a purchase report at a fake
 * server. A test first hands the player two offers and a display mode, then opens the popup, which
 * builds its buttons from them, and taps by button id. Leaf offers go straight to the server,
 * while store offers wait for a scripted payment. Results are read from the recorded requests, the
 * open popups and the player's values.
 */
#include "engine/platform/input/VtTimer.h"
#include "engine/platform/widgets/VtWebView.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/popups/events/PopupBuyEventWebView.h"
#include "tests/game/popups/PopupTestValues.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/standins/PublisherScript.h"
#include "tests/support/app/testbeds/OfferTestBed.h"
#include "tests/support/net/GameServerFake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::GameServerFake;
using testsupport::OfferTestBed;
using testsupport::PublisherScript;

// A loopback address, so the page is never fetched from an outside host.
constexpr const char* kPage = "http://127.0.0.1:9/event.html";

// Offer 0 of `firstType`, offer 1 of `secondType`; leaf-typed prices are leaf.
void GiveEventGoods(int mode, int firstType, int firstPrice, int secondType, int secondPrice)
{
    EventGoods goods;
    // The second value is the sales index the report carries: offer 1 holds 8, and buying it sends
    // "8" as salesidx. The fifth value is the price.
    goods.offers[0] = {firstType, 7, 5, 0, firstPrice, 100};
    goods.offers[1] = {secondType, 8, 0, 0, secondPrice, 300};
    Player()->SetEventGoods(&goods, kPage, mode);
}

class WebOffer : public ::testing::Test {
  protected:
    // Call GiveEventGoods first, since the popup takes its buttons from the goods. The pointer is
    // looked up before the opening frames because the popup may finish during them, as it does
    // without goods.
    void Open()
    {
        handle = PopupManager::GetInstance()->OpenPopup(kPopupBuyEventWebView, 24, "");
        popup = PopupManager::GetInstance()->FindPopupAs<PopupBuyEventWebView>(handle, kPopupBuyEventWebView);
        ASSERT_NE(nullptr, popup);
        bed.Frames(kOpeningFrames);
    }
    // Compares pointers without reading through popup, so it can be asked after the popup has
    // gone.
    bool IsOpen() const { return PopupManager::GetInstance()->FindPopup(handle) == popup; }
    std::vector<int> ButtonIds() const
    {
        std::vector<int> ids;
        // Walks the ids upwards and includes kShopButton, so expected lists must be in ascending
        // order, and a button with a higher id would go unnoticed.
        for (int id = 0; id <= PopupBuyEventWebView::kShopButton; ++id) {
            if (popup->GetButton(id))
                ids.push_back(id);
        }
        return ids;
    }

    // The same two numbers that GiveEventGoods writes as the sales indexes of its offers.
    OfferTestBed bed{7, 8};
    PopupHandle handle = -1;
    PopupBuyEventWebView* popup = nullptr;
};

TEST_F(WebOffer, TheDisplayModeChoosesTheButtons)
{
    struct Case {
        int mode;
        std::vector<int> ids;
    };
    // Buttons 0 and 1 buy the offers: mode 1 shows the first, mode 2 both, and mode 3 replaces
    // them with button 5. Modes 0 and 4 leave just 3 and 4, which are present in every case.
    const Case cases[] = {{1, {0, 3, 4}}, {2, {0, 1, 3, 4}}, {3, {3, 4, 5}}, {0, {3, 4}}, {4, {3, 4}}};
    for (const Case& c : cases) {
        GiveEventGoods(c.mode, 0, 199, 0, 499);
        Open();
        EXPECT_EQ(c.ids, ButtonIds()) << "mode " << c.mode;
        PopupManager::GetInstance()->CloseAll();
    }
}

// The price is compared with the leaf held: equal buys, greater is refused. Leaf
// purchases go straight to the report, without the store and without a receipt.
TEST_F(WebOffer, LeafPricesUpToTheLeafHeldAreBoughtWithoutTheStore)
{
    // Offer 0 costs one leaf more than the player holds and offer 1 exactly what is held, so the
    // two taps test both sides of the limit.
    GiveEventGoods(2, EventGoods::kLeafType, OfferTestBed::kLeaf + 1, EventGoods::kLeafType, OfferTestBed::kLeaf);
    Open();
    bed.Tap(popup->GetButton(0));
    bed.Frames(2);
    auto banner = OfferTestBed::Newest(kPopupAutoText);
    ASSERT_TRUE(banner);
    EXPECT_EQ(OfferTestBed::Text("serv_msg_002"), banner->text);
    // The refusal is made in the game itself: no request has gone out.
    EXPECT_TRUE(bed.RequestsOf(kSaleScript).empty());

    // Queued before the tap, so the answer is ready when the report arrives.
    bed.Server().QueueReply(kSaleScript, GameServerFake::SalesBuyResultReply(1, "", 8, 300, 100, 5));
    bed.Tap(popup->GetButton(1));
    ASSERT_TRUE(bed.FramesUntil([] { return OfferTestBed::Newest(kPopupMessageBox).has_value(); }));
    const auto reports = bed.RequestsOf(kSaleScript);
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ("1", reports[0].params.at("salestype"));
    EXPECT_EQ("8", reports[0].params.at("salesidx"));
    EXPECT_EQ("", reports[0].params.at("receipt"));
    EXPECT_EQ("4", reports[0].params.at("eventlure"));
    // The balance is taken from the reply. Subtracting the price from the leaf held would have
    // left 0, not 300.
    EXPECT_EQ(300, Player()->GetPlayerValues()->leaf);
    EXPECT_FALSE(popup->GetWebView()->IsActive()) << "the page hides under the success message";
}

// Only a store offer of type 0 sends the receipt; type 2 is bought in the store too.
TEST_F(WebOffer, TheReceiptGoesOutOnlyForSalesTypeZero)
{
    // Contains quotes, =, + and &, so an equal value at the server also shows that the receipt
    // survives being sent as a request parameter.
    const std::string receipt = R"({"ProuctID":5,"sig":"x=y+z&w"})";
    for (int type : {0, 2}) {
        GiveEventGoods(1, type, 199, 0, 0);
        Open();
        bed.Server().QueueReply(kSaleScript, GameServerFake::SalesBuyResultReply(1, "", 7, 10, 100, 5));
        bed.Tap(popup->GetButton(0));
        bed.Frames(2);
        // Payment is reported only after the tap has had two frames to start the purchase.
        PublisherScript::PurchasePaid(receipt);
        ASSERT_TRUE(bed.FramesUntil([] { return OfferTestBed::Newest(kPopupMessageBox).has_value(); })) << type;
        // One test bed serves both passes, so the last request is the one that belongs to this
        // type.
        EXPECT_EQ(type == 0 ? receipt : "", bed.RequestsOf(kSaleScript).back().params.at("receipt")) << type;
        // A message box left open here would end the next pass's wait before its own reply came.
        PopupManager::GetInstance()->CloseAll();
    }
}

TEST_F(WebOffer, ThePageHidesWhileAPopupOpenedAfterItIsOpen)
{
    GiveEventGoods(2, 0, 199, 0, 499);
    Open();
    ASSERT_NE(nullptr, popup->GetWebView());
    EXPECT_TRUE(popup->GetWebView()->IsActive());
    const PopupHandle above = PopupManager::GetInstance()->OpenPopup(kPopupMessageBox, 24, "above");
    // The page's visibility is checked after a frame has run, both when the other popup opens and
    // when it closes.
    bed.Frame();
    EXPECT_FALSE(popup->GetWebView()->IsActive());
    PopupManager::GetInstance()->ClosePopup(above);
    bed.Frame();
    EXPECT_TRUE(popup->GetWebView()->IsActive());
}

// Closing with the tick stores today's day and clears once-flag 6; without it nothing changes.
TEST_F(WebOffer, NotTodayStoresTheDayAndTurnsTheOnceFlagOff)
{
    // Only the day of the month, 17, is compared below.
    bed.Env().SetLocalTime(2026, 3, 17, 10, 0);
    for (bool ticked : {false, true}) {
        // Both values are reset in each pass, to 0 and true, so that a stored day and a cleared
        // flag can be told from no change.
        Player()->SetNotTodayDay(0);
        Player()->SetOnceFlag(PopupBuyEventWebView::kNotTodayFlag, true);
        GiveEventGoods(1, 0, 199, 0, 0);
        Open();
        if (ticked) {
            bed.Tap(popup->GetButton(PopupBuyEventWebView::kNotTodayButton));
            bed.Frame();
            EXPECT_TRUE(popup->IsNotTodayTicked());
        }
        bed.Tap(popup->GetButton(PopupBuyEventWebView::kCloseButton));
        bed.Frames(2);
        EXPECT_FALSE(IsOpen());
        EXPECT_EQ(ticked ? 17 : 0, Player()->GetNotTodayDay()) << ticked;
        EXPECT_EQ(!ticked, Player()->GetOnceFlag(PopupBuyEventWebView::kNotTodayFlag)) << ticked;
    }
}

TEST_F(WebOffer, WithoutEventGoodsItFinishesWithABanner)
{
    // No goods were given, so the popup is created and found, then closes itself within the
    // opening frames. The banner is a popup of its own and outlives it.
    Open();
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(OfferTestBed::Text("serv_msg_100"), OfferTestBed::Newest(kPopupAutoText)->text);
}

} // namespace
