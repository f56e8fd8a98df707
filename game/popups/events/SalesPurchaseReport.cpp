/*
 * Carries a purchase from the store's result to the server's verdict and the player's new totals.
 * Send puts a report out, and Receive, called each frame, resends it or hands over the reply;
 * Update adds the store's result for popups that want both in one call. The static helpers hold no
 * state of their own: they work on popup handles passed by pointer, where -1 means nothing is
 * open, and on an Answer whose gains must be filled before a purchase is logged.
 */
#include "game/popups/events/SalesPurchaseReport.h"

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/store/CurrencyShop.h"
#include "game/store/PurchaseResultReporter.h"

#include <tinyxml.h>

#include <cstring>
#include <string>

namespace {

constexpr int kMessageButton = 11;
constexpr int kFinished = 2;
constexpr int kCurrencyAchievement = 3;
constexpr int kSecondCurrencyAchievement = 4;
constexpr int kUnreportedSalesType = 2;
// 365 days of 86400 seconds.
constexpr double kYearSeconds = 31536000.0;

} // namespace

// Both pointers are kept, not owned, so the variables behind them must outlive the report.
SalesPurchaseReport::SalesPurchaseReport(int requestId, int* messageHandle, double* retryTime)
    : m_requestId(requestId), m_messageHandle(messageHandle), m_retryTime(retryTime)
{
}

void SalesPurchaseReport::Send(const RequestParams& params)
{
    // On a resend `params` is m_params itself, so this assignment has to tolerate the same object
    // on both sides.
    m_params = params;
    // Picked anew for each send, so a resend may go to a different server. Without one, the
    // address is just the script name.
    const char* server = ServerList::GetInstance()->GetRandomServer();
    const std::string url = std::string(server ? server : "") + kScript;
    RXHttp::GetInstance()->Request(m_requestId, url.c_str(), m_params);
    m_waiting = true;
    OpenIndicator(m_messageHandle);
}

// m_waiting stays true through failed transfers and unreadable replies, so the caller sees Waiting
// until a readable reply arrives, whether it accepts or refuses.
SalesPurchaseReport::Poll SalesPurchaseReport::Receive(Answer* answer)
{
    if (!m_waiting)
        return Poll::Idle;
    // A failure at 100 sets the time to 105, and the first call after 105 sends again. The time is
    // cleared first so that one failure causes one resend.
    if (*m_retryTime != 0.0 && TimeManager::Now() > *m_retryTime) {
        *m_retryTime = 0.0;
        Send(m_params);
        return Poll::Waiting;
    }
    RXHttpRequest* reply = RXHttp::GetInstance()->TakeResponseById(m_requestId);
    if (!reply)
        return Poll::Waiting;
    if (reply->status != kFinished) {
        ScheduleRetry();
        return Poll::Waiting;
    }
    if (!Read(*reply, answer)) {
        VtDebug_Log("SalesPurchaseReport : unreadable %s reply, sent again in %g s", kScript, kRetrySeconds);
        ScheduleRetry();
        return Poll::Waiting;
    }
    // Closed before the answer is handed over, which frees the handle for the popup's message.
    ClosePopup(m_messageHandle);
    m_waiting = false;
    *m_retryTime = 0.0;
    return Poll::Answered;
}

SalesPurchaseReport::Step SalesPurchaseReport::Update(Answer* answer)
{
    switch (Receive(answer)) {
    case Poll::Answered:
        return Step::Answered;
    case Poll::Waiting:
        return Step::Busy;
    case Poll::Idle:
        break;
    }
    PurchaseResultReporter* reporter = PurchaseResultReporter::GetInstance();
    // Reached only when no report is out, so a new store result cannot overtake a reply still
    // awaited.
    if (!reporter->UpdatePaymentSelect())
        return Step::Free;
    return TakeStoreResult(reporter->TakeResult(), m_messageHandle, m_messageHandle);
}

