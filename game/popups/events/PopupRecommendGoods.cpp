/*
 * Runs a two-package offer from its daily gate to the settled purchase. SetupOffer copies the
 * packages and decides whether the popup lives; after that OnUpdate takes a store result first,
 * and otherwise polls buttons, server reply and message box. m_state ties the steps together: it
 * holds the chosen package's index from the click until the purchase ends, and kIdle lets the
 * buttons work again. Soul goes straight to the server report, while blue reaches it only after
 * the store has been paid.
 */
#include "game/popups/events/PopupRecommendGoods.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTimer.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/store/PendingPurchaseReport.h"
#include "game/store/PurchaseResultReporter.h"

#include <cstdio>

namespace {

constexpr int kCloseIndex = 2;
constexpr int kBlueThreshold = 2;
constexpr int kSoulThreshold = 3;
constexpr double kPressSeconds = 0.2;
constexpr int kBlueSalesType = 1;
constexpr int kSoulSalesType = 2;
constexpr int kBlueLure = 2;
constexpr int kSoulLure = 3;
constexpr int kBlueBackground = 33;
constexpr int kSoulBackground = 34;
constexpr int kButtonImage = 36;
constexpr int kPressedButtonImage = 37;
constexpr int kMoneyIcon = 22;
constexpr int kWholeMoneyIcon = 23;
constexpr int kLeafIcon = 9;
constexpr int kBlueIcon = 3;
constexpr int kSoulIcon = 21;
constexpr int kCross = 2;
constexpr int kCentred = 2;

struct WonPrice {
    int won;
    float dollars;
};
// Won prices with the dollar price reported for them; DollarsOf looks them up by exact match.
constexpr WonPrice kWonPrices[] = {{2200, 1.99f}, {5500, 4.99f}, {11000, 9.99f}, {33000, 29.99f}, {55000, 49.99f}};

// Kept outside the popup, so the counts outlast a single instance; they start at 0 with the
// program and nothing here saves them.
uint16_t g_blueShows = 0;
uint16_t g_soulShows = 0;

uint16_t* ShowCounter(int kind)
{
    if (kind == PopupRecommendGoods::kBlueKind)
        return &g_blueShows;
    if (kind == PopupRecommendGoods::kSoulKind)
        return &g_soulShows;
    return nullptr;
}

} // namespace

// Shared by all instances of the class and handed to m_report by address; 0 means no resend is
// planned.
double PopupRecommendGoods::s_retryTime = 0.0;

uint16_t PopupRecommendGoods::GetShowCount(int kind)
{
    const uint16_t* counter = ShowCounter(kind);
    return counter ? *counter : 0;
}

void PopupRecommendGoods::SetShowCount(int kind, uint16_t count)
{
    if (uint16_t* counter = ShowCounter(kind))
        *counter = count;
}

// The report keeps the addresses of m_indicator and s_retryTime, so it opens and closes the wait
// indicator through this popup's own handle. Message boxes use m_message instead, and the two can
// be closed separately.
PopupRecommendGoods::PopupRecommendGoods() : m_report(kRequestId, &m_indicator, &s_retryTime)
{
    m_frameShown = false;
    const VtPoint centre = Centre();
    m_buttons[kCloseIndex] = std::make_unique<ButtonObject>();
    m_buttons[kCloseIndex]->Create(centre.x + 330, centre.y - 200, 60, 60, true);
    PurchaseResultReporter::GetInstance()->BeginPayment();
}

PopupRecommendGoods::~PopupRecommendGoods()
{
    // Counterpart of BeginPayment in the constructor: however the popup ends, the payment choice
    // is closed with it.
    PurchaseResultReporter::GetInstance()->ClosePaymentSelect();
}

bool PopupRecommendGoods::Init(int /*param*/, const char* /*text*/)
{
    m_sheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetEvent2);
    return true;
}

VtPoint PopupRecommendGoods::Centre() const
{
    const VtRect screen = VtDevice_GetScreenRect();
    return VtPoint::Make(screen.width / 2, screen.height / 2);
}

const ButtonObject* PopupRecommendGoods::GetOfferButton(int index) const
{
    return index >= 0 && index <= kCloseIndex ? m_buttons[index].get() : nullptr;
}

