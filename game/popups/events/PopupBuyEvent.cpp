/*
 * Sells two currency packages in one popup. Init sets up the sheet, frame and buttons and copies
 * the player's offers into m_slots. Each frame OnUpdate lets m_report move a running purchase on,
 * and looks at buttons and message boxes only when the report is free. A click merely stores the
 * slot index in m_selected; the store purchase, the report to the server and the settling of its
 * answer follow in later steps, and each looks the slot up through m_selected again.
 */
#include "game/popups/events/PopupBuyEvent.h"

#include "engine/platform/device/VtDevice.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/store/PurchaseResultReporter.h"
#include "port/core/CheckedSum.h"

#include <cstdio>

namespace {

constexpr int kBlueIcon = 3;
constexpr int kSoulIcon = 21;
constexpr int kWholeMoneyIcon = 23;
// With this language index a price held in cents is drawn as a whole amount beside the other money
// icon.
constexpr int kWholePriceLanguage = 3;

// The goods kind's icon: 0 leaf, 1 blue, 2 soul; -1 for others.
int IconOfKind(int kind)
{
    switch (kind) {
    case 0:
        return PopupBuyEvent::kLeafIcon;
    case 1:
        return kBlueIcon;
    case 2:
        return kSoulIcon;
    default:
        return -1;
    }
}

} // namespace

// Static, so the value outlives a single popup; m_report works on it through the pointer the
// constructor passes.
double PopupBuyEvent::s_retryTime = 0.0;

PopupBuyEvent::PopupBuyEvent() : PopupBuyEvent(&s_retryTime) {}

// The report also gets the address of m_message, the handle that PollMessage watches.
PopupBuyEvent::PopupBuyEvent(double* retryTime) : m_report(kRequestId, &m_message, retryTime) {}

PopupBuyEvent::~PopupBuyEvent()
{
    // Pairs with BeginPayment in Init, whichever way the popup ended.
    PurchaseResultReporter::GetInstance()->ClosePaymentSelect();
    // Repeats the release of OnClose, so a popup deleted without being closed gives up its buttons
    // too.
    m_buttons.Release();
}

// Returns true even without an offer: m_noOffer records that, and the first OnUpdate finishes the
// popup with a banner. m_frame has to be set before CreateButtons, which places everything from
// it.
bool PopupBuyEvent::Init(int /*param*/, const char* /*text*/)
{
    PurchaseResultReporter::GetInstance()->BeginPayment();
    m_sheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetEvent2);
    m_frameShown = false;
    const VtPoint centre = Centre();
    const VtRect bounds = AnimationBounds(FrameAnimation());
    // The bounds are offsets from the point the animation is drawn at: a centre of 400 and a
    // bounds.x of -300 put the left edge at 100.
    m_frame = VtRect::Make(centre.x + bounds.x, centre.y + bounds.y, bounds.width, bounds.height);
    CreateButtons();
    m_noOffer = !FillSlots();
    return true;
}

VtPoint PopupBuyEvent::Centre() const
{
    const VtRect screen = VtDevice_GetScreenRect();
    return VtPoint::Make(screen.width / 2, screen.height / 2);
}

bool PopupBuyEvent::IsWholePriceBuild()
{
    return VtDevice_GetBuildVariant() != 0;
}

// The offer buttons get the ids 0 and 1 because PollButtons uses the id directly as the index into
// m_slots.
void PopupBuyEvent::CreateButtons()
{
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect panel = AnimationBounds(PanelAnimation());
    // Takes the top of a vertically centred frame, removes the panel's own offset and adds the
    // layout's drop: screen 480, frame 400, panel.y -30 and drop 40 give 110.
    const double y = (screen.height - m_frame.height) / 2 - panel.y + ButtonDrop();
    // With a frame 900 wide at x 0 the columns start at 100 and 500; the layout's shift moves only
    // the first.
    const double xs[2] = {m_frame.x + m_frame.width / 9 + FirstOfferShift(), m_frame.x + 5 * m_frame.width / 9};
    for (int i = 0; i < 2; ++i)
        m_buttons.Add(i, xs[i], y, panel.width, panel.height);
    const VtRect cross = AnimationBounds(kCross);
    // The touch area is 30 larger than the cross each way. For a frame from 100 to 700 and a cross
    // 40 wide it runs from 650 to 720, past the frame's edge.
    m_buttons.Add(kCloseButton, m_frame.x + m_frame.width - cross.width - 10, m_frame.y, cross.width + 30,
                  cross.height + 30);
}

