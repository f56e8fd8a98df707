/*
 * Runs the shop screen for leaf, blue and soul: it fetches the product list, starts the payment
 * selection where the tab needs it, lays out the rows and takes a tapped row through confirmation,
 * payment and the report to the server. Update drives this by a state number; Touch leaves
 * requests that Update carries out, and Draw stores the row rectangles that taps are tested
 * against. Products, tab, present target and retry time are static, while the visible rows and the
 * selection are bare pointers into the product list. Store and leaf purchases meet in
 * SendPurchaseResult, after which Update only waits for the answer.
 */
#include "game/store/CurrencyShop.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/GameTextLoader.h"
#include "game/foundation/text/LanguageManager.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ActivityIndicator.h"
#include "game/foundation/ui/CornerCloseSquare.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/Scroll.h"
#include "game/store/PendingPurchaseReport.h"
#include "game/store/PurchaseResultReporter.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kListScript = "blueleafshopinformation.php";
constexpr int kFinished = 2;
constexpr int kOkButton = 11;
constexpr int kCancelButton = 104;
constexpr int kBackgroundFrame = 0;
constexpr int kTopBarFrame = 1;
constexpr int kRowFrame = 2;
constexpr int kBonusFrame = 3;
constexpr int kPriceFrame = 109;
constexpr int kDollarFrame = 30;
constexpr int kTopBarAnimation = 7;
constexpr double kListMargin = 20.0;
constexpr float kAnimationSeconds = 0.3f;
constexpr double kScrollSpeed = 30.0;
constexpr double kDragThreshold = 10.0;
constexpr int kLeafType = 0;
constexpr int kBlueType = 1;
constexpr int kSoulType = 2;
constexpr int kEventTextLimit = 255;
constexpr int kNoticeLimit = 511;
constexpr int kPresentMessageKind = 4;
constexpr int kDigitFont = 0;
constexpr int kLargeDigitFont = 1;
constexpr int kCentred = 1;
constexpr double kBadgeInset = 6.0;

// Reads the leading digits of a child element's text as a decimal number. A missing element, an
// empty one or a text that starts with no number gives false and leaves the value untouched;
// "12abc" still reads as 12.
bool ReadInt(const TiXmlElement* data, const char* name, int32_t* value)
{
    const TiXmlElement* element = data->FirstChildElement(name);
    if (!element || !element->GetText())
        return false;
    char* end = nullptr;
    const long number = std::strtol(element->GetText(), &end, 10);
    if (end == element->GetText())
        return false;
    *value = static_cast<int32_t>(number);
    return true;
}

// Fills one product from its XML element. The numbers are required, the event text is optional;
// after a false return the product may be half filled, so the caller has to drop it.
bool ReadProduct(const TiXmlElement* data, CurrencyProduct* product)
{
    int32_t itemType = 0;
    if (!ReadInt(data, "idx", &product->idx) || !ReadInt(data, "salestype", &product->salesType) ||
        !ReadInt(data, "itemtype", &itemType) || !ReadInt(data, "dollar", &product->price) ||
        !ReadInt(data, "won", &product->won) || !ReadInt(data, "basic", &product->basic) ||
        !ReadInt(data, "bonus", &product->bonus))
        return false;
    product->itemType = static_cast<uint8_t>(itemType);
    // Whole percent, rounded down: basic 300 and bonus 50 give 16. A basic below 1 gives 0, which
    // also avoids a division by zero.
    product->bonusPercent = product->basic >= 1 ? product->bonus * 100 / product->basic : 0;
    const char* event = XmlGetChildText(data, "eventmsg");
    if (event && *event) {
        LanguageManager::GetInstance()->SelectLanguageText(event, product->eventText);
        // The limit counts bytes, not characters.
        if (product->eventText.size() > static_cast<size_t>(kEventTextLimit))
            product->eventText.resize(kEventTextLimit);
    }
    return true;
}

// The message template of a present, by kind: 1 leaf, 0 blue, 2 soul.
int PresentTemplate(int salesType)
{
    if (salesType == kLeafType)
        return 1;
    return salesType == kBlueType ? 0 : 2;
}

// Basic and bonus of the first listed product with the idx; 0 when none is listed.
int PresentAmount(int32_t idx)
{
    for (const auto& product : CurrencyShop::GetProducts())
        if (product->idx == idx)
            return product->basic + product->bonus;
    return 0;
}

// The text keys that differ by currency in the confirmation: what is bought, then the labels
// before the basic and the bonus amount.
struct KindTexts {
    const char* purchase;
    const char* result1;
    const char* result2;
};

KindTexts TextsOf(int salesType)
{
    switch (salesType) {
    case kLeafType:
        return {"bls_leaf_purchase", "bls_leaf_result_1", "bls_leaf_result_2"};
    case kBlueType:
        return {"bls_blue_purchase", "bls_blue_result_1", "bls_blue_result_2"};
    // Soul and any unknown sales type share these keys.
    default:
        return {"bls_soul_purchase", "bls_soul_result_1", "bls_soul_result_2"};
    }
}

} // namespace

