/*
 * Drives the recommended-goods popup from its display gates through a purchase to the server's
 * answer. Offers are pushed into the player's data, Show opens the popup and lets it decide
 * whether to stay, and Buy taps an offer. A soul purchase is reported straight away, while a blue
 * one first waits for the store and then keeps a copy of its report in a file until the server
 * answers. The replies are queued on a fake server before the step that triggers the request, and
 * the popup's show counters and retry time are static, so they are not tied to one popup object.
 */
#include "engine/platform/input/VtTimer.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/events/PopupRecommendGoods.h"
#include "game/store/PendingPurchaseReport.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/standins/PublisherScript.h"
#include "tests/support/app/testbeds/OfferTestBed.h"
#include "tests/support/net/GameServerFake.h"
#include "tests/support/player/PendingReportFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using testsupport::GameServerFake;
using testsupport::OfferTestBed;
using testsupport::PendingReportFile;
using testsupport::PublisherScript;

// Frames that Buy lets pass before it taps, so that the popup has finished opening.
constexpr int kOpeningFrames = 20;
constexpr const char* kScript = "salesbuyresult";
constexpr int kBlue = PopupRecommendGoods::kBlueKind;
constexpr int kSoul = PopupRecommendGoods::kSoulKind;

// Adds one offer with fixed amounts; the count of 30 and bonus of 3 come back later as the amount
// and bonus in the report file. Kind and index are narrowed to uint8_t, so they must stay within 0
// to 255.
void Offer(int kind, int index, int price)
{
    RecommendOffer offer;
    offer.inAppType = static_cast<uint8_t>(kind);
    offer.index = static_cast<uint8_t>(index);
    offer.flag = 1;
    offer.price = price;
    offer.count = 30;
    offer.bonusCount = 3;
    offer.percent = 20;
    Player()->PushRecommendOffer(offer);
}

std::string Folder()
{
    return Player()->GetSaveFolderPath();
}

// Shared setup for the popup tests: a bed whose store products are 21 and 22, the popup's handle
// and a plain pointer to it. The popup manager keeps the popup, so the pointer must not be
// dereferenced once the popup has closed.
class RecommendGoods : public ::testing::Test {
  protected:
    // Makes the 9th the current day, which the gate cases rely on: a marked day of 8 lies in the
    // past and 9 means already shown. Noon keeps the date from changing while frames run.
    void SetUp() override { bed.Env().SetLocalTime(2026, 5, 9, 12, 0); }

    // Opens the popup and sets it up as the screens do.
    bool Show(int kind)
    {
        handle = PopupManager::GetInstance()->OpenPopup(kPopupRecommendGoods, PopupRecommendGoods::kParam, "");
        popup = PopupManager::GetInstance()->FindPopupAs<PopupRecommendGoods>(handle, kPopupRecommendGoods);
        return popup && popup->SetupOffer(kind);
    }
    // Only compares pointers and never follows popup, so it can be asked after the popup has
    // closed. It needs an earlier Show that found the popup.
    bool IsOpen() const { return PopupManager::GetInstance()->FindPopup(handle) == popup; }
    void Buy(int index)
    {
        bed.Frames(kOpeningFrames);
        bed.Tap(popup->GetOfferButton(index));
        bed.Frame();
    }
    // Static and without arguments, so it can be handed to FramesUntil directly as the condition.
    static bool HasMessage()
    {
        auto message = OfferTestBed::Newest(kPopupMessageBox);
        return message && message->text == OfferTestBed::Text("bls_purchase_successed");
    }

    OfferTestBed bed{21, 22};
    PopupHandle handle = -1;
    PopupRecommendGoods* popup = nullptr;
};