bool PopupBuyEvent::FillSlots()
{
    UserDataManager* player = UserDataManager::GetInstance();
    if (!player->GetSaleOffer())
        return false;
    // Relies on SaleOffer::kEntries being no larger than the two elements of m_slots.
    for (int i = 0; i < SaleOffer::kEntries; ++i) {
        const SaleOffer* offer = player->GetSaleOfferEntry(i);
        const SaleOffer empty;
        // A missing entry fills its slot from a default record instead of being skipped.
        const SaleOffer& entry = offer ? *offer : empty;
        OfferSlot& slot = m_slots[i];
        slot.secondKind = 1;
        slot.secondAmount = entry.bonusBlue;
        slot.salesType = 0;
        slot.firstAmount = entry.leaf;
        // DrawPrice makes the same build test to choose its format, so the unit stored here and
        // the one assumed there must change together.
        slot.price = IsWholePriceBuild() ? entry.goodsPrice : entry.goodsPriceCents;
        slot.salesIndex = entry.idx;
        slot.bonus = entry.bonusLeaf;
    }
    return true;
}

const ButtonObject* PopupBuyEvent::GetButton(int id) const
{
    return m_buttons.Find(id);
}

// Every step except Free returns true, including those not handled here, so no click is taken
// while a purchase is under way.
bool PopupBuyEvent::ReceivePurchaseResult()
{
    SalesPurchaseReport::Answer answer;
    const SalesPurchaseReport::Step step = m_report.Update(&answer);
    if (step == SalesPurchaseReport::Step::Answered)
        OnAnswer(&answer);
    else if (step == SalesPurchaseReport::Step::Paid)
        ReportPaidPurchase();
    return step != SalesPurchaseReport::Step::Free;
}

void PopupBuyEvent::OnUpdate()
{
    if (IsFinished())
        return;
    if (m_noOffer) {
        SetFinished(true);
        SalesPurchaseReport::ShowBanner("serv_msg_000");
        return;
    }
    if (ReceivePurchaseResult())
        return;
    if (m_purchaseRequested) {
        // Cleared before the start, so one click starts one purchase.
        m_purchaseRequested = false;
        StartStorePurchase();
    }
    PollButtons();
    PollMessage();
    PollConfirmation();
}

// m_selected is -1 until PollButtons sets it together with m_purchaseRequested, so this may run
// only after such a request.
void PopupBuyEvent::StartStorePurchase()
{
    const OfferSlot& slot = m_slots[m_selected];
    SalesPurchaseReport::StartStorePurchase(slot.salesType, slot.salesIndex, slot.price, &m_message);
}

void PopupBuyEvent::ReportPaidPurchase()
{
    // Must be set before sending: the query is built from m_bought, and OnAnswer reads it again
    // later.
    m_bought = SalesPurchaseReport::BoughtFor(m_slots[m_selected].salesType, m_slots[m_selected].salesIndex);
    SendPurchaseResult();
}

void PopupBuyEvent::PollButtons()
{
    const std::optional<int> clicked = m_buttons.Clicked();
    if (!clicked)
        return;
    if (*clicked == kCloseButton) {
        OnCloseClicked();
    } else {
        // Any id other than the close button is taken as a slot index, so a new button needs its
        // own branch.
        m_selected = *clicked;
        m_purchaseRequested = true;
    }
}

// Only opens the question; the popup stays until PollConfirmation sees the answer. A layout that
// closes at once overrides this.
void PopupBuyEvent::OnCloseClicked()
{
    PopupManager* popups = PopupManager::GetInstance();
    m_confirm = popups->OpenPopup(kPopupMessageBox, PopupManager::kTextSize,
                                  TextScript::GetInstance()->GetText("lure_window_close"));
    popups->AddButton(m_confirm, kMessageButton);
    popups->AddButton(m_confirm, kConfirmCancelButton);
}

void PopupBuyEvent::PollMessage()
{
    PopupManager* popups = PopupManager::GetInstance();
    if (m_message == -1 || !popups->IsButtonClicked(m_message, kMessageButton))
        return;
    SalesPurchaseReport::ClosePopup(&m_message);
    // OnAnswer sets the flag after a settled purchase; after other messages the offer stays open.
    if (m_closeAfterMessage)
        SetFinished(true);
}

