/*
 * Carries a store purchase from the choice of payment method to the parameters of its report.
 * BeginPayment and UpdatePaymentSelect settle the method, StartPurchase marks the reporter busy
 * and hands the product to the publisher network, SetResult records the outcome and TakeResult
 * gives it out once. BuildResultQuery uses the receipt still held, so it has to run before the
 * next StartPurchase or Clear empties it.
 */
#include "game/store/PurchaseResultReporter.h"

#include "engine/platform/device/VtDevice.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/popups/PopupBase.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/text/TextScript.h"
#include "game/social/networks/SocialCorvaneS.h"
#include "game/store/CurrencyShop.h"
#include "port/core/JsonNumber.h"
#include "port/core/JsonText.h"

#include <json/json.h>

#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr int kCarrier = 30;
constexpr int kFirstReportedLure = 2;
constexpr int kMarketWithoutChoice = 30;
constexpr int kOtherMarketWithoutChoice = 31;

SocialCorvaneS* PublisherNetwork()
{
    SocialManager* social = SocialManager::GetInstance();
    // Callers take null as "no publisher network here". A network object of another class also
    // gives null, through the dynamic_cast.
    if (social->GetSocialType() != SocialManager::kPublisherPlatform)
        return nullptr;
    return dynamic_cast<SocialCorvaneS*>(social->GetNetwork());
}

// The receipt's order number: its integral "ProuctID" member, -1 when it has none.
long long OrderNumberOf(const std::string& receipt)
{
    Json::Value root;
    // Text that is not JSON, a root that is not an object and a number that is not whole all end
    // in -1 too.
    if (!port::JsonText::Parse(receipt, &root) || !root.isObject())
        return -1;
    constexpr std::string_view kOrderKey = "ProuctID";
    const Json::Value* order = root.find(kOrderKey.data(), kOrderKey.data() + kOrderKey.size());
    return order ? port::JsonNumber::WholeInteger(*order, kOrderKey.data()).value_or(-1) : -1;
}

// The receiver of a present: the present target's id, none without one or with an empty id.
const char* PresentReceiver()
{
    const SocialUser* target = CurrencyShop::s_presentTarget;
    // The pointer is the target's own text, not a copy, so it is good only as long as the target
    // is.
    return target && target->m_szId[0] ? target->m_szId : nullptr;
}

} // namespace

PurchaseResultReporter* PurchaseResultReporter::GetInstance()
{
    static PurchaseResultReporter* instance = new PurchaseResultReporter();
    return instance;
}

void PurchaseResultReporter::AddStoreProduct(const StoreProduct& product)
{
    m_catalogue.push_back(product);
}

void PurchaseResultReporter::Clear()
{
    ClosePaymentSelect();
    m_catalogue.clear();
    m_result = kNone;
    m_busy = false;
    m_receipt.clear();
    m_selected = -1;
    m_boughtIdx = -1;
}

void PurchaseResultReporter::BeginPayment()
{
    if (!PublisherNetwork())
        return;
    const int market = VtDevice_GetMarketCode();
    if (market == kMarketWithoutChoice || market == kOtherMarketWithoutChoice) {
        PrepareBilling(0);
    } else {
        // An earlier popup is closed first, because its handle is about to be overwritten.
        CloseMethodPopup();
        PopupManager* popups = PopupManager::GetInstance();
        m_methodPopup = popups->OpenPopup(kPopupPaymentMethodSelect, kMethodPopupParam, "");
        popups->AddButton(m_methodPopup, kSecondMethodButton);
        popups->AddButton(m_methodPopup, kFirstMethodButton);
        // Billing stays unready until UpdatePaymentSelect sees a method button clicked.
        m_billingReady = false;
    }
    m_paymentMethod = 0;
}

void PurchaseResultReporter::PrepareBilling(int method)
{
    m_paymentMethod = static_cast<uint8_t>(method);
    // Ready means that a method has been settled. It is set before the network is asked to
    // initialize and does not wait for an answer.
    m_billingReady = true;
    if (SocialCorvaneS* network = PublisherNetwork())
        network->InitializeBilling(method);
}

// The popup this reporter opened, or one opened by type elsewhere; -1 when none is open.
int PurchaseResultReporter::FindMethodPopup() const
{
    PopupManager* popups = PopupManager::GetInstance();
    // The reporter's own handle is preferred; the search by type below lets a popup opened
    // elsewhere be driven and closed in the same way.
    if (m_methodPopup != -1 && popups->FindPopup(m_methodPopup))
        return m_methodPopup;
    for (int handle : popups->GetHandles()) {
        if (popups->FindPopup(handle)->GetType() == kPopupPaymentMethodSelect)
            return handle;
    }
    return -1;
}

