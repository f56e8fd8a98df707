/*
 * Runs a page of the equipment screen: builds a tab's cards, scrolls them, and turns clicks into
 * popups and requests. Init and SetTab build the tab before they measure it, because the scroll's
 * content height comes from the built sub-tabs. Update takes server replies, then opens a popup
 * for a clicked card; HandlePopups reads that popup's buttons and passes the item's number to the
 * equipping, sale or upgrade helper. The popup handles link these two steps, with -1 meaning no
 * popup. Release takes the build down, and Rebuild is Release followed by Init.
 */
#include "game/items/EquipmentItemPage.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/EquipmentTutorial.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupHandles.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ActivityIndicator.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/Scroll.h"
#include "game/foundation/ui/ScrollBar.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentTabButton.h"
#include "game/items/EquipmentTabStrip.h"
#include "game/items/Item.h"
#include "game/store/CurrencyShop.h"

namespace {

constexpr double kScrollSpeed = 17.0;
// List: right of the panel's preview part, five columns of cards 5 apart.
constexpr double kCardListLeft = 300.0;
constexpr double kCardListTop = 20.0;
constexpr double kCardListRightMargin = 350.0;
constexpr double kCardListBottomMargin = 35.0;
constexpr double kCardListBelowTab = 10.0;
constexpr int kColumns = EquipmentTabButton::kCardsPerRow;
constexpr double kCardGap = EquipmentTabButton::kCardGap;
// Knob track: 35 wide beside the list, 30 below the panel's top; a press in the 32 below
// it still takes the knob.
constexpr double kBarWidth = 35.0;
constexpr double kBarTop = 30.0;
constexpr double kBarBottomMargin = 82.0;
constexpr double kBarGripBelow = 32.0;
// The automatic buttons are touched 10 beyond each side.
constexpr double kAutoTouchMargin = 10.0;
constexpr int kLabelFontSize = 14;
constexpr int kLeftAligned = 0;
// Item popup buttons.
constexpr int kUpgradeButton = 29;
constexpr int kSaleButton = 21;
constexpr int kEquipButton = 23;
constexpr int kUnequipButton = 25;
// The item popup and the message box accept either close number, so both are tested wherever one
// of them is closed.
constexpr int kCloseButton = 104;
constexpr int kOtherCloseButton = 13;
constexpr int kOkButton = 11;
constexpr int kItemKinds = 7;
constexpr uint8_t kNewFlag = 1;
constexpr int kShopLayer = 22;
// The top-grade guide's item.
constexpr int kTopGradeKind = 2;
constexpr int kTopGrade = 3;
// These two steps complete by the action itself, opening a card or choosing the upgrade. They must
// stay out of the step lists in TutorialTouchGate, which would swallow the very touch they wait
// for.
constexpr int kItemOpenedStep = 7;
constexpr int kUpgradeChosenStep = 8;

bool IsActive(int step)
{
    return TutorialManager::GetInstance()->IsStepActive(step);
}

// Does nothing unless that step is the active one, so the same click outside the guide never
// advances the tutorial.
void CompleteIfActive(int step)
{
    if (IsActive(step))
        TutorialManager::GetInstance()->CompleteStep();
}

bool OwnsTopGradeItem()
{
    for (int n = 0; n < Player()->GetItemCountOfKind(kTopGradeKind); ++n) {
        const ItemData* item = Player()->GetItem(kTopGradeKind, n);
        if (item && item->grade == kTopGrade)
            return true;
    }
    return false;
}

bool AnyActive(std::initializer_list<int> steps)
{
    for (int step : steps) {
        if (IsActive(step))
            return true;
    }
    return false;
}

} // namespace

EquipmentItemPage::EquipmentItemPage()
{
    SoundManager::GetInstance()->LoadSound(kSoundLevelUp);
}

EquipmentItemPage::~EquipmentItemPage()
{
    // In a destructor the virtual call resolves to this class's own Release, which calls the
    // base's in turn. It reads the player's items, so the player data must still exist when a page
    // is destroyed.
    Release();
}

bool EquipmentItemPage::Init(int tab, bool /*reopened*/)
{
    // A failed build does not stop the set-up: the scroll, strip cell and buttons are still made,
    // and the result is only handed back at the end.
    const bool built = BuildTab(tab);
    LayOutList();
    m_scroll = std::make_unique<Scroll>();
    // Needs both earlier steps: the view rectangle comes from LayOutList and the content height
    // from the sub-tabs BuildTab made.
    m_scroll->Init(m_listView.x, m_listView.y, m_listView.width, m_listView.height, 0.0, ContentHeight(), kScrollSpeed,
                   true);
    SelectTutorialCategory();
    if (m_strip)
        m_strip->AddInventoryCell();
    CreateAutoButtons();
    ActivityIndicator::GetInstance()->Hide();
    return built;
}

