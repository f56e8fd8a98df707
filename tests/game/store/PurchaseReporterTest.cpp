/*
 * Checks the purchase reporter from both ends: the query text it builds for a finished sale, and
 * the life of a purchase from start to outcome. The tests share the reporter behind Reporter(),
 * while an OfferTestBed supplies the catalogue indexes a test may buy. A purchase begins with
 * StartPurchase, the publisher's answer is scripted or the register request is awaited, and
 * TakeResult then hands the outcome over. A result left untaken would still be there for the next
 * purchase, so the tests that script an answer also take it.
 */
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/popups/events/PopupPaymentMethodSelect.h"
#include "game/social/bridges/VtCorvaneS.h"
#include "game/store/CurrencyShop.h"
#include "game/store/PurchaseResultReporter.h"
#include "tests/game/store/ReporterAccess.h"
#include "tests/support/app/standins/PublisherScript.h"
#include "tests/support/app/testbeds/OfferTestBed.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using testsupport::OfferTestBed;
using testsupport::PublisherScript;

// The report in its text form: "name=value" pairs joined by "&".
std::string ReportText(const RequestParams& params)
{
    std::string text;
    // The separator is added once there is text before it. Values go in unescaped, so a receipt
    // holding "=", "&" or "+" must match character for character.
    for (const RequestParams::Pair& pair : params.Pairs())
        text += (text.empty() ? "" : "&") + pair.first + "=" + pair.second;
    return text;
}

const std::string kHead = "seq=42&email=buyer@example.com";

