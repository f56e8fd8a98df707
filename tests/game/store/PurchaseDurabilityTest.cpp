/*
 * Breaks one billing step of a store purchase and checks that the paid product is neither lost nor
 * bought twice. A reply queued or dropped on the billing server makes the first attempt fail,
 * which leaves one entry in the kept-purchases file. The next request then finishes that entry in
 * place of its own product, so a test often asks for one catalogue index and expects the other.
 * The last test goes through the sale popup, where the report to the game server must name the
 * product that was completed.
 */
#include "game/foundation/player/SaleOffer.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/popups/events/PopupBuyEvent.h"
#include "game/store/PurchaseResultReporter.h"
#include "port/core/Paths.h"
#include "port/core/Settings.h"
#include "tests/game/store/ReporterAccess.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/OfferTestBed.h"
#include "tests/support/net/BillingServer.h"
#include "tests/support/net/GameServerFake.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/player/PendingPurchaseFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::BillingServer;
using testsupport::OfferTestBed;

// The kept purchases as the file holds them.
std::vector<testsupport::PendingPurchaseEntry> Pending()
{
    const auto entries = testsupport::PendingPurchaseFile::Read(port::Paths::Documents());
    // An unreadable file is recorded as a failure here but returned as an empty list, so a
    // caller's check for emptiness passes on it.
    EXPECT_TRUE(entries.has_value()) << "the kept purchases read as a property list";
    return entries.value_or(std::vector<testsupport::PendingPurchaseEntry>());
}

// The whole chain: reporter, publisher network, bridge, billing flow, library, sandbox
// store and the billing scripts, with the catalogue's "pack_7" and "pack_8".
class PurchaseDurability : public ::testing::Test {
  protected:
    PurchaseDurability()
    {
        port::Settings::Set("store_mode", "sandbox");
        Reporter()->BeginPayment();
    }

    // The outcome of a purchase of the catalogue entry.
    int Buy(int idx)
    {
        EXPECT_TRUE(Reporter()->StartPurchase(0, idx, 99));
        int outcome = PurchaseResultReporter::kNone;
        testsupport::ReplyPump::Until(
            [&] {
                // Once an outcome is held the reporter is not asked again, so another pass of the
                // condition cannot overwrite it. If the wait gives up, kNone is returned and the
                // caller's comparison with kPaid or kFailed fails.
                if (outcome == PurchaseResultReporter::kNone)
                    outcome = Reporter()->TakeResult();
                return outcome != PurchaseResultReporter::kNone;
            },
            [] {}, 10);
        return outcome;
    }

    // Declared before the billing server, which is built on the bed's server and so must also be
    // destroyed first.
    OfferTestBed bed{7, 8};
    BillingServer billing{bed.Server()};
};

TEST_F(PurchaseDurability, APaidPurchaseWhoseVerifyFailedCompletesAsItselfOnTheNextRequest)
{
    billing.QueueDrop(BillingServer::kVerify);
    EXPECT_EQ(PurchaseResultReporter::kFailed, Buy(7));
    ASSERT_EQ(1u, Pending().size());
    EXPECT_EQ("pack_7", Pending()[0].itemId);
    // Copied now, because the entry is gone from the file once the next request completes it.
    const std::string transactionId = Pending()[0].tId;

    EXPECT_EQ(PurchaseResultReporter::kPaid, Buy(8));
    EXPECT_EQ(7, Reporter()->GetBoughtIdx()) << "the kept purchase completes, not the one asked for";
    EXPECT_TRUE(billing.Consumed().count(transactionId));
    EXPECT_TRUE(Pending().empty());
    // Counted before the last purchase, which registers pack_8 itself; the single request so far
    // is pack_7's.
    EXPECT_EQ(1u, billing.BodiesOf(BillingServer::kRegister).size()) << "pack_8 was not bought";

    EXPECT_EQ(PurchaseResultReporter::kPaid, Buy(8));
    EXPECT_EQ(8, Reporter()->GetBoughtIdx());
}

