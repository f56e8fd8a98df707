/*
 * Sells up to two event goods in a popup with a web page laid over its frame. Init places the
 * buttons by the player's event-goods mode, fills the slots and opens the page. OnUpdate shows or
 * hides the page, lets a running purchase go on, then starts a requested one and polls the
 * buttons. An offer priced in leaf goes straight to the server while others pass through the store
 * first; both ways meet in SendPurchaseResult and OnAnswer, which work from m_bought.
 */
#include "game/popups/events/PopupBuyEventWebView.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTimer.h"
#include "engine/platform/input/VtTouch.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/events/PopupBuyEvent.h"
#include "game/store/PurchaseResultReporter.h"

#include <cstdio>

namespace {

constexpr int kMessageButton = 11;
constexpr int kOfferFrame = 106;
constexpr int kTick = 107;
constexpr int kShopPicture = 108;
constexpr int kPanel = 110;
constexpr int kButtonSize = 112;
constexpr int kReceiptSalesType = 0;
constexpr int kShopTab = 1;
constexpr int kEventLure = 4;
constexpr int kCarrier = 30;

} // namespace

// Shared by successive popups of this class, since the report gets its address and not a copy.
double PopupBuyEventWebView::s_retryTime = 0.0;

PopupBuyEventWebView::PopupBuyEventWebView() : m_report(kRequestId, &m_message, &s_retryTime) {}

PopupBuyEventWebView::~PopupBuyEventWebView()
{
    m_buttons.Release();
    DeleteWebView();
}

// Succeeds without goods as well; m_noOffer then makes the first OnUpdate finish the popup with a
// banner. m_frame comes before the buttons and the page because both are placed from it.
bool PopupBuyEventWebView::Init(int /*param*/, const char* /*text*/)
{
    UserDataManager* player = UserDataManager::GetInstance();
    const EventGoods* goods = player->GetEventGoods();
    m_sheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetEvent2);
    m_frameShown = false;
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect bounds = AnimationBounds(kOfferFrame);
    m_frame = VtRect::Make(screen.width / 2 + bounds.x, screen.height / 2 + bounds.y, bounds.width, bounds.height);
    CreateButtons(player->GetEventGoodsMode());
    if (goods)
        FillSlots(*goods);
    else
        m_noOffer = true;
    OpenWebView(player->GetEventGoodsImageUrl());
    return true;
}

// Mode 1 gives one offer button, mode 2 both, mode 3 only the shop button; any other mode leaves
// just the close and not-today buttons. The offer ids 0 and 1 are also the indices into m_slots.
void PopupBuyEventWebView::CreateButtons(int mode)
{
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect size = AnimationBounds(kButtonSize);
    const double y = (screen.height - m_frame.height) / 2 - size.y + 318;
    const double ninth = m_frame.width / 9;
    if (mode == 1) {
        // With a frame 900 wide at x 0, ninth is 100 and this button starts at 337; the pair of
        // mode 2 starts at 185 and 490.
        m_buttons.Add(0, m_frame.x + 3 * ninth + 37, y, size.width, size.height);
    } else if (mode == 2) {
        m_buttons.Add(0, m_frame.x + ninth + 85, y, size.width, size.height);
        m_buttons.Add(1, m_frame.x + 5 * ninth - 10, y, size.width, size.height);
    } else if (mode == 3) {
        m_buttons.Add(kShopButton, m_frame.x + 3 * ninth + 37, y, size.width, size.height);
    }
    const VtRect cross = AnimationBounds(kCross);
    m_buttons.Add(kCloseButton, m_frame.x + m_frame.width - cross.width - 10, m_frame.y, cross.width + 30,
                  cross.height + 30);
    // A plain touch area of fixed size; DrawButton adds nothing there but the tick.
    m_buttons.Add(kNotTodayButton, m_frame.x + 50, m_frame.y + m_frame.height - 70, 100, 40);
}

void PopupBuyEventWebView::FillSlots(const EventGoods& goods)
{
    // Both slots are filled whatever the mode is, so the mode alone decides which offers can be
    // clicked.
    for (int i = 0; i < EventGoods::kEntries; ++i) {
        const EventGoods::Offer& offer = goods.offers[i];
        OfferSlot& slot = m_slots[i];
        // The type decides how the price is read: for kLeafType StartPurchase and DrawButton take
        // the number as an amount of leaf.
        slot.salesType = offer.type;
        slot.firstAmount = offer.leafCount;
        slot.price = PopupBuyEvent::IsWholePriceBuild() ? offer.goodsPrice : offer.goodsPriceCents;
        slot.salesIndex = offer.idx;
        slot.bonus = offer.bonusLeaf;
    }
}

// Without an address no page is made and the popup works on without it, since ShowWebView and
// DeleteWebView accept a null view.
void PopupBuyEventWebView::OpenWebView(const char* address)
{
    if (!address || !*address)
        return;
    DeleteWebView();
    m_webView = std::make_unique<VtWebView>();
    // The view holds this popup as its listener, so it has to be gone before the popup is; OnClose
    // and the destructor both delete it.
    m_webView->Listener_Set(this);
    m_webView->Rect_Set(m_frame.x + 48, m_frame.y + 54, 683, 282);
    m_webView->URL_Set(address);
    m_webView->Active_Set(true);
    m_webView->BackgroundColor_Set(1, 1, 1, 0);
}