void SalesPurchaseReport::ScheduleRetry()
{
    *m_retryTime = TimeManager::Now() + kRetrySeconds;
}

// Turns the reply into an Answer; without a root element named "server" it counts as unreadable
// and the caller plans a resend.
bool SalesPurchaseReport::Read(const RXHttpRequest& reply, Answer* answer)
{
    TiXmlDocument document;
    RequestCipher::GetInstance()->ParseXmlResponse(reply.download.get(), &document, true);
    const TiXmlElement* server = document.RootElement();
    if (!server || std::strcmp(server->Value(), "server") != 0)
        return false;
    *answer = Answer();
    answer->ret = XmlGetChildInt(server, "ret");
    answer->retmsg = XmlGetChildText(server, "retmsg");
    // On a refusal the totals stay 0 and must not be applied to the player.
    if (answer->ret != 0) {
        answer->leaf = XmlGetChildInt(server, "leaf");
        answer->blue = XmlGetChildInt(server, "blue");
        answer->soul = XmlGetChildInt(server, "soul");
    }
    return true;
}

void SalesPurchaseReport::ReplaceTotals(Answer* answer)
{
    UserDataManager* player = UserDataManager::GetInstance();
    PlayerValues* values = player->GetPlayerValues();
    // Gains are taken before the totals are overwritten: 120 leaf becoming 150 gives 30, and leaf
    // spent on the purchase gives a negative gain.
    answer->leafGain = answer->leaf - values->leaf;
    answer->blueGain = answer->blue - values->blue;
    answer->soulGain = answer->soul - values->soul;
    player->SetBlue(answer->blue);
    player->SetLeaf(answer->leaf);
    values->soul = answer->soul;
}

void SalesPurchaseReport::ApplyTotals(Answer* answer)
{
    // The totals have to be in place before the achievements are checked against them.
    ReplaceTotals(answer);
    AchievementManager* achievements = AchievementManager::GetInstance();
    achievements->FindNewlyCompleted(kCurrencyAchievement);
    achievements->FindNewlyCompleted(kSecondCurrencyAchievement);
}

void SalesPurchaseReport::StartStorePurchase(int salesType, int salesIndex, int price, int* handle)
{
    PurchaseResultReporter* reporter = PurchaseResultReporter::GetInstance();
    if (!reporter->StartPurchase(salesType, salesIndex, price)) {
        reporter->ClearBusy();
        ShowBanner("serv_msg_015");
        return;
    }
    // Opened only once the store has accepted, so a refused start leaves no indicator to close and
    // the caller's handle unchanged.
    OpenIndicator(handle);
}

SalesPurchaseReport::Step SalesPurchaseReport::TakeStoreResult(int result, int* indicator, int* message)
{
    if (result == PurchaseResultReporter::kNone)
        return Step::Busy;
    // Comes before any message because Update passes one handle for both roles; the message then
    // takes the slot the indicator has left.
    ClosePopup(indicator);
    switch (result) {
    case PurchaseResultReporter::kCancelled:
        ShowBanner("serv_msg_016");
        return Step::Busy;
    case PurchaseResultReporter::kFailed:
        ShowMessage(message, PurchaseResultReporter::GetInstance()->GetFailMessage());
        return Step::StoreFailed;
    case PurchaseResultReporter::kPaid:
        return Step::Paid;
    default:
        ShowBanner("serv_msg_015");
        return Step::Busy;
    }
}

// ApplyTotals goes first because the log reads the gains it fills in.
void SalesPurchaseReport::SettleOffer(Answer* answer, int salesType, int salesIndex, int price, float loggedAmount)
{
    ApplyTotals(answer);
    GameLogManager::GetInstance()->LogPurchase(salesIndex, answer->leafGain, answer->blueGain, answer->soulGain,
                                               loggedAmount);
    if (salesType != kUnreportedSalesType)
        SocialManager::GetInstance()->ReportPurchase(0, price / 100.0f, 1);
    UserDataManager* player = UserDataManager::GetInstance();
    player->GetSaleOfferSchedule()->nextOfferTime = TimeManager::GetInstance()->GetWallClock() + kYearSeconds;
    // Saves after the schedule change, so the new offer time is stored along with the totals.
    player->Save();
}

