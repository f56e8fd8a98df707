/*
 * Plays the sale-offer popup from its slots through store purchase, server report and closing.
 * GiveSaleOffer must run before Open, because a popup that finds no offers ends by itself. A
 * purchase then takes two frames after the tap, an outcome sent through PublisherScript and a
 * reply queued on the fake server, which decides whether totals are applied, the report is sent
 * again or the popup returns to browsing. The purchase reporter and the popup's retry time are
 * shared state, so several tests check that the reporter is no longer busy or that the retry time
 * is set.
 */
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/saves/ProfileBlock.h"
#include "game/foundation/saves/ProfileBlockFile.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/events/PopupBuyEvent.h"
#include "game/popups/events/PopupBuyEvent2.h"
#include "game/popups/events/PopupBuyEventWebView.h"
#include "game/store/PurchaseResultReporter.h"
#include "tests/game/popups/PopupTestValues.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/standins/PublisherScript.h"
#include "tests/support/app/testbeds/OfferTestBed.h"
#include "tests/support/net/GameServerFake.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using testsupport::GameServerFake;
using testsupport::OfferTestBed;
using testsupport::PopupInspector;
using testsupport::PublisherScript;

// A store receipt as the bridge hands it over: JSON with "=", "+", "&" and quotes.
constexpr const char* kReceipt = R"({"ProuctID":123456789012,"signature":"a+b=c&d==","note":"it's \"ok\""})";

// Fills the player's two sale offers; the second gets no bonus, so its slot must show zeros.
// Inside this function SaleOffer means the game's record. The fixture below takes the same name
// within this namespace, so the function has to stay above it.
void GiveSaleOffer(int firstIdx, int secondIdx)
{
    SaleOffer offers[2];
    offers[0].idx = firstIdx;
    offers[0].leaf = 100;
    offers[0].bonusLeaf = 20;
    offers[0].bonusBlue = 5;
    offers[0].goodsPrice = 1;
    // The whole price and the price in cents differ on purpose (1 and 199), which shows that the
    // slot takes the cents.
    offers[0].goodsPriceCents = 199;
    offers[1].idx = secondIdx;
    offers[1].leaf = 300;
    offers[1].goodsPriceCents = 499;
    Player()->SetSaleOffers(offers, 2);
}

bool HasSuccessMessage()
{
    auto message = OfferTestBed::Newest(kPopupMessageBox);
    return message && message->text == OfferTestBed::Text("bls_purchase_successed");
}

// Holds the popup under test and a bed whose store lists products 7 and 8. Open is not part of the
// setup, because the tests first decide which offers exist.
class SaleOffer : public ::testing::Test {
  protected:
    void Open()
    {
        handle = PopupManager::GetInstance()->OpenPopup(kPopupBuyEvent, 24, "");
        popup = PopupManager::GetInstance()->FindPopupAs<PopupBuyEvent>(handle, kPopupBuyEvent);
        ASSERT_NE(nullptr, popup);
        // The popup needs these frames before it can be tapped; without offers it also ends within
        // them.
        bed.Frames(kOpeningFrames);
    }
    bool IsOpen() const { return PopupManager::GetInstance()->FindPopup(handle) == popup; }

    OfferTestBed bed{7, 8};
    PopupHandle handle = -1;
    PopupBuyEvent* popup = nullptr;
};

TEST_F(SaleOffer, TheSlotsComeFromTheSaleOfferRecord)
{
    GiveSaleOffer(7, 8);
    Open();
    const PopupBuyEvent::OfferSlot& first = popup->GetSlot(0);
    EXPECT_EQ(7, first.salesIndex);
    EXPECT_EQ(100, first.firstAmount);
    EXPECT_EQ(20, first.bonus);
    // The 5 bonus blue of the record appear as the slot's second amount, under kind 1.
    EXPECT_EQ(1, first.secondKind);
    EXPECT_EQ(5, first.secondAmount);
    EXPECT_EQ(199, first.price) << "prices stay in cents";
    EXPECT_EQ(0, popup->GetSlot(1).bonus) << "an entry the server left empty shows zeros";
}