// Takes the first two offers of the kind in list order and returns false when the popup should not
// appear. The offers are copied, so m_offers stays valid after OnAnswer removes the kind from the
// player's list.
bool PopupRecommendGoods::SetupOffer(int kind)
{
    m_kind = kind;
    const VtPoint centre = Centre();
    // With buttons 250 wide the pair is symmetric about the centre: for a centre at 480 they span
    // 190 to 440 and 520 to 770.
    const double xs[2] = {centre.x - 290, centre.x + 40};
    int filled = 0;
    for (const RecommendOffer& offer : UserDataManager::GetInstance()->GetRecommendOffers()) {
        if (filled == 2)
            break;
        if (offer.inAppType != kind)
            continue;
        m_offers[filled] = std::make_unique<RecommendOffer>(offer);
        m_buttons[filled] = std::make_unique<ButtonObject>();
        m_buttons[filled]->Create(xs[filled], centre.y + 110, 250, 60, true);
        ++filled;
    }
    if (filled < 2)
        SetFinished(true);
    if (kind == kSoulKind) {
        if (!PassesDailyGate(kind, kSoulThreshold))
            SetFinished(true);
    } else if (kind == kBlueKind) {
        if (!PassesDailyGate(kind, kBlueThreshold))
            SetFinished(true);
    } else {
        SetFinished(true);
    }
    return !IsFinished();
}

// A pass stores today as the kind's mark and starts its count again.
bool PopupRecommendGoods::PassesDailyGate(int kind, int threshold)
{
    // A soul count of 2 stops here and 3 goes on. The count is cleared only by a pass, so one that
    // is already high enough but blocked by today's mark passes at once on a later day.
    if (GetShowCount(kind) < threshold)
        return false;
    VtLocalDate today;
    VtTimer::GetLocalDate(&today);
    UserDataManager* player = UserDataManager::GetInstance();
    WorldEvents* marks = player->GetWorldEvents();
    if (marks->GetRecommendDay(kind) == today.day)
        return false;
    marks->SetRecommendDay(kind, static_cast<uint8_t>(today.day));
    // Saved at once, so the day mark survives a restart even if the player closes the popup
    // without buying.
    player->Save();
    SetShowCount(kind, 0);
    return true;
}

void PopupRecommendGoods::OnUpdate()
{
    if (IsFinished())
        return;
    PurchaseResultReporter* reporter = PurchaseResultReporter::GetInstance();
    // A frame in which the payment step reports true belongs to the store alone; buttons, reply
    // and message wait for a later frame.
    if (reporter->UpdatePaymentSelect()) {
        TakeStoreResult(reporter->TakeResult());
        return;
    }
    PollButtons();
    ReceivePurchaseResult();
    PollMessage();
}

// Maps a store result onto m_state. With no result yet the chosen package is kept, and a paid one
// keeps it too because the report needs the index; a cancelled, failed or unknown purchase falls
// through to kIdle so the player can choose again.
void PopupRecommendGoods::TakeStoreResult(int result)
{
    if (result == PurchaseResultReporter::kNone)
        return;
    switch (SalesPurchaseReport::TakeStoreResult(result, &m_indicator, &m_message)) {
    case SalesPurchaseReport::Step::Paid:
        HttpSendPurchaseResult();
        return;
    case SalesPurchaseReport::Step::StoreFailed:
        // Cleared so that confirming the store's message leaves the popup open for another try.
        m_closeAfterMessage = false;
        break;
    default:
        break;
    }
    m_state = kIdle;
}

void PopupRecommendGoods::PollButtons()
{
    // Outside kIdle a purchase is under way, and a second click must not replace the index it
    // depends on.
    if (m_state != kIdle)
        return;
    bool clicked = false;
    for (int i = 0; i <= kCloseIndex; ++i) {
        if (!m_buttons[i] || !m_buttons[i]->IsClicked())
            continue;
        clicked = true;
        // Relies on the State values matching the button indexes. The last clicked button wins, so
        // if package 0 and close are both clicked in a frame, m_state ends as 2 and the popup
        // closes without a purchase.
        m_state = i;
        // The close button has no slot in m_pressUntil, which holds two entries.
        if (i != kCloseIndex)
            m_pressUntil[i] = TimeManager::Now() + kPressSeconds;
    }
    if (!clicked)
        return;
    if (m_state == kCloseChosen)
        SetFinished(true);
    else if (m_kind == kSoulKind)
        HttpSendPurchaseResult();
    else if (m_kind == kBlueKind)
        StartStorePurchase();
}

// A product the store does not list would leave the indicator up for good.
void PopupRecommendGoods::StartStorePurchase()
{
    SalesPurchaseReport::OpenIndicator(&m_indicator);
    const RecommendOffer& offer = *m_offers[m_state];
    PurchaseResultReporter* reporter = PurchaseResultReporter::GetInstance();
    // On success the indicator stays up and m_state keeps the package; the outcome comes back
    // later through OnUpdate and TakeStoreResult.
    if (reporter->StartPurchase(kBlueSalesType, offer.index, offer.price))
        return;
    reporter->ClearBusy();
    SalesPurchaseReport::ClosePopup(&m_indicator);
    SalesPurchaseReport::ShowBanner("serv_msg_015");
    m_state = kIdle;
}