// If offer 7 was asked for and 7 completed, the sale is the offer's; if 12 completed, `other` is
// set and the sale becomes product 12. Price is filled in only for another product, so for the
// offer itself the caller uses its own.
SalesPurchaseReport::Bought SalesPurchaseReport::BoughtFor(int salesType, int salesIndex)
{
    Bought bought;
    bought.salesType = salesType;
    bought.salesIndex = salesIndex;
    const int32_t completed = PurchaseResultReporter::GetInstance()->GetBoughtIdx();
    if (completed == salesIndex)
        return bought;
    // With no known product the sale is treated as the offer asked for.
    if (completed == -1) {
        VtDebug_Log("SalesPurchaseReport : the completed purchase is not in the catalogue, offer %d reported",
                    salesIndex);
        return bought;
    }
    bought.other = true;
    bought.salesIndex = completed;
    // If the shop does not list the product, the price stays 0 and the sales type stays the
    // offer's.
    bought.price = 0;
    for (const auto& product : CurrencyShop::GetProducts()) {
        if (product->idx == completed) {
            bought.salesType = product->salesType;
            bought.price = product->price;
            break;
        }
    }
    VtDebug_Log("SalesPurchaseReport : an earlier purchase of product %d completed instead of offer %d", completed,
                salesIndex);
    return bought;
}

// Unlike SettleOffer it makes no social report and leaves the offer schedule alone.
void SalesPurchaseReport::SettleOther(Answer* answer, const Bought& bought)
{
    ApplyTotals(answer);
    GameLogManager::GetInstance()->LogPurchase(bought.salesIndex, answer->leafGain, answer->blueGain, answer->soulGain,
                                               static_cast<float>(bought.price));
}

// True means the server accepted the report, even for another product; a caller that must know
// whether its own offer was bought has to look at `bought.other`.
bool SalesPurchaseReport::Settle(Answer* answer, const Bought& bought, int price, float loggedAmount, int* message)
{
    TextScript* texts = TextScript::GetInstance();
    if (answer->ret == 0) {
        ShowMessage(message, texts->GetText(answer->retmsg.c_str()));
        return false;
    }
    if (bought.other)
        SettleOther(answer, bought);
    else
        SettleOffer(answer, bought.salesType, bought.salesIndex, price, loggedAmount);
    ShowMessage(message, texts->GetText("bls_purchase_successed"));
    return true;
}

void SalesPurchaseReport::OpenIndicator(int* handle)
{
    // Releases the old popup first; overwriting the handle would leave that popup open with nobody
    // able to close it.
    ClosePopup(handle);
    *handle = PopupManager::GetInstance()->OpenPopup(kPopupNetworkIndicator, PopupManager::kTextSize, "");
}

void SalesPurchaseReport::ClosePopup(int* handle)
{
    // Makes a repeated close harmless, as the handle is set back to -1 afterwards.
    if (*handle == -1)
        return;
    PopupManager::GetInstance()->ClosePopup(*handle);
    *handle = -1;
}

void SalesPurchaseReport::ShowBanner(const char* key)
{
    // The handle is dropped, so callers can neither poll nor close a banner.
    PopupManager::GetInstance()->OpenPopup(kPopupAutoText, PopupManager::kTextSize,
                                           TextScript::GetInstance()->GetText(key));
}

void SalesPurchaseReport::ShowMessage(int* handle, const char* text)
{
    ClosePopup(handle);
    PopupManager* popups = PopupManager::GetInstance();
    *handle = popups->OpenPopup(kPopupMessageBox, PopupManager::kTextSize, text);
    // The owner detects the confirmation by polling this button through the handle, and closes the
    // box itself.
    popups->AddButton(*handle, kMessageButton);
}