TEST(PurchaseReporter, TheReportQueryCarriesTheSaleThePresentAndTheReceipt)
{
    OfferTestBed bed;
    struct Case {
        const char* name;
        const char* receipt;
        bool present;
        int event;
        std::string expected;
    };
    // Event 1 gives the same text as event 0, while event 2 appends eventlure. A receipt adds
    // itself and an OrderID: the bare number 123456789012, too big for 32 bits, comes through
    // whole, while the quoted "12" and the text that is no JSON both give -1.
    const Case cases[] = {
        {"no receipt", nullptr, false, 0,
         kHead +
             "&salestype=1&salesidx=7&requestidx=0&result=0&presenttype=0&presentemail=&presentseq=-1&carrierid=30"},
        {"event 1 is not reported", nullptr, false, 1,
         kHead +
             "&salestype=1&salesidx=7&requestidx=0&result=0&presenttype=0&presentemail=&presentseq=-1&carrierid=30"},
        {"event 2", nullptr, false, 2,
         kHead + "&salestype=1&salesidx=7&requestidx=0&result=0&presenttype=0&presentemail=&presentseq=-1&carrierid=30"
                 "&eventlure=2"},
        {"present", nullptr, true, 0,
         kHead + "&salestype=1&salesidx=7&requestidx=0&result=0&presenttype=1&presentemail=friend9&presentseq=99"
                 "&carrierid=30"},
        {"receipt with an order", "{\"ProuctID\":123456789012,\"a\":\"x=y&z+\"}", false, 0,
         kHead + "&salestype=1&salesidx=7&requestidx=0&result=0&presenttype=0&presentemail=&presentseq=-1&carrierid=30"
                 "&receipt={\"ProuctID\":123456789012,\"a\":\"x=y&z+\"}&OrderID=123456789012"},
        {"receipt without an order", "{\"ProuctID\":\"12\"}", false, 0,
         kHead + "&salestype=1&salesidx=7&requestidx=0&result=0&presenttype=0&presentemail=&presentseq=-1&carrierid=30"
                 "&receipt={\"ProuctID\":\"12\"}&OrderID=-1"},
        {"receipt that is no JSON", "plain", false, 0,
         kHead + "&salestype=1&salesidx=7&requestidx=0&result=0&presenttype=0&presentemail=&presentseq=-1&carrierid=30"
                 "&receipt=plain&OrderID=-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set on each pass, null included, so that a case does not depend on the receipt of the
        // one before.
        Reporter()->SetReceipt(c.receipt);
        const RequestParams params = Reporter()->BuildResultQuery(1, 7, c.present, c.present ? "friend9" : nullptr,
                                                                  c.present ? 99 : -1, c.event);
        EXPECT_EQ(c.expected, ReportText(params));
    }
}

TEST(PurchaseReporter, AnOutcomeIsTakenOnceAndEndsTheWait)
{
    OfferTestBed bed({7});
    ASSERT_TRUE(Reporter()->StartPurchase(0, 7, 99));
    EXPECT_TRUE(Reporter()->IsBusy());
    // Zero means no outcome yet. The failure is then handed out once, and the next call gives zero
    // again.
    EXPECT_EQ(0, Reporter()->TakeResult());
    PublisherScript::PurchaseFailed();
    EXPECT_EQ(PurchaseResultReporter::kFailed, Reporter()->TakeResult());
    EXPECT_EQ(0, Reporter()->TakeResult());
    EXPECT_FALSE(Reporter()->IsBusy());
}

TEST(PurchaseReporter, WithoutACatalogueEntryThePurchaseFailsAtOnce)
{
    OfferTestBed bed({7});
    EXPECT_FALSE(Reporter()->StartPurchase(0, 8, 99));
    EXPECT_FALSE(Reporter()->IsBusy());
    // A refused start still leaves an outcome, so a caller that only polls TakeResult learns of
    // the failure.
    EXPECT_EQ(PurchaseResultReporter::kFailed, Reporter()->TakeResult());
}

// The whole index selects the entry: 300 is not 44.
TEST(PurchaseReporter, TheWholeIndexSelectsTheEntry)
{
    // 300 is 256 + 44, so an index cut to one byte would buy pack_44 instead of pack_300.
    OfferTestBed bed({44, 300});
    Reporter()->BeginPayment();
    ASSERT_TRUE(Reporter()->StartPurchase(0, 300, 99));
    bed.Env().RunMainTasks();
    testsupport::FakeRequestRecord registered;
    ASSERT_TRUE(bed.Server().WaitFor("cs_billing_regist_v3", testsupport::kWaitLimitSeconds, &registered));
    EXPECT_EQ("pack_300", registered.params["ItemId"]);
}

// Buys catalogue entry 7 for the present target with the id; the register step's gift flag.
std::string GiftFlagForTargetId(const char* id)
{
    OfferTestBed bed({7});
    SocialUser target;
    std::strncpy(target.m_szId, id, sizeof target.m_szId - 1);
    CurrencyShop::s_presentTarget = &target;
    Reporter()->BeginPayment();
    // EXPECT is used because gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(Reporter()->StartPurchase(0, 7, 99));
    // The shared pointer refers to a local and must be cleared before the function returns.
    // Clearing it before the register request is awaited also shows that the present choice was
    // taken over by then.
    CurrencyShop::s_presentTarget = nullptr;
    bed.Env().RunMainTasks();
    testsupport::FakeRequestRecord registered;
    EXPECT_TRUE(bed.Server().WaitFor("cs_billing_regist_v3", testsupport::kWaitLimitSeconds, &registered));
    return registered.params["GiftFlag"];
}

TEST(PurchaseReporter, APresentTargetWithAnIdMakesThePurchaseAPresent)
{
    EXPECT_EQ("Y", GiftFlagForTargetId("friend9"));
}

TEST(PurchaseReporter, APresentTargetWithAnEmptyIdBuysWithoutAReceiver)
{
    EXPECT_EQ("N", GiftFlagForTargetId(""));
}

// The outcome names the catalogue entry the platform completed, which need not be the one
// asked for.
TEST(PurchaseReporter, APaidOutcomeKeepsTheIndexOfTheCompletedProduct)
{
    OfferTestBed bed({7, 8});
    struct Case {
        const char* product;
        int idx;
    };
    for (const Case& c : {Case{"pack_8", 8}, Case{"pack_7", 7}, Case{"unknown", -1}}) {
        SCOPED_TRACE(c.product);
        ASSERT_TRUE(Reporter()->StartPurchase(0, 7, 99));
        // Starting again forgets the index of the previous pass: the second pass begins after 8
        // was reported, yet reads -1 here.
        EXPECT_EQ(-1, Reporter()->GetBoughtIdx());
        VtCorvaneS::GetInstance()->SetPurchaseProduct(c.product);
        PublisherScript::PurchasePaid("{}");
        EXPECT_EQ(PurchaseResultReporter::kPaid, Reporter()->TakeResult());
        // The index is read after TakeResult, so taking the outcome must not clear it. A product
        // outside the catalogue is still paid, with index -1.
        EXPECT_EQ(c.idx, Reporter()->GetBoughtIdx());
    }
}

} // namespace