TEST_F(PurchaseDurability, ARefusedConsumeKeepsThePurchaseUntilTheServerConsumesIt)
{
    billing.QueueReply(BillingServer::kConsume, "{\"resCode\":5}");
    EXPECT_EQ(PurchaseResultReporter::kFailed, Buy(7));
    ASSERT_EQ(1u, Pending().size());
    EXPECT_TRUE(billing.Consumed().empty());

    // Both requests name product 7, so the index cannot tell the kept purchase from a new one; the
    // empty file and the single consumed entry show that one purchase was finished, not two.
    EXPECT_EQ(PurchaseResultReporter::kPaid, Buy(7));
    EXPECT_EQ(7, Reporter()->GetBoughtIdx());
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(1u, billing.Consumed().size());
}

// The server consumed it but its reply was lost: the next request finds it consumed.
TEST_F(PurchaseDurability, AConsumeWhoseReplyWasLostDoesNotBlockLaterPurchases)
{
    EXPECT_EQ(PurchaseResultReporter::kPaid, Buy(7));
    billing.QueueDrop(BillingServer::kConsume);
    EXPECT_EQ(PurchaseResultReporter::kFailed, Buy(8));
    ASSERT_EQ(1u, Pending().size());

    // Asking for 7 while 8 is kept makes the index show which one completed; the same request
    // repeated on an empty file then yields 7.
    EXPECT_EQ(PurchaseResultReporter::kPaid, Buy(7));
    EXPECT_EQ(8, Reporter()->GetBoughtIdx());
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(PurchaseResultReporter::kPaid, Buy(7));
    EXPECT_EQ(7, Reporter()->GetBoughtIdx());
}

// The sale offer asks for pack_8 while pack_7 waits from an earlier attempt: pack_7 completes,
// the offer reports it, takes the totals and stays on sale; its own extras are not granted.
TEST_F(PurchaseDurability, AnOfferWhosePurchaseCompletesAnEarlierOneReportsThatOne)
{
    billing.QueueDrop(BillingServer::kVerify);
    EXPECT_EQ(PurchaseResultReporter::kFailed, Buy(7));
    ASSERT_EQ(1u, Pending().size());

    UserDataManager* player = UserDataManager::GetInstance();
    ::SaleOffer offers[2];
    offers[0].idx = 8;
    offers[0].leaf = 100;
    offers[1].idx = 9;
    player->SetSaleOffers(offers, 2);
    // Read after the offers are set, as the baseline for the check that completing pack_7 does not
    // move the schedule.
    const double nextOffer = player->GetSaleOfferSchedule()->nextOfferTime;
    PopupManager* popups = PopupManager::GetInstance();
    const PopupHandle handle = popups->OpenPopup(kPopupBuyEvent, 24, "");
    auto* popup = popups->FindPopupAs<PopupBuyEvent>(handle, kPopupBuyEvent);
    ASSERT_NE(nullptr, popup);
    bed.Frames(20);
    // Queued before the tap that leads to the report. It answers for product 7 with a leaf total
    // of 60.
    bed.Server().QueueReply("salesbuyresult", testsupport::GameServerFake::SalesBuyResultReply(1, "", 7, 60, 100, 5));
    bed.Tap(popup->GetButton(0));
    ASSERT_TRUE(bed.FramesUntil([] {
        const auto message = OfferTestBed::Newest(1);
        return message && message->text == OfferTestBed::Text("bls_purchase_successed");
    }));

    const auto reports = bed.RequestsOf("salesbuyresult");
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ("7", reports[0].params.at("salesidx"));
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(1u, billing.BodiesOf(BillingServer::kRegister).size()) << "pack_8 was not bought";
    // Exactly the reply's total: the 100 leaf of the pack_8 offer are not added to it.
    EXPECT_EQ(60, player->GetPlayerValues()->leaf);
    EXPECT_EQ(nextOffer, player->GetSaleOfferSchedule()->nextOfferTime) << "the offer stays on sale";
    ASSERT_TRUE(testsupport::PopupInspector::ClickButton(popup->GetMessageHandle(), PopupBuyEvent::kMessageButton));
    bed.Frames(2);
    EXPECT_EQ(popup, popups->FindPopup(handle)) << "the player can tap again for his product";
}

} // namespace
