/*
 * Checks two jobs of the purchase reporter: settling on a payment method until billing is ready,
 * and building the parameters of the result report. BeginPayment, or a click in the method popup
 * followed by UpdatePaymentSelect, leaves a ready flag and a method to read, and
 * ClosePaymentSelect clears the flag again. The reporter is a singleton whose state outlives a
 * single step, so the tests set or clear the receipt and the selection themselves where a later
 * expectation depends on it.
 */
#include "engine/ios/VtCorvaneBillingIOS.h"
#include "engine/ios/VtCorvaneSIOS.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/popups/events/PopupPaymentMethodSelect.h"
#include "game/social/bridges/VtCorvaneS.h"
#include "game/store/PurchaseResultReporter.h"
#include "port/clients/CallRecorder.h"
#include "port/clients/StoreClient.h"
#include "port/core/Settings.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/OfferTestBed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::OfferTestBed;
using testsupport::PopupInspector;

PurchaseResultReporter* Reporter()
{
    return PurchaseResultReporter::GetInstance();
}

// Store code 30 never asks for a method: billing is prepared at once with method 0.
TEST(PaymentMethod, WithMarketCodeThirtyBillingStartsWithMethodZero)
{
    OfferTestBed bed;
    Reporter()->BeginPayment();
    EXPECT_EQ(0, OfferTestBed::CountOfType(kPopupPaymentMethodSelect));
    EXPECT_TRUE(Reporter()->IsBillingReady());
    EXPECT_EQ(0, Reporter()->GetPaymentMethod());
    EXPECT_FALSE(Reporter()->UpdatePaymentSelect()) << "nothing bought yet";
    bed.Env().RunMainTasks();
    const VtCorvaneBillingIOS* billing = VtCorvaneS::GetInstance()->Platform()->Billing();
    ASSERT_NE(nullptr, billing);
    EXPECT_EQ(42, billing->GetSetup().userSeq);
    const std::string registerUrl = billing->GetSetup().registerUrl;
    const std::string script = "/gs/cs_billing_regist_v3.php";
    // The script path must end the URL. It is 28 characters long, so in a URL of 60 characters it
    // has to be found at position 32; a query string after it would make the two numbers differ.
    EXPECT_EQ(registerUrl.size() - script.size(), registerUrl.find(script)) << registerUrl;
    for (const std::string& call : port::StoreClient::Recorder().Calls())
        EXPECT_EQ(std::string::npos, call.find("rx_")) << "the payload key is not recorded";

    Reporter()->ClosePaymentSelect();
    EXPECT_FALSE(Reporter()->IsBillingReady());
}

// While the popup is open the reporter answers false; a button closes it and decides.
TEST(PaymentMethod, TheOpenedPopupAnswersItsButtons)
{
    struct Case {
        int button;
        bool ready;
        int method;
        int result;
    };
    // Buttons 122 and 120 choose methods 1 and 0 and leave billing ready with result 0. Button 104
    // also shows method 0, so only the ready flag and result 3 tell it from a choice.
    const Case cases[] = {{122, true, 1, 0}, {120, true, 0, 0}, {104, false, 0, 3}};
    OfferTestBed bed;
    // A store that takes payments: choosing a method starts billing and decides nothing yet.
    port::Settings::Set("store_mode", "sandbox");
    for (const Case& c : cases) {
        PopupManager* popups = PopupManager::GetInstance();
        const PopupHandle handle = popups->OpenPopup(kPopupPaymentMethodSelect, 24, "");
        for (int id : {120, 122, 104})
            popups->AddButton(handle, id);
        EXPECT_EQ((std::vector<int>{104, 120, 122}), PopupInspector::Find(handle)->ButtonIds());
        EXPECT_FALSE(Reporter()->UpdatePaymentSelect());
        ASSERT_TRUE(PopupInspector::ClickButton(handle, c.button));
        EXPECT_FALSE(Reporter()->UpdatePaymentSelect()) << c.button;
        EXPECT_EQ(nullptr, popups->FindPopup(handle)) << c.button;
        EXPECT_EQ(c.ready, Reporter()->IsBillingReady()) << c.button;
        EXPECT_EQ(c.method, Reporter()->GetPaymentMethod()) << c.button;
        EXPECT_EQ(c.result, Reporter()->TakeResult()) << c.button;
        // The rows share one reporter, so the ready flag set by button 120 has to be cleared
        // before the row for 104 expects false.
        Reporter()->ClosePaymentSelect();
    }
}

// The reporter's report parameters: the receipt and its order number only while one is
// held; "eventlure" from 2 on.
TEST(PaymentMethod, TheReportCarriesTheReceiptOnlyWhileOneIsHeld)
{
    OfferTestBed bed;
    // Flattens the parameters to "name=value" in their stored order, so comparing the vectors
    // checks the order as well as the values.
    auto pairs = [](const RequestParams& params) {
        std::vector<std::string> names;
        for (const auto& pair : params.Pairs())
            names.push_back(pair.first + "=" + pair.second);
        return names;
    };
    Reporter()->SetReceipt(nullptr);
    const std::vector<std::string> plain = {
        "seq=42",   "email=buyer@example.com", "salestype=1",   "salesidx=300",  "requestidx=0",
        "result=0", "presenttype=1",           "presentemail=", "presentseq=-1", "carrierid=30"};
    EXPECT_EQ(plain, pairs(Reporter()->BuildResultQuery(1, 300, true, nullptr, -1, 1)));
    // The text cannot be parsed as JSON, so no order number can be read from it: OrderID falls
    // back to -1 while the receipt itself is still sent unchanged.
    Reporter()->SetReceipt("not json");
    std::vector<std::string> withReceipt = plain;
    withReceipt.push_back("receipt=not json");
    withReceipt.push_back("OrderID=-1");
    withReceipt.push_back("eventlure=2");
    EXPECT_EQ(withReceipt, pairs(Reporter()->BuildResultQuery(1, 300, true, "", -1, 2)));
}

} // namespace