void PopupBuyEvent::PollConfirmation()
{
    PopupManager* popups = PopupManager::GetInstance();
    if (m_confirm == -1)
        return;
    if (popups->IsButtonClicked(m_confirm, kMessageButton)) {
        SetFinished(true);
        SalesPurchaseReport::ClosePopup(&m_confirm);
    } else if (popups->IsButtonClicked(m_confirm, kConfirmCancelButton)) {
        SalesPurchaseReport::ClosePopup(&m_confirm);
    }
}

void PopupBuyEvent::SendPurchaseResult()
{
    m_report.Send(PurchaseResultReporter::GetInstance()->BuildResultQuery(m_bought.salesType, m_bought.salesIndex,
                                                                          false, "", -1, 0));
}

void PopupBuyEvent::OnAnswer(SalesPurchaseReport::Answer* answer)
{
    const OfferSlot& slot = m_slots[m_selected];
    // When m_bought.other is set, the settled sale leaves this popup open after its message.
    if (SalesPurchaseReport::Settle(answer, m_bought, slot.price, LoggedAmount(slot), &m_message))
        m_closeAfterMessage = !m_bought.other;
}

// The leaf amount without the bonus; PopupBuyEvent2 logs the price instead.
float PopupBuyEvent::LoggedAmount(const OfferSlot& slot) const
{
    return static_cast<float>(slot.firstAmount);
}

void PopupBuyEvent::OnDraw()
{
    // DrawSheetAnimation uses m_sheet unchecked, so this test guards all drawing below.
    if (!m_sheet)
        return;
    const VtPoint centre = Centre();
    DrawSheetAnimation(FrameAnimation(), centre.x, centre.y);
    DrawOffers();
    DrawCloseButton();
}

void PopupBuyEvent::DrawSheetAnimation(int animation, double x, double y)
{
    m_sheet->DrawAnimation(animation, TimeManager::GetInstance()->GetTotalTime(), 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0,
                           1.0, SpriteDataManager::kFlipNone);
}

void PopupBuyEvent::DrawOffers()
{
    NumberFont* numbers = NumberFont::GetInstance();
    for (int i = 0; i < 2; ++i) {
        // Panel, icons and numbers are placed from the point Draw returns, so they stay together.
        const VtPoint face = m_buttons.Draw(i);
        const double x = face.x;
        const double y = face.y;
        const OfferSlot& slot = m_slots[i];
        DrawSheetAnimation(PanelAnimation(), x, y);
        DrawSheetAnimation(kLeafIcon, x - 60, y - 40);
        // Amount and bonus appear as one number: 100 and 20 read 120.
        numbers->DrawNumber(2, kCentred, static_cast<float>(x + 10), static_cast<float>(y - 40),
                            port::CheckedSum::Int32(slot.firstAmount, slot.bonus, "amount + bonus"),
                            NumberFont::kMiddle);
        const int secondIcon = IconOfKind(slot.secondKind);
        if (secondIcon >= 0)
            DrawSheetAnimation(secondIcon, x - 60, y);
        numbers->DrawNumber(0, kCentred, static_cast<float>(x + 10), static_cast<float>(y), slot.secondAmount,
                            NumberFont::kMiddle);
        DrawPrice(x, y + 40, slot.price);
    }
}

// A price of 505 is drawn as 5.05, the two-digit padding keeping the zero. In the whole-price
// language it becomes 5, the cents being cut off, and in the whole-price build it stays 505.
void PopupBuyEvent::DrawPrice(double x, double y, int price)
{
    NumberFont* numbers = NumberFont::GetInstance();
    char text[32];
    const bool whole =
        IsWholePriceBuild() || UserDataManager::GetInstance()->GetOptions()->languageIndex == kWholePriceLanguage;
    if (IsWholePriceBuild())
        std::snprintf(text, sizeof text, "%d", price);
    else if (whole)
        std::snprintf(text, sizeof text, "%d", price / 100);
    else
        std::snprintf(text, sizeof text, "%d.%02d", price / 100, price % 100);
    DrawSheetAnimation(whole ? kWholeMoneyIcon : kMoneyIcon, x - 50, y);
    numbers->DrawString(0, kCentred, static_cast<float>(x + 10), static_cast<float>(y), text, NumberFont::kMiddle);
}

void PopupBuyEvent::DrawCloseButton()
{
    const VtPoint cross = m_buttons.Draw(kCloseButton);
    DrawSheetAnimation(kCross, cross.x, cross.y);
}

bool PopupBuyEvent::OnTouch()
{
    return m_buttons.Touched().has_value();
}

void PopupBuyEvent::OnClose()
{
    m_buttons.Release();
}