// Tab 0 stands for all products; tabs 1 to 3 show the sales type one lower, so tab 2 shows type 1,
// blue.
int CurrencyShop::s_tab = 0;
// Owns the products. It belongs to the class, so the list can be read without a shop object and
// outlives the screen that loaded it.
std::vector<std::unique_ptr<CurrencyProduct>> CurrencyShop::s_products;
double CurrencyShop::s_resultRetryTime = 0.0;
SocialUser* CurrencyShop::s_presentTarget = nullptr;

void CurrencyShop::SetTab(int tab)
{
    s_tab = tab;
}

int CurrencyShop::GetTab()
{
    return s_tab;
}

const std::vector<std::unique_ptr<CurrencyProduct>>& CurrencyShop::GetProducts()
{
    return s_products;
}

void CurrencyShop::ClearProducts()
{
    s_products.clear();
    // The retry time is cleared along with the list, as it would otherwise carry over into the
    // next shop object.
    s_resultRetryTime = 0.0;
}

// Looks up the sheets and builds the list address; the request itself is sent by the first Update
// that finds the state at kRequest. The report is handed the addresses of the shop's indicator
// handle and of the static retry time, so it works on the same two values as the shop.
CurrencyShop::CurrencyShop(bool /*specialProducts*/)
    : m_report(HP_BLUELEAFSHOP_PURCHASE, &m_indicator, &s_resultRetryTime)
{
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_sheet = atlas->Get(kSheetLeafShop);
    m_topBar = atlas->Get(kSheetUi1);
    m_icons = atlas->Get(kSheetBlueLeaf);
    const char* server = ServerList::GetInstance()->GetRandomServer();
    // A null server name must not reach the string constructor; the address is then the bare
    // script name.
    m_listUrl = std::string(server ? server : "") + kListScript;
    // Off the screen until LayOut knows the real centre.
    m_background.SetCurrent(-1000, -1000);
    m_spareTween.SetCurrent(-1000, -1000);
    ActivityIndicator::GetInstance()->Hide();
}

CurrencyShop::~CurrencyShop()
{
    ClosePopup(&m_message);
    ClosePopup(&m_confirmation);
    ClosePopup(&m_indicator);
    // The target is static: without this the next shop opened would still buy for the same
    // receiver.
    s_presentTarget = nullptr;
}

// With fade on, opening and closing run the alpha between 0 and 1. With it off the alpha stays at
// 1, yet the tween still takes its full time, so closing is just as long.
void CurrencyShop::SetDisplayFlags(bool fade, bool spare)
{
    m_fade = fade;
    m_spare = spare;
}

// One frame of the shop. The order matters: a pending report blocks everything else, then a
// running payment selection does, and only then do the tweens, the list reply, the state step and
// the popups get their turn. Closing is tested after the steps that can request it.
void CurrencyShop::Update()
{
    // No popup is polled and no closing starts until the server has answered the report.
    if (m_waitingForResult) {
        UpdatePurchaseResult();
        return;
    }
    if (TakeStoreResult())
        return;
    AdvanceTweens();
    // Taken before the state step, so the state that follows the reply is worked on in the same
    // frame.
    TakeListReply();
    StepState();
    PollMessageBox();
    PollConfirmation();
    // The payment method decides which products pass, so the rows are rebuilt once billing is
    // ready, and the flag is dropped to do this only once.
    if (m_offerLeafAfterShortage && PurchaseResultReporter::GetInstance()->IsBillingReady()) {
        RefreshList();
        m_offerLeafAfterShortage = false;
    }
    UpdateClosing();
    // Comes last: a confirmation opened here gets its buttons polled from the next Update on.
    OpenPendingConfirmation();
}

// Follows the store's payment flow. True means that flow used up this frame, even when it has no
// result yet, and Update then stops; false lets the normal steps run.
bool CurrencyShop::TakeStoreResult()
{
    PurchaseResultReporter* reporter = PurchaseResultReporter::GetInstance();
    if (!reporter->UpdatePaymentSelect())
        return false;
    const int result = reporter->TakeResult();
    if (result == PurchaseResultReporter::kNone)
        return true;
    // The indicator was opened when the purchase was confirmed and covers the wait for the store;
    // each outcome below ends that wait.
    ClosePopup(&m_indicator);
    PopupManager* popups = PopupManager::GetInstance();
    switch (result) {
    case PurchaseResultReporter::kPaid:
        // The selection has to be set first, since SendPurchaseResult reports whatever is
        // selected, and the store names the product it completed by idx.
        SelectBoughtProduct();
        SendPurchaseResult();
        break;
    case PurchaseResultReporter::kFailed:
        ShowMessage(reporter->GetFailMessage());
        break;
    case PurchaseResultReporter::kCancelled:
        popups->OpenPopup(kPopupAutoText, PopupManager::kTextSize, Text("serv_msg_016"));
        break;
    default:
        popups->OpenPopup(kPopupAutoText, PopupManager::kTextSize, Text("serv_msg_015"));
        break;
    }
    return true;
}