// Two offers of the kind, the kind's counter at its threshold, and not shown yet today.
TEST_F(RecommendGoods, SetupOfferGates)
{
    struct Case {
        const char* name;
        int kind;
        int offers;
        uint16_t count;
        int markedDay;
        bool shown;
    };
    const Case cases[] = {
        {"soul, all gates pass", kSoul, 2, 3, 8, true},
        {"soul, one offer", kSoul, 1, 3, 8, false},
        {"soul, counter below 3", kSoul, 2, 2, 8, false},
        {"soul, already shown today", kSoul, 2, 3, 9, false},
        {"blue, counter 2", kBlue, 2, 2, 8, true},
        {"blue, counter 1", kBlue, 2, 1, 8, false},
        {"another kind", 2, 2, 0, 0, false},
    };
    for (const Case& c : cases) {
        Player()->ClearRecommendOffers();
        for (int i = 0; i < c.offers; ++i)
            Offer(c.kind, 21 + i, 2200);
        // A decoy of another kind is always present. In "soul, one offer" the list thus holds two
        // offers, 21 and 30, but only one soul offer, so a check on the length of the whole list
        // would wrongly let it pass.
        Offer(c.kind == kSoul ? kBlue : kSoul, 30, 2200);
        PopupRecommendGoods::SetShowCount(c.kind, c.count);
        Player()->GetWorldEvents()->SetRecommendDay(c.kind, static_cast<uint8_t>(c.markedDay));
        EXPECT_EQ(c.shown, Show(c.kind)) << c.name;
        // A refused popup is still there when SetupOffer returns false; it takes a frame until it
        // is gone.
        bed.Frame();
        EXPECT_EQ(c.shown, IsOpen()) << c.name;
        // The number of offers is left out on purpose of the comparison: with one soul offer, a
        // counter of 3 and day 8, the popup is not shown, yet the day becomes 9 and the counter 0.
        // A counter below its threshold or a day already marked leaves both values as they were.
        const bool gatePassed = c.count >= (c.kind == kSoul ? 3 : 2) && c.markedDay != 9 && c.kind != 2;
        EXPECT_EQ(gatePassed ? 9 : c.markedDay, Player()->GetWorldEvents()->GetRecommendDay(c.kind)) << c.name;
        EXPECT_EQ(gatePassed ? 0 : c.count, PopupRecommendGoods::GetShowCount(c.kind)) << c.name;
        PopupManager::GetInstance()->CloseAll();
    }
}

// A soul offer is paid with leaf: reported at once, and a success removes every offer of
// the kind.
TEST_F(RecommendGoods, ASoulPurchaseRemovesEveryOfferOfItsKind)
{
    Offer(kSoul, 21, 50);
    Offer(kSoul, 22, 90);
    Offer(kSoul, 23, 120);
    Offer(kBlue, 24, 2200);
    PopupRecommendGoods::SetShowCount(kSoul, 3);
    ASSERT_TRUE(Show(kSoul));
    // Queued before the tap because no store step comes between the tap and the report. The last
    // three arguments are the new leaf, blue and soul totals, hence the 35 soul expected below.
    bed.Server().QueueReply(kScript, GameServerFake::SalesBuyResultReply(1, "", 22, 0, 100, 35));
    Buy(1);
    ASSERT_TRUE(bed.FramesUntil(HasMessage));
    const auto reports = bed.RequestsOf(kScript);
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ("2", reports[0].params.at("salestype"));
    EXPECT_EQ("22", reports[0].params.at("salesidx"));
    EXPECT_EQ("3", reports[0].params.at("eventlure"));
    EXPECT_EQ(35, Player()->GetPlayerValues()->soul);
    // Only offer 22 was bought, but 21 and 23 go with it; the blue offer stays because removal
    // goes by kind.
    ASSERT_EQ(1u, Player()->GetRecommendOffers().size());
    EXPECT_EQ(kBlue, Player()->GetRecommendOffers().front().inAppType);
    ASSERT_TRUE(testsupport::PopupInspector::ClickButton(popup->GetMessageHandle(), 11));
    bed.Frames(2);
    EXPECT_FALSE(IsOpen());
}

// Starts with a blue popup already open: two offers, the counter at blue's threshold of 2 and the
// date set by the base SetUp, which must run first. PayInStore then carries offer 0 up to the
// store's paid outcome.
class PendingReport : public RecommendGoods {
  protected:
    void SetUp() override
    {
        RecommendGoods::SetUp();
        Offer(kBlue, 21, 2200);
        Offer(kBlue, 22, 5500);
        PopupRecommendGoods::SetShowCount(kBlue, 2);
        ASSERT_TRUE(Show(kBlue));
    }
    // Buys offer 0 in the store with the receipt.
    void PayInStore(const std::string& receipt)
    {
        Buy(0);
        // One more frame after the click, so that the store purchase is under way before its
        // outcome is delivered.
        bed.Frame();
        PublisherScript::PurchasePaid(receipt);
    }
};