// Entered from a click for soul and from a paid store result for blue. It sends the report and
// writes the pending file; m_bought remembers what was reported so that OnAnswer can settle the
// same sale.
void PopupRecommendGoods::HttpSendPurchaseResult()
{
    int salesType = 0;
    int lure = 0;
    if (m_kind == kSoulKind) {
        salesType = kSoulSalesType;
        lure = kSoulLure;
    } else if (m_kind == kBlueKind) {
        salesType = kBlueSalesType;
        lure = kBlueLure;
    } else {
        VtDebug_Log("PopupRecommendGoods::HttpSendPurchaseResult() Error 01!!");
        return;
    }
    // m_state indexes m_offers below, so anything but 0 or 1 must stop here.
    if (m_state != kFirstOffer && m_state != kSecondOffer) {
        VtDebug_Log("PopupRecommendGoods::HttpSendPurchaseResult() Error 02!!");
        return;
    }
    const RecommendOffer& offer = *m_offers[m_state];
    // Only blue goes through the store, where a different product may turn out to have completed;
    // a soul sale is by definition the chosen offer.
    m_bought = m_kind == kBlueKind ? SalesPurchaseReport::BoughtFor(salesType, offer.index)
                                   : SalesPurchaseReport::Bought{false, salesType, offer.index, offer.price};
    // Another product's report carries no lure: the offer's extras are not its.
    const RequestParams params = PurchaseResultReporter::GetInstance()->BuildResultQuery(
        m_bought.salesType, m_bought.salesIndex, false, "", -1, m_bought.other ? 0 : lure);
    m_report.Send(params);
    PendingPurchaseReport::Sale sale;
    sale.salesIndex = m_bought.salesIndex;
    sale.salesType = m_bought.salesType;
    sale.price = m_bought.other ? m_bought.price : offer.price;
    sale.won = sale.price;
    // For another product the amount and bonus keep their defaults, since this offer's counts do
    // not describe it.
    if (!m_bought.other) {
        sale.amount = offer.count;
        sale.bonus = offer.bonusCount;
    }
    // The result is kept so that the file is deleted later only if this popup wrote it.
    m_wroteReportFile = PendingPurchaseReport::Write(params, sale);
}

// Polls for the reply while a package is chosen. During the store step no report is out yet, so
// Receive gives Idle and nothing happens.
void PopupRecommendGoods::ReceivePurchaseResult()
{
    if (m_state != kFirstOffer && m_state != kSecondOffer)
        return;
    SalesPurchaseReport::Answer answer;
    if (m_report.Receive(&answer) != SalesPurchaseReport::Poll::Answered)
        return;
    // A refusal is also an answer, so the file goes in both cases; failed transfers never get this
    // far and leave it in place.
    if (m_wroteReportFile) {
        PendingPurchaseReport::Delete();
        m_wroteReportFile = false;
    }
    // Must run before m_state is reset, because OnAnswer uses it to index m_offers and kIdle is 3.
    OnAnswer(&answer);
    m_state = kIdle;
}

// Three endings: a refusal shows the server's text, another product is settled without touching
// this offer, and the offer itself is settled and withdrawn. The popup closes after the message
// only in the last case.
void PopupRecommendGoods::OnAnswer(SalesPurchaseReport::Answer* answer)
{
    if (answer->ret == 0) {
        SalesPurchaseReport::ShowMessage(&m_message, TextScript::GetInstance()->GetText(answer->retmsg.c_str()));
        m_closeAfterMessage = false;
        return;
    }
    if (m_bought.other) {
        SalesPurchaseReport::SettleOther(answer, m_bought);
        SalesPurchaseReport::ShowMessage(&m_message, TextScript::GetInstance()->GetText("bls_purchase_successed"));
        m_closeAfterMessage = false;
        return;
    }
    const RecommendOffer& offer = *m_offers[m_state];
    // Fills in the gains that the purchase log reads next.
    SalesPurchaseReport::ApplyTotals(answer);
    GameLogManager::GetInstance()->LogPurchase(offer.index, answer->leafGain, answer->blueGain, answer->soulGain,
                                               static_cast<float>(offer.price));
    // Soul is paid in leaf, so only the blue kind has a money price to report.
    if (m_kind == kBlueKind)
        SocialManager::GetInstance()->ReportPurchase(0, DollarsOf(offer.price), 1);
    SalesPurchaseReport::ShowMessage(&m_message, TextScript::GetInstance()->GetText("bls_purchase_successed"));
    m_closeAfterMessage = true;
    UserDataManager::GetInstance()->RemoveRecommendOffers(m_kind);
}