void CurrencyShop::AdvanceTweens()
{
    m_listOffset.Update();
    m_background.Update();
    m_openClose.Update();
    if (m_spare)
        m_spareTween.Update();
    if (m_scroll) {
        // The scroll has the last word over the offset tween, so this must follow its update. A
        // scroll offset of 120 shifts the rows 120 to the left.
        m_scroll->Update();
        m_listOffset.SetCurrent(-m_scroll->GetOffset().x, m_listOffset.GetY());
    }
}

// Takes the product list's reply once it is there. An unfinished request, an unreadable document
// and a refused list all end the same way: a server error is flagged and the shop asks to close
// itself.
void CurrencyShop::TakeListReply()
{
    if (m_state != kWaitList)
        return;
    RXHttpRequest* reply = RXHttp::GetInstance()->TakeReplyAfterSave(HP_BLUELEAFSHOP_ITEMLIST);
    if (!reply)
        return;
    ClosePopup(&m_indicator);
    bool read = false;
    if (reply->status == kFinished) {
        TiXmlDocument document;
        RequestCipher::GetInstance()->ParseXmlResponse(reply->download.get(), &document, true);
        read = ParseList(document.RootElement());
    }
    if (!read) {
        PopupManager::GetInstance()->SetServerErrorPending(true);
        m_closeRequested = true;
    }
    // The state moves on after a failure too, so the reply is not waited for again while the shop
    // closes.
    ++m_state;
}

void CurrencyShop::StepState()
{
    switch (m_state) {
    case kRequest:
        SendListRequest();
        break;
    case kPickPayment:
        PickPayment();
        break;
    case kWaitBilling:
        // Polled each frame: the rows can be filtered only when the payment method is known, and
        // the layout needs their total width.
        if (PurchaseResultReporter::GetInstance()->IsBillingReady()) {
            RefreshList();
            m_state = kLayout;
        }
        break;
    case kLayout:
        LayOut();
        break;
    default:
        break;
    }
}

void CurrencyShop::SendListRequest()
{
    // The visible rows and the selection point into the product list, so all three are emptied
    // together and no pointer to a freed product stays behind.
    s_products.clear();
    m_visible.clear();
    m_selected = nullptr;
    m_state = kWaitList;
    OpenIndicator();
    UserDataManager* player = UserDataManager::GetInstance();
    // The reset has to come before the parameters are built, as the type sent is read back from
    // the player data.
    player->ResetShopRequestType();
    RequestParams params;
    params.SetInt("seq", player->GetUserSeq()).SetInt("type", player->GetShopRequestType());
    RXHttp::GetInstance()->RequestAfterSave(HP_BLUELEAFSHOP_ITEMLIST, m_listUrl.c_str(), params);
}

// Lets the first product of the current tab decide for the whole tab. A store-paid one starts the
// payment selection and moves one state on, to wait for billing. A leaf-paid one needs no billing:
// its rows are filtered at once and the state moves two on, past that wait.
void CurrencyShop::PickPayment()
{
    for (const auto& product : s_products) {
        if (product->salesType != s_tab - 1)
            continue;
        if (product->storePaid) {
            PurchaseResultReporter::GetInstance()->BeginPayment();
        } else {
            RefreshList();
            ++m_state;
        }
        break;
    }
    ++m_state;
}

// Places the background and the list area, starts the opening tween and creates the scroll. The
// area has to be set before InitScroll, which passes it on together with the total row width.
void CurrencyShop::LayOut()
{
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect background = m_sheet ? m_sheet->GetFrameRect(kBackgroundFrame) : VtRect();
    const VtRect topBar = m_sheet ? m_sheet->GetFrameRect(kTopBarFrame) : VtRect();
    const double remaining = screen.height - topBar.height;
    // Centres the background below the top bar when it fits, else rests it on the screen's bottom
    // edge. With a screen 720 high and a bar of 100, a background of 500 has its centre at 100 +
    // 620 / 2 = 410; one of 650 has it at 720 - 325 = 395.
    const double centreY =
        remaining > background.height ? topBar.height + remaining / 2 : screen.height - background.height / 2;
    m_background.SetCurrent(screen.width / 2, centreY);
    // Left, top, width and height. The margin is taken off both sides, so the width loses 40.
    m_listArea[0] = screen.width / 2 - background.width / 2 + kListMargin;
    m_listArea[1] = centreY - background.height / 2;
    m_listArea[2] = background.width - 2 * kListMargin;
    m_listArea[3] = background.height;
    // Only x is used as the alpha; it starts at 1 when there is no fade.
    m_openClose.Start(m_fade ? 0.0f : 1.0f, 0.0f, 1.0f, 1.0f, kAnimationSeconds, 0);
    ClosePopup(&m_message);
    ClosePopup(&m_indicator);
    m_scroll = std::make_unique<Scroll>();
    InitScroll();
    m_state = kShown;
}