// The file holds the report exactly as laid out.
TEST_F(PendingReport, TheFileMatchesTheLayoutByteForByte)
{
    RequestParams params;
    // The receipt contains the characters that would break a query string. The "=" must become
    // %3D, "&" %26, the space %20 and the quote %22, or the stored query could not be split back
    // into the same parameters.
    params.SetInt("seq", 42).Set("receipt", "a=b&c \"d\"");
    PendingPurchaseReport::Sale sale;
    sale.salesIndex = 21;
    sale.salesType = 1;
    sale.price = 2200;
    sale.won = 2200;
    sale.amount = 30;
    sale.bonus = 3;
    ASSERT_TRUE(PendingPurchaseReport::Write(params, sale));

    testsupport::PendingReport expected;
    expected.query = "seq=42&receipt=a%3Db%26c%20%22d%22";
    expected.salesIndex = 21;
    expected.salesType = 1;
    expected.price = 2200;
    expected.won = 2200;
    expected.amount = 30;
    expected.bonus = 3;
    std::string written;
    {
        // Read in binary mode so that no byte is translated before the comparison.
        std::ifstream in(Folder() + "/" + PendingReportFile::kName, std::ios::binary);
        written.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(PendingReportFile::Bytes(expected), written);
}

// The receipt reaches the server as it was; the file lives until the status-2 reply of its
// own report, which no reply of another request removes.
TEST_F(PendingReport, TheFileLivesUntilItsOwnReplyAndTheReceiptArrivesUnchanged)
{
    const std::string receipt = R"({"ProuctID":77,"sig":"k=v+w&x","q":"'\""})";
    testsupport::FakeReplyOptions held;
    held.held = true; // until the file was read
    bed.Server().QueueReply(kScript, GameServerFake::SalesBuyResultReply(1, "", 21, 10, 130, 5), held);
    PayInStore(receipt);
    // The request has arrived but its reply is held back, so the report is certainly unanswered
    // while the file is read.
    ASSERT_TRUE(bed.FramesUntil([this] { return bed.RequestsOf(kScript).size() == 1; }));
    const auto report = PendingReportFile::Read(Folder());
    ASSERT_TRUE(report);
    EXPECT_EQ(21, report->salesIndex);
    EXPECT_EQ(1, report->salesType);
    EXPECT_EQ(2200, report->price);
    EXPECT_EQ(2200, report->won) << "the popup repeats the price";
    EXPECT_EQ(30, report->amount);
    EXPECT_EQ(3, report->bonus);
    EXPECT_TRUE(report->zeroTail);
    // The "&" on both sides makes this match the whole value; an index of 210 would not pass for
    // 21.
    EXPECT_NE(std::string::npos, report->query.find("&salesidx=21&")) << report->query;
    EXPECT_NE(std::string::npos, report->query.find("&receipt=%7B%22ProuctID%22")) << report->query;
    EXPECT_EQ(receipt, bed.RequestsOf(kScript)[0].params.at("receipt"));
    EXPECT_EQ("2", bed.RequestsOf(kScript)[0].params.at("eventlure"));

    bed.Server().ReleaseHeld();
    ASSERT_TRUE(bed.FramesUntil(HasMessage));
    EXPECT_FALSE(PendingReportFile::Exists(Folder()));
    EXPECT_EQ(130, Player()->GetPlayerValues()->blue);
}

// The first report is answered with status 500 and the second with success. The file must survive
// the failure and disappear only after the second reply.
TEST_F(PendingReport, AFailedReportIsResentAfterFiveSecondsNotBefore)
{
    testsupport::FakeReplyOptions failing;
    failing.status = 500;
    bed.Server().QueueReply(kScript, testsupport::XmlReply(), failing);
    bed.Server().QueueReply(kScript, GameServerFake::SalesBuyResultReply(1, "", 21, 10, 130, 5));
    PayInStore("");
    ASSERT_TRUE(bed.FramesUntil([] { return PopupRecommendGoods::s_retryTime != 0.0; }));
    const double due = PopupRecommendGoods::s_retryTime;
    // Stops 0.05 seconds short of the due time, so that a frame started inside the loop does not
    // itself reach it. For a due time of 10.0 the last frame starts before 9.95, and still only
    // one request may have been sent.
    while (TimeManager::GetInstance()->GetTotalTime() + 0.05 < due) {
        bed.Frame();
        ASSERT_EQ(1u, bed.RequestsOf(kScript).size()) << "resent before its time";
    }
    EXPECT_TRUE(PendingReportFile::Exists(Folder())) << "the report is not answered yet";
    ASSERT_TRUE(bed.FramesUntil(HasMessage));
    EXPECT_EQ(2u, bed.RequestsOf(kScript).size());
    EXPECT_FALSE(PendingReportFile::Exists(Folder()));
}

// An unanswered report of an earlier purchase stays as it was: the new one is sent without
// a copy, and its reply does not delete the other's file.
TEST_F(PendingReport, AnExistingFileIsNeverOverwritten)
{
    testsupport::PendingReport earlier;
    earlier.query = "seq=42&salesidx=9";
    // The earlier report is for sale 9 and the new purchase for 21, so the index read back at the
    // end shows whose report the file holds.
    earlier.salesIndex = 9;
    ASSERT_TRUE(PendingReportFile::Write(Folder(), earlier));
    bed.Server().QueueReply(kScript, GameServerFake::SalesBuyResultReply(1, "", 21, 10, 130, 5));
    PayInStore("");
    ASSERT_TRUE(bed.FramesUntil(HasMessage));
    EXPECT_EQ(1u, bed.Env().Log().Count("holds an unanswered report"));
    const auto kept = PendingReportFile::Read(Folder());
    ASSERT_TRUE(kept);
    EXPECT_EQ(earlier.query, kept->query);
    EXPECT_EQ(9, kept->salesIndex);
}

} // namespace