void PopupBuyEventWebView::ShowWebView(bool shown)
{
    // Acts only on a change, which lets OnUpdate call it every frame.
    if (m_webView && m_webView->IsActive() != shown)
        m_webView->Active_Set(shown);
}

const ButtonObject* PopupBuyEventWebView::GetButton(int id) const
{
    return m_buttons.Find(id);
}

// Returns true whenever the report is not free, and OnUpdate then skips new purchases, buttons and
// messages for that frame.
bool PopupBuyEventWebView::ReceivePurchaseResult()
{
    SalesPurchaseReport::Answer answer;
    switch (m_report.Update(&answer)) {
    case SalesPurchaseReport::Step::Free:
        return false;
    case SalesPurchaseReport::Step::Paid:
        ReportPaidPurchase();
        return true;
    case SalesPurchaseReport::Step::Answered:
        OnAnswer(&answer);
        // Ends the payment only after OnAnswer has settled the purchase.
        PurchaseResultReporter::GetInstance()->ClosePaymentSelect();
        return true;
    case SalesPurchaseReport::Step::StoreFailed:
        // OnUpdate has already set the page's visibility for this frame, so it is hidden here at
        // once rather than a frame later.
        ShowWebView(false);
        return true;
    default:
        return true;
    }
}

void PopupBuyEventWebView::OnUpdate()
{
    if (IsFinished())
        return;
    if (m_noOffer) {
        SetFinished(true);
        SalesPurchaseReport::ShowBanner("serv_msg_100");
        return;
    }
    // Stands before the purchase check, which may end the frame, so the page keeps giving way to
    // popups above it during a purchase.
    ShowWebView(!PopupManager::GetInstance()->HasPopupAboveWebOffer());
    if (ReceivePurchaseResult())
        return;
    if (m_purchaseRequested) {
        // Cleared first, so a request refused for lack of leaf is not tried again on the next
        // frame.
        m_purchaseRequested = false;
        StartPurchase();
    }
    PollButtons();
    PollMessage();
}

void PopupBuyEventWebView::StartPurchase()
{
    const OfferSlot& slot = m_slots[m_selected];
    if (slot.salesType == EventGoods::kLeafType) {
        const float leaf = static_cast<float>(UserDataManager::GetInstance()->GetPlayerValues()->leaf);
        // Having exactly the price is enough: 50 leaf buy an offer at 50 but not one at 51.
        if (static_cast<float>(slot.price) > leaf) {
            SalesPurchaseReport::ShowBanner("serv_msg_002");
        } else {
            // No store purchase takes place here, so m_bought is filled by hand from the slot. Its
            // first value, false, marks the sale as this popup's own, and OnAnswer will close the
            // popup after the message.
            m_bought = SalesPurchaseReport::Bought{false, slot.salesType, slot.salesIndex, slot.price};
            SendPurchaseResult();
        }
        return;
    }
    // Begun here and not in Init, so an offer priced in leaf begins no payment.
    PurchaseResultReporter::GetInstance()->BeginPayment();
    SalesPurchaseReport::StartStorePurchase(slot.salesType, slot.salesIndex, slot.price, &m_message);
}

void PopupBuyEventWebView::ReportPaidPurchase()
{
    // Set before sending, because both the request and the later answer are handled from m_bought
    // and not from the slot alone.
    m_bought = SalesPurchaseReport::BoughtFor(m_slots[m_selected].salesType, m_slots[m_selected].salesIndex);
    SendPurchaseResult();
}

void PopupBuyEventWebView::PollButtons()
{
    if (const std::optional<int> clicked = m_buttons.Clicked())
        OnButton(*clicked);
}

// An offer click only leaves a request for the next OnUpdate, while closing and the shop finish
// the popup directly.
void PopupBuyEventWebView::OnButton(int id)
{
    UserDataManager* player = UserDataManager::GetInstance();
    switch (id) {
    case 0:
    case 1:
        m_selected = id;
        m_purchaseRequested = true;
        break;
    case kCloseButton:
        // The choice is stored only on this way out. A tick followed by the shop button or a
        // completed purchase is dropped with the popup.
        if (m_notToday) {
            VtLocalDate today;
            VtTimer::GetLocalDate(&today);
            player->SetNotTodayDay(today.day);
            player->SetOnceFlag(kNotTodayFlag, false);
            // Follows both setters, so the day and the flag are saved together.
            player->Save();
        }
        SetFinished(true);
        break;
    case kNotTodayButton:
        m_notToday = !m_notToday;
        break;
    case kShopButton:
        MoneyManager::GetInstance()->OpenShopTab(kShopTab);
        SetFinished(true);
        break;
    default:
        break;
    }
}