// Needs an existing scroll, and is called again whenever the total width changes.
void CurrencyShop::InitScroll()
{
    m_scroll->Init(m_listArea[0], m_listArea[1], m_listArea[2], m_listArea[3], m_totalWidth, 10, kScrollSpeed, true);
}

// A reply without "server", or with a product that lacks one of its numbers, is refused whole.
bool CurrencyShop::ParseList(const TiXmlElement* server)
{
    if (!server || std::strcmp(server->Value(), "server") != 0) {
        VtDebug_Log("CurrencyShop : unreadable product list");
        return false;
    }
    // Collected aside and moved over only when every entry has been read, so a refused reply never
    // leaves half a list.
    std::vector<std::unique_ptr<CurrencyProduct>> products;
    for (const TiXmlElement* data = server->FirstChildElement("data"); data; data = data->NextSiblingElement("data")) {
        auto product = std::make_unique<CurrencyProduct>();
        if (!ReadProduct(data, product.get())) {
            VtDebug_Log("CurrencyShop : product list entry %zu lacks a number", products.size());
            return false;
        }
        products.push_back(std::move(product));
    }
    s_products = std::move(products);
    const TiXmlElement* gold = server->FirstChildElement("goldpaymenttype");
    m_goldPayment = gold && gold->GetText() && std::atoi(gold->GetText()) != 0;
    // Needs the gold payment flag read just above, because that decides whether blue products are
    // paid through the store.
    MarkPayment();
    m_visible.clear();
    m_totalWidth = 0.0;
    for (const auto& product : s_products) {
        // Filters by tab alone. The payment method comes into play later, in RefreshList.
        if (!Passes(*product, true))
            continue;
        m_visible.push_back(product.get());
        m_totalWidth += RowWidth();
    }
    return true;
}

// Leaf is paid through the store, blue only under gold payment, and everything else with leaf.
// PickPayment, Confirm and the price drawing all go by this mark.
void CurrencyShop::MarkPayment()
{
    for (const auto& product : s_products)
        product->storePaid = product->salesType == kLeafType || (product->salesType == kBlueType && m_goldPayment);
}

// Decides whether a product gets a row. With tabOnly just the tab counts; otherwise the payment
// method and, on the blue tab, the gold payment flag narrow the choice by idx range.
bool CurrencyShop::Passes(const CurrencyProduct& product, bool tabOnly) const
{
    bool shown = (s_tab == 0) || (s_tab >= 1 && s_tab <= 3 && product.salesType == s_tab - 1);
    if (tabOnly)
        return shown;
    const int method = PurchaseResultReporter::GetInstance()->GetPaymentMethod();
    // Method 1 keeps idx 100 and up, method 0 keeps idx 100 and below, so 100 itself passes under
    // both. Other methods refuse nothing here.
    if ((method == 1 && product.idx < 100) || (method == 0 && product.idx > 100))
        shown = false;
    if (s_tab == 2 && product.salesType == kBlueType) {
        // Without gold payment this replaces the result above instead of narrowing it: idx 205
        // under method 0 was just refused and is shown again, while idx 50 is now hidden. With
        // gold payment it can only refuse, so idx 205 stays out.
        if (!m_goldPayment)
            shown = product.idx >= 200;
        else if (product.idx > 200)
            shown = false;
    }
    return shown;
}

// Rebuilds the rows and their total width under the full filter: six rows of 150 make 900. The
// selection is left alone, since the products themselves stay where they are.
void CurrencyShop::RefreshList()
{
    m_visible.clear();
    m_totalWidth = 0.0;
    for (const auto& product : s_products) {
        if (!Passes(*product, false))
            continue;
        m_visible.push_back(product.get());
        m_totalWidth += RowWidth();
    }
    // Before LayOut there is no scroll yet; LayOut then picks up the new width itself.
    if (m_scroll)
        InitScroll();
}

void CurrencyShop::PollMessageBox()
{
    if (m_message == -1 || !PopupManager::GetInstance()->IsButtonClicked(m_message, kOkButton))
        return;
    ClosePopup(&m_message);
    ClosePopup(&m_indicator);
    // An ordinary message ends here. After a leaf shortage, OK leads on to buying leaf.
    if (!m_offerLeafAfterShortage)
        return;
    // The leaf is for the player's own purse, so the present target is dropped and the tab
    // switches to the leaf products. The shortage flag stays set for Update to refresh the rows
    // when billing is ready.
    s_presentTarget = nullptr;
    s_tab = 1;
    PurchaseResultReporter::GetInstance()->BeginPayment();
}