void EquipmentItemPage::SetTab(int tab)
{
    m_tab = tab;
    // Goes back to the first sub-tab before the rebuild, since ContentHeight below measures
    // whichever sub-tab is selected. Callers that want to keep the selection or scroll position
    // save them first, as RefreshLists does.
    m_selectedSubTab = 0;
    ReleaseSubTabs();
    BuildTab(tab);
    LayOutList();
    // The tab's rating reads its boots card, which BuildTab makes after the preview.
    if (tab != kInventoryTab)
        SetPreview(tab);
    if (m_strip)
        m_strip->AddInventoryCell();
    if (m_scroll) {
        m_scroll->SetContentSize(0.0, ContentHeight());
        m_scroll->SetOffset(0.0, 0.0);
    }
    // Update derives this from the scroll, but clearing it here keeps a draw before the next
    // Update from using the old tab's offset.
    m_scrollOffset = VtPoint();
    CreateAutoButtons();
    for (int i = 0; i < GetSubTabCount(); ++i)
        GetSubTab(i)->SetSelected(i == 0);
    ResetComparisonBonus();
}

void EquipmentItemPage::UpdateComparison()
{
    m_equipping.UpdateComparison();
}

void EquipmentItemPage::LayOutList()
{
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect& panel = m_panelRect;
    // The panel's x cancels out of the right edge: x + 300 plus width - x - 350 leaves the list
    // ending 50 short of the screen's right side, wherever the panel starts.
    m_listView = VtRect::Make(panel.x + kCardListLeft, panel.y + kCardListTop,
                              screen.width - (panel.x + kCardListRightMargin), screen.height - kCardListBottomMargin);
    const double cell = Box(Item::kFrameAnimation).width;
    // Centres the row of cards by halving what the list has left over. The last card has no gap
    // after it, hence the single gap subtracted: with cells 100 wide in a list of 600, the row is
    // 5 * 105 - 5 = 520 and the margin is 40.
    m_listMargin = static_cast<int>((m_listView.width - (kColumns * (cell + kCardGap) - kCardGap)) / 2);
    m_scrollBar = VtRect::Make(m_listView.x + m_listView.width + 3 - 5, panel.y + kBarTop, kBarWidth,
                               screen.height - kBarBottomMargin);
}

// Without a valid selected sub-tab the height is 0, so a tab that has no sub-tabs simply has
// nothing to scroll.
double EquipmentItemPage::ContentHeight() const
{
    if (m_selectedSubTab < 0 || m_selectedSubTab >= GetSubTabCount())
        return 0.0;
    const EquipmentTabButton* subTab = GetSubTab(m_selectedSubTab);
    const VtRect button = subTab->GetRect();
    return subTab->GetContentHeight() + button.y + button.height + kCardListBelowTab;
}

void EquipmentItemPage::CreateAutoButtons()
{
    // On other tabs existing buttons are kept rather than destroyed, which is why Update and Touch
    // check the tab again before using them.
    if (m_tab != kInventoryTab)
        return;
    CreateAutoButton(&m_autoEquipButton, &m_autoEquipLabel, kAutoEquipAnimation, "auto_equip_text");
    CreateAutoButton(&m_autoSellButton, &m_autoSellLabel, kAutoSellAnimation, "auto_sell_text");
}

void EquipmentItemPage::CreateAutoButton(std::unique_ptr<ButtonObject>* button, StringUnit** label, int animation,
                                         const char* textKey)
{
    // Button and label are made together once and reused by later SetTab calls, which only place
    // the touch area again. Release drops both, so one is never left without the other.
    if (!*button) {
        *button = std::make_unique<ButtonObject>();
        *label = StringManager::GetInstance()->CreateString(
            VtRect::Make(0, 0, 200, 40), TextScript::GetInstance()->GetText(textKey), kLeftAligned,
            VtGraphic_Color::Make(1.0, 1.0, 1.0), kLabelFontSize, 0.0f, false);
    }
    // The touch area grows on all sides: a frame at x 100 that is 80 wide is touched from 90 to
    // 190.
    const VtRect frame = Box(animation);
    (*button)->Create(frame.x - kAutoTouchMargin, frame.y - kAutoTouchMargin, frame.width + 2 * kAutoTouchMargin,
                      frame.height + 2 * kAutoTouchMargin);
}