bool PurchaseResultReporter::UpdatePaymentSelect()
{
    PopupManager* popups = PopupManager::GetInstance();
    // Looked up again on each call, so a popup closed elsewhere is noticed and its handle dropped.
    m_methodPopup = FindMethodPopup();
    if (m_methodPopup == -1)
        return m_busy;
    bool chosen = true;
    // The button numbers and the methods run in opposite order: the first button gives method 1,
    // the second method 0.
    if (popups->IsButtonClicked(m_methodPopup, kFirstMethodButton)) {
        PrepareBilling(1);
    } else if (popups->IsButtonClicked(m_methodPopup, kSecondMethodButton)) {
        PrepareBilling(0);
    } else if (popups->IsButtonClicked(m_methodPopup, kCancelButton)) {
        // Cancelling is reported like any other outcome, through TakeResult, which also ends the
        // busy state.
        m_result = kCancelled;
        m_billingReady = false;
    } else {
        chosen = false;
    }
    if (chosen) {
        CloseMethodPopup();
        m_selected = -1;
    }
    return false;
}

void PurchaseResultReporter::ClosePaymentSelect()
{
    m_paymentMethod = 0;
    m_billingReady = false;
    CloseMethodPopup();
}

void PurchaseResultReporter::CloseMethodPopup()
{
    m_methodPopup = FindMethodPopup();
    if (m_methodPopup == -1)
        return;
    PopupManager::GetInstance()->ClosePopup(m_methodPopup);
    m_methodPopup = -1;
}

bool PurchaseResultReporter::StartPurchase(int32_t /*salesType*/, int32_t salesIndex, int32_t /*price*/)
{
    // The state of the last purchase is cleared before the platform is asked, so an outcome that
    // arrives during the request is not wiped.
    m_result = kNone;
    m_receipt.clear();
    m_boughtIdx = -1;
    m_busy = true;
    for (size_t i = 0; i < m_catalogue.size(); ++i) {
        // salesIndex is compared with the product's idx, not with its place in the list;
        // m_selected keeps the place.
        if (m_catalogue[i].idx != salesIndex)
            continue;
        m_selected = static_cast<int>(i);
        StartPlatformPurchase(m_catalogue[i]);
        return true;
    }
    // The failure is also left for TakeResult, so a caller that polls for outcomes sees it
    // although nothing was started.
    m_result = kFailed;
    m_busy = false;
    return false;
}

// Only the publisher network sells here; on any other nothing starts.
void PurchaseResultReporter::StartPlatformPurchase(const StoreProduct& product)
{
    if (SocialCorvaneS* network = PublisherNetwork())
        network->RequestPurchase(product.productId.c_str(), PresentReceiver());
}

void PurchaseResultReporter::SetResult(int result)
{
    m_selected = -1;
    if (result == kPaid) {
        SocialCorvaneS* network = PublisherNetwork();
        // Without a network the receipt is emptied and the bought index becomes -1.
        SetReceipt(network ? network->GetPurchaseResultText() : nullptr);
        m_boughtIdx = IdxOfProduct(network ? network->GetPurchaseProductId() : nullptr);
    }
    // Stored last, so a caller that takes kPaid finds the receipt and the bought index already in
    // place.
    m_result = result;
}

int32_t PurchaseResultReporter::IdxOfProduct(const char* productId) const
{
    for (const StoreProduct& product : m_catalogue)
        if (productId && product.productId == productId)
            return product.idx;
    return -1;
}

int PurchaseResultReporter::TakeResult()
{
    // Reading and resetting in one atomic step keeps an outcome that arrives in between from being
    // lost. A second call gives kNone.
    const int result = m_result.exchange(kNone);
    // Polling before there is an outcome leaves the busy state alone.
    if (result != kNone)
        m_busy = false;
    return result;
}

const char* PurchaseResultReporter::GetFailMessage() const
{
    return TextScript::GetInstance()->GetText("serv_msg_015");
}

RequestParams PurchaseResultReporter::BuildResultQuery(int salesType, int salesIndex, bool presentType,
                                                       const char* presentEmail, int presentSeq, int eventLure) const
{
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("salestype", salesType)
        .SetInt("salesidx", salesIndex)
        .SetInt("requestidx", 0)
        .SetInt("result", 0)
        .SetInt("presenttype", presentType ? 1 : 0)
        .Set("presentemail", presentEmail ? presentEmail : "")
        .SetInt("presentseq", presentSeq)
        .SetInt("carrierid", kCarrier);
    if (!m_receipt.empty()) {
        params.Set("receipt", m_receipt.c_str());
        // A receipt without a readable order number is still reported, with "OrderID" as -1.
        params.Set("OrderID", std::to_string(OrderNumberOf(m_receipt)).c_str());
    }
    // Values below 2 leave the parameter out altogether instead of sending it as 0 or 1.
    if (eventLure >= kFirstReportedLure)
        params.SetInt("eventlure", eventLure);
    return params;
}