void CurrencyShop::PollConfirmation()
{
    if (m_confirmation == -1)
        return;
    PopupManager* popups = PopupManager::GetInstance();
    if (popups->IsButtonClicked(m_confirmation, kCancelButton)) {
        ClosePopup(&m_confirmation);
    } else if (popups->IsButtonClicked(m_confirmation, kOkButton)) {
        ClosePopup(&m_confirmation);
        // Opened before Confirm, because Confirm closes it again when the store refuses to start.
        OpenIndicator();
        Confirm();
    }
}

// Sends the selected product down one of two paths: leaf-paid goes to PayWithLeaf, store-paid to
// the store, whose outcome arrives in a later frame through TakeStoreResult.
void CurrencyShop::Confirm()
{
    if (!m_selected)
        return;
    if (!m_selected->storePaid) {
        PayWithLeaf();
        return;
    }
    PurchaseResultReporter* reporter = PurchaseResultReporter::GetInstance();
    if (reporter->StartPurchase(m_selected->salesType, m_selected->idx, m_selected->won))
        return;
    // A product the store does not list would leave the indicator up for good.
    reporter->ClearBusy();
    ClosePopup(&m_indicator);
    ShowMessage(reporter->GetFailMessage());
}

void CurrencyShop::PayWithLeaf()
{
    const int leaf = UserDataManager::GetInstance()->GetPlayerValues()->leaf;
    // Owning exactly the price is enough. No store step is needed, so the purchase goes straight
    // to the server report.
    if (leaf >= m_selected->price) {
        SendPurchaseResult();
        return;
    }
    // Makes the message's OK button switch to the leaf tab, see PollMessageBox; that OK also takes
    // down the indicator opened for the purchase.
    m_offerLeafAfterShortage = true;
    ShowMessage(Text(m_selected->salesType == kBlueType ? "purchase_coin_fail" : "serv_msg_002"));
}

// Closing has two stages: the request starts the closing tween once, as BeginClose clears m_open,
// and m_closed is set only when neither the background nor the closing tween is moving any more.
void CurrencyShop::UpdateClosing()
{
    if (m_open && m_closeRequested)
        BeginClose();
    if (!m_open && !m_closed && !m_background.IsActive() && !m_openClose.IsActive())
        m_closed = true;
}

void CurrencyShop::BeginClose()
{
    m_openClose.Start(1.0f, 1.0f, m_fade ? 0.0f : 1.0f, 0.0f, kAnimationSeconds, 0);
    m_open = false;
    PurchaseResultReporter::GetInstance()->ClosePaymentSelect();
}

void CurrencyShop::OpenPendingConfirmation()
{
    if (m_pendingConfirmation.empty())
        return;
    // While a confirmation is open, a newly queued text is thrown away below rather than kept for
    // later.
    if (m_confirmation == -1) {
        PopupManager* popups = PopupManager::GetInstance();
        m_confirmation = popups->OpenPopup(kPopupMessageBox, PopupManager::kTextSize, m_pendingConfirmation.c_str());
        popups->AddButton(m_confirmation, kOkButton);
        popups->AddButton(m_confirmation, kCancelButton);
    }
    m_pendingConfirmation.clear();
}

void CurrencyShop::ShowMessage(const char* text)
{
    // There is one handle for messages, so the former box has to close before its handle is
    // overwritten.
    ClosePopup(&m_message);
    PopupManager* popups = PopupManager::GetInstance();
    m_message = popups->OpenPopup(kPopupMessageBox, PopupManager::kTextSize, text);
    popups->AddButton(m_message, kOkButton);
}

void CurrencyShop::OpenIndicator()
{
    ClosePopup(&m_indicator);
    m_indicator = PopupManager::GetInstance()->OpenPopup(kPopupNetworkIndicator, PopupManager::kTextSize, "");
}

// Closes the popup and resets the handle to -1, the mark for no popup, so calling it again does
// nothing.
void CurrencyShop::ClosePopup(int* handle)
{
    if (*handle == -1)
        return;
    PopupManager::GetInstance()->ClosePopup(*handle);
    *handle = -1;
}

// Finds the visible row under the point and queues its confirmation. The rectangles date from the
// last Draw, and a row not marked visible there cannot be hit. Points exactly on an edge miss, so
// two adjoining rows never both claim one.
void CurrencyShop::TapAt(double x, double y)
{
    for (CurrencyProduct* product : m_visible) {
        const double* r = product->rowRect;
        if (!product->rowVisible || x <= r[0] || x >= r[0] + r[2] || y <= r[1] || y >= r[1] + r[3])
            continue;
        m_pendingConfirmation = ConfirmationText(*product);
        m_selected = product;
        return;
    }
}

std::string CurrencyShop::ConfirmationText(const CurrencyProduct& product) const
{
    const KindTexts kind = TextsOf(product.salesType);
    // The values go in by position and have to keep the template's order. Basic 100 with bonus 20
    // gives the total 120.
    std::string text = TextFormat::Fill(Text("purchase_start"), {Text(kind.purchase), Text(kind.result1), product.basic,
                                                                 Text(kind.result2), product.bonus, Text("bls_result"),
                                                                 product.basic + product.bonus, Text("bls_price")});
    text += PriceLine(product);
    if (s_presentTarget)
        text += std::string("\nTo : ") + s_presentTarget->m_szNickname;
    if (!product.eventText.empty())
        text += "\r\n" + product.eventText;
    return text;
}