void EquipmentItemPage::SelectTutorialCategory()
{
    TutorialManager::GetInstance()->SetCategory(EquipmentTutorial::kEquipmentGuide);
    // The top-grade guide is chosen second so that it replaces the general guide when the player
    // owns such an item.
    if (OwnsTopGradeItem())
        TutorialManager::GetInstance()->SetCategory(EquipmentTutorial::kTopGradeGuide);
}

bool EquipmentItemPage::IsTutorialArmed()
{
    return EquipmentTutorial::IsCategoryStageCleared(TutorialManager::GetInstance()->GetCategory());
}

// Returns true when the touch is used up. The lists hold the steps that any tap completes; during
// other steps touches go on to the page, so the player can do what the step asks.
bool EquipmentItemPage::TutorialTouchGate()
{
    if (!IsTutorialArmed())
        return false;
    const int category = TutorialManager::GetInstance()->GetCategory();
    const bool guided = (category == EquipmentTutorial::kTopGradeGuide && AnyActive({2, 3, 4})) ||
                        (category == EquipmentTutorial::kEquipmentGuide && AnyActive({0, 1, 4, 5, 6, 10, 11, 12}));
    if (!guided)
        return false;
    // Only the release completes the step, so one tap moves the guide on once, while the press and
    // moves before it are merely swallowed.
    if (VtTouch_GetLastState() == VtTouchState_Ended)
        TutorialManager::GetInstance()->CompleteStep();
    return true;
}

void EquipmentItemPage::Update()
{
    PollReplies();
    OpenClickedCard();
    OpenClickedSlotCard();
    UpdateScrollBar();
    if (m_tab == kInventoryTab) {
        m_equipping.UpdateAutoEquipButton(m_autoEquipButton.get());
        // A false answer ends the frame here: the sale proposal, the equip result, the base update
        // and the roulette all wait for a later frame.
        if (!m_sale.UpdateAutoSellButton(m_autoSellButton.get()))
            return;
    }
    m_sale.TakeAutoSellProposal();
    m_equipping.TakeAutoEquipResult();
    EquimentInterface::Update();
    m_upgrade.UpdateRoulette();
}

void EquipmentItemPage::OpenClickedCard()
{
    if (m_selectedSubTab < 0 || m_selectedSubTab >= GetSubTabCount())
        return;
    const int seq = GetSubTab(m_selectedSubTab)->SelectClickedCard();
    // Tested before the sign check, so the expansion card is recognised even if its number is
    // negative.
    if (seq == Item::kExpansionSeq) {
        m_bagExpansion.OpenSlotBuy();
        return;
    }
    // Empty places answer -1.
    if (seq < 0)
        return;
    // The card holds only a number, so the item is looked up again, and a card whose item is no
    // longer owned opens nothing.
    const ItemData* item = Player()->FindItemBySeq(seq);
    if (!item)
        return;
    // The mode is 0 for any item on the inventory tab, 1 for a hero-kind item on the hero tab and
    // -1 otherwise. Only mode 1 has its popup buttons created here, after the popup has been given
    // its item.
    int mode = -1;
    if (m_tab == kInventoryTab)
        mode = 0;
    else if (m_tab == kHeroTab && item->kind >= ItemData::kHeroKinds)
        mode = 1;
    OpenItemPopup(*item, mode);
    if (mode == 1)
        Popups()->CreateItemPopupButtons(m_itemPopup);
    m_selectedItemSeq = seq;
    CompleteIfActive(kItemOpenedStep);
    // Comes last because the comparison is made against the item in the popup, which must be open
    // by now.
    UpdateComparison();
}

void EquipmentItemPage::OpenClickedSlotCard()
{
    // Handles one clicked slot card per frame. The popup opens with mode -1, and neither the
    // selected item nor the tutorial step changes.
    for (auto& entry : m_slotCards) {
        if (!entry.second->IsClicked())
            continue;
        if (const ItemData* item = Player()->FindItemBySeq(entry.second->GetSeq()))
            OpenItemPopup(*item, -1);
        return;
    }
}

void EquipmentItemPage::OpenItemPopup(const ItemData& item, int mode)
{
    m_itemPopup = Popups()->OpenPopup(kPopupItemCard, kPopupParam, "");
    Popups()->SetPopupItem(m_itemPopup, item, mode);
}