TEST_F(SaleOffer, WithoutAnOfferItFinishesWithABanner)
{
    Open();
    EXPECT_FALSE(IsOpen());
    auto banner = OfferTestBed::Newest(kPopupAutoText);
    ASSERT_TRUE(banner);
    EXPECT_EQ(OfferTestBed::Text("serv_msg_000"), banner->text);
}

// The click frame only selects; the store purchase starts on the next frame. The paid
// purchase is reported with the receipt, the totals and gains are applied and the next
// offer waits a year.
TEST_F(SaleOffer, APaidPurchaseIsReportedWithTheReceiptAndAppliesTheTotals)
{
    GiveSaleOffer(7, 8);
    Open();
    PurchaseResultReporter* reporter = PurchaseResultReporter::GetInstance();
    bed.Tap(popup->GetButton(0));
    bed.Frame();
    EXPECT_FALSE(reporter->IsBusy()) << "nothing is bought in the frame of the click";
    EXPECT_EQ(0, OfferTestBed::CountOfType(kPopupNetworkIndicator));
    bed.Frame();
    EXPECT_TRUE(reporter->IsBusy());
    EXPECT_EQ(1, OfferTestBed::CountOfType(kPopupNetworkIndicator));
    bed.Env().RunMainTasks();
    testsupport::FakeRequestRecord registered;
    // Waits for the registration to reach the server before the store reports the payment; the
    // item name pack_7 is formed with the sale index 7.
    ASSERT_TRUE(bed.Server().WaitFor("cs_billing_regist_v3", testsupport::kWaitLimitSeconds, &registered));
    EXPECT_EQ("pack_7", registered.params["ItemId"]);
    EXPECT_EQ("N", registered.params["GiftFlag"]);

    bed.Server().QueueReply(kSaleScript, GameServerFake::SalesBuyResultReply(1, "", 7, 230, 105, 9));
    PublisherScript::PurchasePaid(kReceipt);
    ASSERT_TRUE(bed.FramesUntil(HasSuccessMessage));
    EXPECT_EQ(0, OfferTestBed::CountOfType(kPopupNetworkIndicator));

    const auto reports = bed.RequestsOf(kSaleScript);
    ASSERT_EQ(1u, reports.size());
    const auto& params = reports[0].params;
    EXPECT_EQ(kReceipt, params.at("receipt"));
    // The order number is the receipt's ProuctID. 123456789012 is larger than any 32-bit integer,
    // so this also shows that the number is not cut off on its way into the report.
    EXPECT_EQ("123456789012", params.at("OrderID"));
    EXPECT_EQ("7", params.at("salesidx"));
    EXPECT_EQ("0", params.at("salestype"));
    EXPECT_EQ("42", params.at("seq"));
    EXPECT_EQ("30", params.at("carrierid"));
    EXPECT_EQ(0u, params.count("eventlure"));

    const PlayerValues* values = Player()->GetPlayerValues();
    // The reply carries totals, not gains: leaf becomes exactly 230, whatever it was before.
    EXPECT_EQ(230, values->leaf);
    EXPECT_EQ(105, values->blue);
    EXPECT_EQ(9, values->soul);
    // 31536000 is 365 days of 86400 seconds. The 5 seconds of tolerance cover the time that passes
    // between the purchase and this check.
    EXPECT_NEAR(TimeManager::GetInstance()->GetWallClock() + 31536000.0,
                Player()->GetSaleOfferSchedule()->nextOfferTime, 5.0);
    std::string saved;
    ASSERT_TRUE(testsupport::TestRoots::ReadFile(bed.Env().SaveFolder() + "/rx_private_data.dat", &saved));
    // Read is given only a pointer and no length, so the size has to be right before it is called.
    ASSERT_EQ(ProfileBlockFile::kFileBytes, saved.size());
    ProfileBlock profile;
    ProfileBlockFile::Read(reinterpret_cast<const uint8_t*>(saved.data()), &profile);
    // Compared exactly, since the time must come back from the file without any rounding.
    EXPECT_EQ(Player()->GetSaleOfferSchedule()->nextOfferTime, profile.saleOffer.nextOfferTime)
        << "the year's pause is saved with the purchase";

    ASSERT_TRUE(PopupInspector::ClickButton(popup->GetMessageHandle(), PopupBuyEvent::kMessageButton));
    bed.Frames(2);
    EXPECT_FALSE(IsOpen()) << "confirming the success message finishes the offer";
}