// 5500 gives 4.99, while a price missing from the table, such as 6000, gives 0.
float PopupRecommendGoods::DollarsOf(int won)
{
    for (const WonPrice& price : kWonPrices) {
        if (price.won == won)
            return price.dollars;
    }
    return 0.0f;
}

void PopupRecommendGoods::PollMessage()
{
    // A handle of -1 means no message is open, so the popup manager is not asked.
    if (m_message == -1 || !PopupManager::GetInstance()->IsButtonClicked(m_message, kMessageButton))
        return;
    SalesPurchaseReport::ClosePopup(&m_message);
    if (m_closeAfterMessage)
        SetFinished(true);
}

void PopupRecommendGoods::OnDraw()
{
    if (IsFinished() || !m_sheet)
        return;
    const VtPoint centre = Centre();
    DrawSheetAnimation(m_kind == kBlueKind ? kBlueBackground : kSoulBackground, centre.x, centre.y);
    DrawOffer(0, centre.x - 165);
    DrawOffer(1, centre.x + 166);
    ButtonObject* close = m_buttons[kCloseIndex].get();
    close->Draw();
    const VtRect rect = close->GetRect();
    // Rectangles start at the top left but animations are placed by their centre: the 60 by 60
    // close button at centre.x + 330 gets its cross at centre.x + 360.
    DrawSheetAnimation(kCross, rect.x + rect.width / 2, rect.y + rect.height / 2);
}

void PopupRecommendGoods::DrawOffer(int index, double x)
{
    const RecommendOffer* offer = m_offers[index].get();
    // A package slot stays empty when SetupOffer found too few offers; its button is then missing
    // as well.
    if (!offer)
        return;
    const VtPoint centre = Centre();
    NumberFont* numbers = NumberFont::GetInstance();
    const bool blue = m_kind == kBlueKind;
    const int priceIcon = blue ? (VtDevice_GetBuildVariant() != 0 ? kWholeMoneyIcon : kMoneyIcon) : kLeafIcon;
    const int goodsIcon = blue ? kBlueIcon : kSoulIcon;
    numbers->DrawNumber(0, kCentred, static_cast<float>(x), static_cast<float>(centre.y - 69), offer->price,
                        NumberFont::kMiddle);
    DrawSheetAnimation(priceIcon, x + 77, centre.y - 69);
    numbers->DrawNumber(0, kCentred, static_cast<float>(x), static_cast<float>(centre.y - 16), offer->count,
                        NumberFont::kMiddle);
    DrawSheetAnimation(goodsIcon, x + 77, centre.y - 16);
    numbers->DrawNumber(0, kCentred, static_cast<float>(x), static_cast<float>(centre.y + 53), offer->bonusCount,
                        NumberFont::kMiddle);
    DrawSheetAnimation(goodsIcon, x + 77, centre.y + 53);
    // The longest int takes 11 characters, so with the percent sign and the terminator 13 of the
    // 16 bytes are used.
    char percent[16];
    std::snprintf(percent, sizeof percent, "%d%%", offer->percent);
    numbers->DrawString(2, kCentred, static_cast<float>(index == 0 ? centre.x - 267 : centre.x + 64),
                        static_cast<float>(centre.y - 2), percent, NumberFont::kMiddle);
    ButtonObject* button = m_buttons[index].get();
    button->Draw();
    const VtRect rect = button->GetRect();
    // The pressed look follows the clock, not the finger: a click at 10.0 shows it until 10.2,
    // even though the purchase has already begun.
    DrawSheetAnimation(TimeManager::Now() < m_pressUntil[index] ? kPressedButtonImage : kButtonImage,
                       rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// Uses m_sheet unchecked; OnDraw returns early when there is none.
void PopupRecommendGoods::DrawSheetAnimation(int animation, double x, double y)
{
    m_sheet->DrawAnimation(animation, TimeManager::Now(), 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                           SpriteDataManager::kFlipNone);
}

bool PopupRecommendGoods::OnTouch()
{
    // A finished popup no longer feeds its own buttons, but the base class still gets the touch
    // and decides the return value.
    if (!IsFinished()) {
        for (auto& button : m_buttons) {
            if (button)
                button->Touch();
        }
    }
    return PopupWindow::OnTouch();
}