void EquipmentItemPage::UpdateScrollBar()
{
    if (!m_scroll)
        return;
    m_scroll->Update();
    const double position = m_scroll->GetOffset().y;
    m_scrollOffset.y = -position;
    const double fraction = ScrollBar::Fraction(position, m_scroll->GetContentSize().y, m_scroll->GetViewSize().y);
    // Places the knob by the scrolled fraction of the track, raised by kThumbLift: halfway down a
    // track 558 high it is 279 - 16 = 263. At the top it is -16, the value the member starts with.
    m_thumbOffset = fraction * m_scrollBar.height - kThumbLift;
}

// The first taker wins, so the order is the priority: a showing roulette blocks everything, then
// the tutorial, the automatic buttons, the knob, the strip and the list. The base page sees only
// what is left.
bool EquipmentItemPage::Touch()
{
    if (m_upgrade.IsRouletteShowing())
        return true;
    if (TutorialTouchGate())
        return true;
    if (m_tab == kInventoryTab &&
        ((m_autoEquipButton && m_autoEquipButton->Touch()) || (m_autoSellButton && m_autoSellButton->Touch())))
        return true;
    if (m_thumbGrip.Follow(m_scrollBar, kBarGripBelow)) {
        if (m_scroll)
            KnobGrip::DragScroll(*m_scroll, m_scrollBar);
        return true;
    }
    if (TouchStrip())
        return true;
    // When a touch the scroll has taken ends, the pressed states are cleared and the release goes
    // no further, so letting go of the list does not also click a card. Until then the touch still
    // reaches the base page.
    if (m_scroll && m_scroll->Touch() && VtTouch_GetLastState() == VtTouchState_Ended) {
        ClearListTouch();
        return true;
    }
    return EquimentInterface::Touch();
}

void EquipmentItemPage::ClearListTouch()
{
    ClearTouch();
    if (m_autoEquipButton)
        m_autoEquipButton->ClearState();
    if (m_autoSellButton)
        m_autoSellButton->ClearState();
}

void EquipmentItemPage::HandlePopups()
{
    EquimentInterface::HandlePopups();
    if (m_messagePopup != -1 && (Popups()->IsButtonClicked(m_messagePopup, kOtherCloseButton) ||
                                 Popups()->IsButtonClicked(m_messagePopup, kCloseButton) ||
                                 Popups()->IsButtonClicked(m_messagePopup, kOkButton)))
        CloseMessagePopup();
    HandleUpgradePopup();
    HandleItemPopup();
    HandleAutoEquipPopup();
    HandleSellPopup();
    HandleSlotBuyPopup();
    HandleCurrencyPopup();
}

void EquipmentItemPage::HandleItemPopup()
{
    if (m_itemPopup == -1)
        return;
    for (int wear : {kEquipButton, kUnequipButton}) {
        if (Popups()->IsButtonClicked(m_itemPopup, wear)) {
            // The number is read before closing, because CloseItemPopup resets the handle through
            // which the popup is asked.
            const int seq = Popups()->GetItemSeq(m_itemPopup);
            CloseItemPopup();
            ToggleEquip(seq);
            m_selectedItemSeq = -1;
            return;
        }
    }
    if (Popups()->IsButtonClicked(m_itemPopup, kUpgradeButton)) {
        const int seq = Popups()->GetItemSeq(m_itemPopup);
        CloseItemPopup();
        CompleteIfActive(kUpgradeChosenStep);
        SendRequest(kUpgradeOfferRequest, seq);
        return;
    }
    if (Popups()->IsButtonClicked(m_itemPopup, kSaleButton)) {
        // The popup is not closed here; the sale helper takes over from this point.
        m_sale.SellFromItemPopup();
        return;
    }
    if (Popups()->IsButtonClicked(m_itemPopup, kOtherCloseButton) ||
        Popups()->IsButtonClicked(m_itemPopup, kCloseButton))
        CloseItemPopup();
}

void EquipmentItemPage::CloseItemPopup()
{
    Popups()->ClosePopup(m_itemPopup);
    m_itemPopup = -1;
    ResetComparisonBonus();
}

void EquipmentItemPage::CloseMessagePopup()
{
    PopupHandles::CloseAndForget(&m_messagePopup);
}

// The handle is not kept, so the page neither polls nor closes a toast.
void EquipmentItemPage::ShowToast(const char* textKey, int param)
{
    Popups()->OpenPopup(kPopupAutoText, param, TextScript::GetInstance()->GetText(textKey));
}