// Each resend replaces the indicator; the report goes again only after five seconds.
TEST_F(SaleOffer, TransferFailuresResendAfterFiveSecondsUnderOneIndicator)
{
    GiveSaleOffer(7, 8);
    Open();
    testsupport::FakeReplyOptions failing;
    failing.status = 500;
    // Replies are used up in the order they are queued: the first two reports fail with status 500
    // and the third succeeds.
    bed.Server().QueueReply(kSaleScript, testsupport::XmlReply(), failing);
    bed.Server().QueueReply(kSaleScript, testsupport::XmlReply(), failing);
    bed.Server().QueueReply(kSaleScript, GameServerFake::SalesBuyResultReply(1, "", 7, 50, 100, 5));
    bed.Tap(popup->GetButton(1));
    // The first frame takes the click and the second starts the store purchase, so the paid
    // outcome finds a purchase waiting.
    bed.Frames(2);
    PublisherScript::PurchasePaid("");
    // The value of sent is the number of reports so far: round 1 begins with one and ends with
    // two, round 2 ends with three.
    for (size_t sent = 1; sent <= 2; ++sent) {
        // In the second round this has to find a newly set time, so the retry time must have gone
        // back to zero when the report was sent again; a leftover value would fail the five-second
        // check below.
        ASSERT_TRUE(bed.FramesUntil([&] { return PopupBuyEvent::s_retryTime != 0.0; })) << sent;
        EXPECT_EQ(sent, bed.RequestsOf(kSaleScript).size());
        EXPECT_EQ(1, OfferTestBed::CountOfType(kPopupNetworkIndicator));
        const double due = PopupBuyEvent::s_retryTime;
        EXPECT_NEAR(TimeManager::GetInstance()->GetTotalTime() + 5.0, due, 0.5);
        while (TimeManager::GetInstance()->GetTotalTime() + 0.05 < due) {
            bed.Frame();
            ASSERT_EQ(sent, bed.RequestsOf(kSaleScript).size()) << "resent before its time";
        }
        ASSERT_TRUE(bed.FramesUntil([&] { return bed.RequestsOf(kSaleScript).size() == sent + 1; })) << sent;
        EXPECT_EQ(1, OfferTestBed::CountOfType(kPopupNetworkIndicator));
    }
    ASSERT_TRUE(bed.FramesUntil(HasSuccessMessage));
    EXPECT_EQ(3u, bed.RequestsOf(kSaleScript).size());
    EXPECT_EQ(0, OfferTestBed::CountOfType(kPopupNetworkIndicator));
    EXPECT_EQ(0u, bed.RequestsOf(kSaleScript)[2].params.count("receipt")) << "an empty receipt is not sent";
}

// A product the store does not list never gets an outcome: the wait ends at once.
TEST_F(SaleOffer, AnUnlistedProductClosesTheWaitWithTheFailureBanner)
{
    // The bed's store lists only 7 and 8, so the first slot's product 9 is unknown to it.
    GiveSaleOffer(9, 8);
    Open();
    bed.Tap(popup->GetButton(0));
    bed.Frames(2);
    EXPECT_EQ(0, OfferTestBed::CountOfType(kPopupNetworkIndicator));
    EXPECT_FALSE(PurchaseResultReporter::GetInstance()->IsBusy());
    auto banner = OfferTestBed::Newest(kPopupAutoText);
    ASSERT_TRUE(banner);
    EXPECT_EQ(OfferTestBed::Text("serv_msg_015"), banner->text);
    EXPECT_TRUE(IsOpen());
}