// The checked formatter takes no fractions: the dollar price goes in as a text.
std::string CurrencyShop::PriceLine(const CurrencyProduct& product) const
{
    if (!product.storePaid)
        return TextFormat::Fill(Text("purchase_start_soul"), {product.price, Text("ls_lottery_item_leaf")});
    // Under payment method 1 the price is shown as the whole number it is, not as cents.
    if (PurchaseResultReporter::GetInstance()->GetPaymentMethod() == 1)
        return TextFormat::Fill(Text("purchase_start_cayenne"), {Text("purchase_start_coin_cayenne"), product.price});
    char dollars[32];
    // Cents to dollars: 499 becomes "4.99".
    std::snprintf(dollars, sizeof(dollars), "%.2f", product.price / 100.0);
    return TextFormat::Fill(Text("purchase_start_blue_leaf"), {Text("purchase_start_coin"), dollars});
}

void CurrencyShop::Touch()
{
    // Input counts only while the shop is open, not asked to close and fully faded in.
    if (!m_open || m_closeRequested || m_openClose.GetX() < 1.0f)
        return;
    const VtTouchInfo* touch = VtTouch_GetInfo(0);
    if (!touch)
        return;
    const VtPoint at = touch->current;
    switch (touch->state) {
    case VtTouchState_Began:
        if (CornerCloseSquare::Contains(at)) {
            SoundManager::GetInstance()->PlaySound(kSoundClick);
            m_closedByButton = true;
            m_closeRequested = true;
        } else if (InListArea(at.x, at.y)) {
            m_pressX = at.x;
            m_pressY = at.y;
            m_dragged = false;
            m_dragAccumulator = 0.0;
            m_selected = nullptr;
        } else {
            // Zero marks a press that began outside the list; the move and release branches below
            // then ignore it.
            m_pressX = m_pressY = 0.0;
        }
        break;
    case VtTouchState_Moved:
        if (m_pressX > 0 && m_pressY > 0) {
            // Each move adds its distance from the press point, and that point moves along only
            // once a drag is recognised. Pressed at 300, moves to 304 and 307 add 4 and 7, and 11
            // exceeds the threshold of 10. A single jump of exactly 10 does not.
            m_dragAccumulator += at.x - m_pressX;
            if (std::fabs(m_dragAccumulator) > kDragThreshold) {
                m_dragged = true;
                m_pressX = at.x;
                m_pressY = at.y;
            }
        }
        break;
    case VtTouchState_Ended:
    case VtTouchState_Cancelled:
        // A press that was ever recognised as a drag is no tap, even if the finger returns to
        // where it started. The sound plays whether or not a row was hit.
        if (!m_dragged && m_pressX > 0 && m_pressY > 0) {
            TapAt(at.x, at.y);
            SoundManager::GetInstance()->PlaySound(kSoundSelect);
        }
        break;
    default:
        break;
    }
    // The scroll gets the touch in every phase, so it follows the finger alongside the tap test.
    if (m_scroll)
        m_scroll->Touch();
}

// Edges count as inside, unlike in TapAt.
bool CurrencyShop::InListArea(double x, double y) const
{
    return x >= m_listArea[0] && x <= m_listArea[0] + m_listArea[2] && y >= m_listArea[1] &&
           y <= m_listArea[1] + m_listArea[3];
}

double CurrencyShop::RowWidth() const
{
    return m_sheet ? m_sheet->GetFrameRect(kRowFrame).width : 0.0;
}

// Draws the background, the clipped rows and the top bar under the opening alpha. The top bar
// comes after the clip is restored, so it is not cut, and shows even before the list is laid out.
void CurrencyShop::Draw()
{
    Vtgraphic_State_Push();
    Vtgraphic_Alpha_Set(m_openClose.GetX());
    if (m_sheet && m_state == kShown) {
        const double centreY = m_background.GetY();
        m_sheet->DrawFrame(kBackgroundFrame, 0, m_background.GetX(), centreY, 0, 0, 0, 0);
        // The area follows the background's current centre, so clipping and the press test in
        // Touch match what is drawn.
        m_listArea[1] = centreY - m_listArea[3] / 2;
        const VtRect saved = Vtgraphic_ClipRect_Get();
        Vtgraphic_ClipRect_Set(m_listArea[0], m_listArea[1], m_listArea[2], m_listArea[3]);
        const double rowWidth = RowWidth();
        // Centre of the first row: area left 60, row width 150 and offset -30 give 60 + 75 - 30 =
        // 105; each further row stands one width to the right.
        double centreX = m_listArea[0] + rowWidth / 2 + m_listOffset.GetX();
        for (CurrencyProduct* product : m_visible) {
            DrawRow(product, centreX, centreY, rowWidth);
            centreX += rowWidth;
        }
        Vtgraphic_ClipRect_Set(saved.x, saved.y, saved.width, saved.height);
    }
    if (m_topBar)
        m_topBar->DrawAnimation(kTopBarAnimation, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0);
    Vtgraphic_State_Pop();
}