// The current tab built again, on the same sub-tab and scroll position.
void EquipmentItemPage::RefreshLists()
{
    // Saved first because SetTab puts both back to the start. The content size is then set again
    // before the offset, since SetTab measured the first sub-tab and not the restored one. If that
    // sub-tab no longer exists, the first stays selected.
    const int subTab = m_selectedSubTab;
    const VtPoint offset = m_scroll ? m_scroll->GetOffset() : VtPoint();
    SetTab(m_tab);
    if (subTab >= 0 && subTab < GetSubTabCount())
        m_selectedSubTab = subTab;
    if (m_scroll) {
        m_scroll->SetContentSize(0.0, ContentHeight());
        m_scroll->SetOffset(offset.x, offset.y);
    }
    for (int i = 0; i < GetSubTabCount(); ++i)
        GetSubTab(i)->SetSelected(i == m_selectedSubTab);
}

void EquipmentItemPage::ShowCurrencyShort(bool blue)
{
    // The shop tab is set as soon as the box opens, 2 for blue and 1 for leaf, so the OK handler
    // need not remember which currency was short.
    CurrencyShop::SetTab(blue ? 2 : 1);
    PopupHandles::CloseAndForget(&m_currencyPopup);
    m_currencyPopup = Popups()->OpenPopup(kPopupMessageBox, kPopupParam,
                                          TextScript::GetInstance()->GetText(blue ? "buy_not_blue" : "buy_not_leaf"));
    Popups()->AddButton(m_currencyPopup, kOkButton);
    Popups()->AddButton(m_currencyPopup, kCloseButton);
}

void EquipmentItemPage::HandleCurrencyPopup()
{
    if (m_currencyPopup == -1)
        return;
    if (Popups()->IsButtonClicked(m_currencyPopup, kCloseButton)) {
        PopupHandles::CloseAndForget(&m_currencyPopup);
        return;
    }
    if (!Popups()->IsButtonClicked(m_currencyPopup, kOkButton))
        return;
    PopupHandles::CloseAndForget(&m_currencyPopup);
    MoneyManager::GetInstance()->OpenShop();
    MoneyManager::GetInstance()->SetLobbyStartLayer(kShopLayer);
}

void EquipmentItemPage::ShowMessage(const char* textKey)
{
    CloseMessagePopup();
    m_messagePopup = Popups()->OpenPopup(kPopupMessageBox, kPopupParam, TextScript::GetInstance()->GetText(textKey));
    Popups()->AddButton(m_messagePopup, kOkButton);
}

void EquipmentItemPage::Rebuild()
{
    const int tab = m_tab;
    const int subTab = m_selectedSubTab;
    // Read before Release, which destroys the scroll; Init then makes a new one that starts
    // without the old position.
    const VtPoint offset = m_scroll ? m_scroll->GetOffset() : VtPoint();
    Release();
    Init(tab, true);
    if (subTab >= 0 && subTab < GetSubTabCount())
        m_selectedSubTab = subTab;
    if (m_scroll)
        m_scroll->SetOffset(offset.x, offset.y);
    for (int i = 0; i < GetSubTabCount(); ++i)
        GetSubTab(i)->SetSelected(i == m_selectedSubTab);
}

void EquipmentItemPage::Release()
{
    EquimentInterface::Release();
    for (std::unique_ptr<ButtonObject>* button : {&m_autoEquipButton, &m_autoSellButton}) {
        if (*button)
            (*button)->Release();
        button->reset();
    }
    m_scroll.reset();
    m_equipping.Release();
    m_sale.Release();
    m_upgrade.Release();
    // Closed here, so a rebuild or a close without a scene switch leaves no orphan box.
    CloseMessagePopup();
    for (int kind = 0; kind < kItemKinds; ++kind) {
        for (int n = 0; n < Player()->GetItemCountOfKind(kind); ++n) {
            // Clears bit 0 and keeps the others, so 3 becomes 2. This covers all owned items, not
            // just those shown, and a Rebuild does it too.
            if (ItemData* item = Player()->GetItem(kind, n))
                item->newFlag &= static_cast<uint8_t>(~kNewFlag);
        }
    }
    for (StringUnit** label : {&m_autoEquipLabel, &m_autoSellLabel}) {
        // Labels belong to StringManager and are handed back to it; the null afterwards lets a
        // second Release, such as the destructor's, skip them.
        if (*label)
            StringManager::GetInstance()->ReleaseString(*label);
        *label = nullptr;
    }
}