void PopupBuyEventWebView::PollMessage()
{
    if (m_message == -1 || !PopupManager::GetInstance()->IsButtonClicked(m_message, kMessageButton))
        return;
    SalesPurchaseReport::ClosePopup(&m_message);
    // A settled purchase of this popup's own sale closes it; after any other message the page
    // comes back and the offer stays open.
    if (m_closeAfterMessage)
        SetFinished(true);
    else
        ShowWebView(true);
}

// Describes the sale in m_bought, which must be set beforehand. The receipt is sent only for sales
// type 0 and is empty for others, leaf offers among them. The eventlure field is 4 for the popup's
// own sale and 0 when m_bought.other is set.
void PopupBuyEventWebView::SendPurchaseResult()
{
    const char* receipt =
        m_bought.salesType == kReceiptSalesType ? PurchaseResultReporter::GetInstance()->GetReceipt().c_str() : "";
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("salestype", m_bought.salesType)
        .SetInt("salesidx", m_bought.salesIndex)
        .SetInt("requestidx", 0)
        .SetInt("result", 0)
        .Set("receipt", receipt)
        .SetInt("presenttype", 0)
        .Set("presentemail", "")
        .SetInt("presentseq", -1)
        .SetInt("carrierid", kCarrier)
        .SetInt("eventlure", m_bought.other ? 0 : kEventLure);
    m_report.Send(params);
}

void PopupBuyEventWebView::OnAnswer(SalesPurchaseReport::Answer* answer)
{
    const OfferSlot& slot = m_slots[m_selected];
    // If settling fails, the page and m_closeAfterMessage stay as they are.
    if (!SalesPurchaseReport::Settle(answer, m_bought, slot.price, static_cast<float>(slot.price), &m_message))
        return;
    ShowWebView(false);
    m_closeAfterMessage = !m_bought.other;
}

void PopupBuyEventWebView::OnDraw()
{
    if (!m_sheet)
        return;
    const VtRect screen = VtDevice_GetScreenRect();
    DrawSheetAnimation(kOfferFrame, screen.width / 2, screen.height / 2);
    for (int id : {0, 1, kNotTodayButton, kShopButton}) {
        // CreateButtons adds only the buttons of the current mode, so each id is looked up before
        // it is drawn.
        if (m_buttons.Find(id))
            DrawButton(id);
    }
    const VtPoint cross = m_buttons.Draw(kCloseButton);
    DrawSheetAnimation(kCross, cross.x, cross.y);
}

// Draws one button by its id; the special ids return early, so only 0 and 1 get as far as m_slots.
void PopupBuyEventWebView::DrawButton(int id)
{
    const VtPoint face = m_buttons.Draw(id);
    const double x = face.x;
    const double y = face.y;
    const bool pressed = m_pressed == id;
    if (id == kNotTodayButton) {
        if (m_notToday)
            DrawSheetAnimation(kTick, x - 78, y + 5);
        return;
    }
    if (id == kShopButton) {
        // The pressed picture is the animation right after the normal one, here and for the offer
        // panel, so the sheet must keep each pair adjacent.
        DrawSheetAnimation(pressed ? kShopPicture + 1 : kShopPicture, x, y);
        return;
    }
    const OfferSlot& slot = m_slots[id];
    DrawSheetAnimation(pressed ? kPanel + 1 : kPanel, x, y);
    char text[32];
    // A price of 1250 is drawn as 1250 with the leaf icon for a leaf offer, and as 12.50 with the
    // money icon for others.
    const bool leafPrice = slot.salesType == EventGoods::kLeafType;
    if (leafPrice)
        std::snprintf(text, sizeof text, "%d", slot.price);
    else
        std::snprintf(text, sizeof text, "%d.%02d", slot.price / 100, slot.price % 100);
    NumberFont::GetInstance()->DrawString(0, kCentred, static_cast<float>(x - 21), static_cast<float>(y + 30), text,
                                          NumberFont::kMiddle);
    DrawSheetAnimation(leafPrice ? PopupBuyEvent::kLeafIcon : kMoneyIcon, x - 39, y + 18);
}

void PopupBuyEventWebView::DrawSheetAnimation(int animation, double x, double y)
{
    m_sheet->DrawAnimation(animation, TimeManager::GetInstance()->GetTotalTime(), 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0,
                           1.0, SpriteDataManager::kFlipNone);
}

bool PopupBuyEventWebView::OnTouch()
{
    const int phase = VtTouch_GetLastState();
    const bool began = phase == VtTouchState_Began;
    // Each begin, end or cancel clears the mark before the touch is tested, so a button looks
    // pressed only while the touch that began on it lasts.
    if (began || phase == VtTouchState_Ended || phase == VtTouchState_Cancelled)
        m_pressed = -1;
    const std::optional<int> touched = m_buttons.Touched();
    if (touched && began)
        m_pressed = *touched;
    return touched.has_value();
}

void PopupBuyEventWebView::OnClose()
{
    m_buttons.Release();
    DeleteWebView();
}

// Does nothing without a view, so the destructor may call it again after OnClose. The view is
// switched off before it is destroyed.
void PopupBuyEventWebView::DeleteWebView()
{
    if (!m_webView)
        return;
    m_webView->Active_Set(false);
    m_webView.reset();
}