// Draws one row and records where it can be tapped. The visible mark is cleared first, so a row
// that has left the area is not hit at its old place.
void CurrencyShop::DrawRow(CurrencyProduct* product, double centreX, double centreY, double rowWidth)
{
    const double left = m_listArea[0];
    const double right = left + m_listArea[2];
    const double half = rowWidth / 2;
    product->rowVisible = false;
    if (centreX + half <= left || centreX - half >= right)
        return;
    double alpha = 1.0;
    // A row whose centre has left the area fades with the distance and cannot be tapped. With left
    // 60, half width 75 and centre 30 the alpha is 1 - 30 / 75 = 0.6; it reaches 0 just as the
    // row's last edge leaves.
    if (centreX < left)
        alpha = 1.0 - (left - centreX) / half;
    else if (centreX > right)
        alpha = 1.0 - (centreX - right) / half;
    else
        product->rowVisible = true;
    const VtRect row = m_sheet->GetFrameRect(kRowFrame);
    if (product->rowVisible) {
        // Cut to the list area, so the hidden part of a row does not take taps.
        const double x0 = std::max(left, centreX - half);
        const double x1 = std::min(right, centreX + half);
        product->rowRect[0] = x0;
        product->rowRect[1] = centreY - row.height / 2;
        product->rowRect[2] = x1 - x0;
        product->rowRect[3] = row.height;
    }
    // Alpha multiplies within a pushed state: the row's own state keeps its fade to itself.
    Vtgraphic_State_Push();
    Vtgraphic_Alpha_Set(alpha);
    m_sheet->DrawFrame(kRowFrame, 0, centreX, centreY, 0, 0, 0, 0);
    // The item pictures of the three currencies start at different frames of the sheet: item type
    // 2 is frame 12 for leaf, 6 for blue and 95 for soul.
    const int iconBase = product->salesType == kLeafType ? 10 : product->salesType == kBlueType ? 4 : 93;
    m_sheet->DrawFrame(product->itemType + iconBase, 0, centreX, centreY, 0, 0, 0, 0);
    const int currencyIcon = product->salesType == kLeafType ? 1 : product->salesType == kBlueType ? 0 : 2;
    const double top = centreY - row.height / 4;
    if (m_icons)
        m_icons->DrawAnimation(currencyIcon, 0, 0, centreX - half / 2, top, 0, 0, 0, 1, 1, 1, 0);
    NumberFont* numbers = NumberFont::GetInstance();
    // Amounts from 1000000 up use the other digit font.
    numbers->DrawNumber(product->basic > 999999 ? kLargeDigitFont : kDigitFont, kCentred, static_cast<float>(centreX),
                        static_cast<float>(top), product->basic, 0);
    if (product->bonus > 0) {
        // The amount stands on the badge's left half, wherever the sheet puts the badge.
        m_sheet->DrawFrame(kBonusFrame, 0, centreX, centreY, 0, 0, 0, 0);
        const VtRect badge = m_sheet->GetFrameRect(kBonusFrame);
        numbers->DrawNumber(kDigitFont, NumberFont::kAlignLeft, static_cast<float>(centreX + badge.x + kBadgeInset),
                            static_cast<float>(centreY + badge.y + badge.height / 2), product->bonus,
                            NumberFont::kMiddle);
    }
    const float bottom = static_cast<float>(centreY + row.height / 4);
    if (product->storePaid) {
        m_sheet->DrawFrame(kPriceFrame, 0, centreX, bottom, 0, 0, 0, 0);
        if (PurchaseResultReporter::GetInstance()->GetPaymentMethod() == 1) {
            numbers->DrawNumber(kDigitFont, kCentred, static_cast<float>(centreX), bottom, product->price, 0);
        } else {
            DrawDollarPrice(product->price, centreX, bottom);
        }
    } else if (product->price > 0) {
        // Leaf-paid rows show the plain number with the leaf icon to its right; a price of 0 shows
        // neither.
        numbers->DrawNumber(kDigitFont, kCentred, static_cast<float>(centreX), bottom, product->price, 0);
        if (m_icons)
            m_icons->DrawAnimation(1, 0, 0, centreX + half / 2, bottom, 0, 0, 0, 1, 1, 1, 0);
    }
    Vtgraphic_State_Pop();
}