// Goes through three endings in one popup, each followed by a new tap or a final check that it is
// still usable. Cancelling shows only a banner, while a store failure and a server refusal open a
// message box that must be confirmed before going on.
TEST_F(SaleOffer, StoreFailuresAndRefusalsGoBackToBrowsing)
{
    GiveSaleOffer(7, 8);
    Open();
    bed.Tap(popup->GetButton(0));
    bed.Frames(2);
    PublisherScript::PurchaseCancelled();
    bed.Frame();
    EXPECT_EQ(OfferTestBed::Text("serv_msg_016"), OfferTestBed::Newest(kPopupAutoText)->text);

    bed.Tap(popup->GetButton(0));
    bed.Frames(2);
    PublisherScript::PurchaseFailed();
    bed.Frame();
    EXPECT_EQ(OfferTestBed::Text("serv_msg_015"), OfferTestBed::Newest(kPopupMessageBox)->text);
    ASSERT_TRUE(PopupInspector::ClickButton(popup->GetMessageHandle(), PopupBuyEvent::kMessageButton));
    bed.Frame();

    // A first argument of 0 makes the reply a refusal, and the second is the key of the text shown
    // to the player.
    bed.Server().QueueReply(kSaleScript, GameServerFake::SalesBuyResultReply(0, "sold_out"));
    bed.Tap(popup->GetButton(0));
    bed.Frames(2);
    PublisherScript::PurchasePaid(kReceipt);
    ASSERT_TRUE(bed.FramesUntil([] {
        auto message = OfferTestBed::Newest(kPopupMessageBox);
        return message && message->text == OfferTestBed::Text("sold_out");
    }));
    // The store took the payment but the server refused the sale, so the leaf total must still be
    // the bed's starting value.
    EXPECT_EQ(OfferTestBed::kLeaf, Player()->GetPlayerValues()->leaf);
    ASSERT_TRUE(PopupInspector::ClickButton(popup->GetMessageHandle(), PopupBuyEvent::kMessageButton));
    bed.Frames(2);
    EXPECT_TRUE(IsOpen());
    EXPECT_FALSE(PurchaseResultReporter::GetInstance()->IsBusy());
}

// The close button asks first: 104 stays, 11 leaves. The event-goods layout closes at once.
TEST_F(SaleOffer, ClosingAsksForConfirmationOnlyInTheSaleOffer)
{
    GiveSaleOffer(7, 8);
    Open();
    bed.Tap(popup->GetButton(PopupBuyEvent::kCloseButton));
    bed.Frame();
    auto confirm = OfferTestBed::Newest(kPopupMessageBox);
    ASSERT_TRUE(confirm);
    EXPECT_EQ(OfferTestBed::Text("lure_window_close"), confirm->text);
    ASSERT_TRUE(PopupInspector::ClickButton(confirm->handle, PopupBuyEvent::kConfirmCancelButton));
    // Gives the popup time to react to the answer, so that staying open is a result and not just a
    // delay.
    bed.Frames(2);
    EXPECT_TRUE(IsOpen());
    bed.Tap(popup->GetButton(PopupBuyEvent::kCloseButton));
    bed.Frame();
    ASSERT_TRUE(
        PopupInspector::ClickButton(OfferTestBed::Newest(kPopupMessageBox)->handle, PopupBuyEvent::kMessageButton));
    bed.Frames(2);
    EXPECT_FALSE(IsOpen());

    EventGoods goods;
    // One offer is enough for this layout to stay open through its opening frames. No message box
    // is clicked afterwards, so the close button alone must end it.
    goods.offers[0].idx = 7;
    Player()->SetEventGoods(&goods, "", 1);
    const PopupHandle second = PopupManager::GetInstance()->OpenPopup(kPopupBuyEvent2, 24, "");
    auto* layout = PopupManager::GetInstance()->FindPopupAs<PopupBuyEvent2>(second, kPopupBuyEvent2);
    ASSERT_NE(nullptr, layout);
    bed.Frames(kOpeningFrames);
    bed.Tap(layout->GetButton(PopupBuyEvent::kCloseButton));
    bed.Frames(2);
    EXPECT_EQ(nullptr, PopupManager::GetInstance()->FindPopup(second));
}

} // namespace