// Prints cents as dollars in whole numbers, with the remainder padded to two digits: 1205 becomes
// "12.05".
void CurrencyShop::DrawDollarPrice(int32_t cents, double centreX, float y)
{
    char amount[32];
    std::snprintf(amount, sizeof amount, "%d.%02d", cents / 100, cents % 100);
    NumberFont* numbers = NumberFont::GetInstance();
    const float amountWidth = numbers->MeasureString(kDigitFont, amount).width;
    const VtRect dollar = m_sheet->GetFrameRect(kDollarFrame);
    // The dollar mark and the amount after it, together centred on the plate.
    const double left = centreX - (dollar.width + amountWidth) / 2;
    // The frame is drawn from its anchor, so its own x offset is taken off to put its left edge at
    // `left`. With a mark of 20 and an amount of 60, the pair starts 40 left of the centre.
    m_sheet->DrawFrame(kDollarFrame, 0, left - dollar.x, y, 0, 0, 0, 0);
    numbers->DrawString(kDigitFont, NumberFont::kAlignLeft, static_cast<float>(left + dollar.width), y, amount,
                        NumberFont::kMiddle);
}

// Points the selection at the product the store completed, which need not be the one last tapped.
// If it is not listed, the selection stays as it was and the mismatch is logged.
void CurrencyShop::SelectBoughtProduct()
{
    const int32_t bought = PurchaseResultReporter::GetInstance()->GetBoughtIdx();
    for (const auto& product : s_products) {
        if (product->idx == bought) {
            m_selected = product.get();
            return;
        }
    }
    VtDebug_Log("CurrencyShop : completed product %d is not listed, product %d reported", bought,
                m_selected ? m_selected->idx : -1);
}

// Reports the selected purchase to the server and switches Update over to waiting for the answer.
// Without a present target the query carries an empty id and the number -1.
void CurrencyShop::SendPurchaseResult()
{
    if (!m_selected)
        return;
    const CurrencyProduct& product = *m_selected;
    const SocialUser* target = s_presentTarget;
    RequestParams params = PurchaseResultReporter::GetInstance()->BuildResultQuery(
        product.salesType, product.idx, target != nullptr, target ? target->m_szId : "", target ? target->m_nSeq : -1,
        0);
    params.SetInt("buypayment", product.storePaid ? 1 : 0);
    m_report.Send(params);
    m_waitingForResult = true;
    PendingPurchaseReport::Sale sale;
    sale.salesIndex = product.idx;
    sale.salesType = product.salesType;
    sale.price = product.price;
    sale.won = product.won;
    sale.amount = product.basic;
    sale.bonus = product.bonus;
    // A copy that already exists is an unsent report and is not overwritten; the new one is then
    // sent without a copy.
    if (!PendingPurchaseReport::Exists())
        PendingPurchaseReport::Write(params, sale);
    else
        VtDebug_Log("CurrencyShop : an unsent report is kept; product %d is reported without a copy", product.idx);
}

// Waits for the report's answer and closes the purchase. The copy is deleted on a refusal too, as
// the server has then answered; a `ret` of 0 means refused, with the text key of the reason in
// `retmsg`.
void CurrencyShop::UpdatePurchaseResult()
{
    SalesPurchaseReport::Answer answer;
    if (m_report.Receive(&answer) != SalesPurchaseReport::Poll::Answered)
        return;
    m_waitingForResult = false;
    PendingPurchaseReport::Delete();
    if (answer.ret == 0) {
        ShowMessage(Text(answer.retmsg.c_str()));
        return;
    }
    SettlePurchase(&answer);
    ShowMessage(Text("bls_purchase_successed"));
    if (s_presentTarget)
        TellPresentTarget(m_selected->salesType, PresentAmount(m_selected->idx), s_presentTarget->m_szNickname);
}

void CurrencyShop::SettlePurchase(SalesPurchaseReport::Answer* answer)
{
    SalesPurchaseReport::ReplaceTotals(answer);
    GameLogManager::GetInstance()->LogPurchase(m_selected->idx, answer->leafGain, answer->blueGain, answer->soulGain,
                                               static_cast<float>(m_selected->price));
    // Soul purchases are left out. The others go in with the price divided by 100, so 499 is
    // reported as 4.99, whereas the log above gets the undivided price.
    if (m_selected->salesType != kSoulType)
        SocialManager::GetInstance()->ReportPurchase(0, m_selected->price / 100.0f, 1);
}

// Tells the receiver about a present by social message, if one can be sent, and shows the buyer a
// notice in either case. The amount is basic plus bonus.
void CurrencyShop::TellPresentTarget(int salesType, int amount, const char* giver)
{
    SocialManager* social = SocialManager::GetInstance();
    if (social->CanSendMessage(s_presentTarget, kPresentMessageKind)) {
        std::string message;
        GameTextLoader().FormatText(message, PresentTemplate(salesType), giver, std::to_string(amount).c_str());
        social->SendMessage(kPresentMessageKind, s_presentTarget, message);
    }
    const std::string notice = std::string(s_presentTarget->m_szNickname) + Text("shop_contents_present_result");
    PopupManager::GetInstance()->OpenPopup(kPopupAutoText, PopupManager::kTextSize,
                                           notice.substr(0, kNoticeLimit).c_str());
}
