/*
 * Runs the equipment shop page: it lays out the panel, fills sub-tabs with cards from a catalogue
 * shared by all instances, and passes a clicked entry on to the purchase helper. Init and SetTab
 * build the page; after that Update handles server responses, the wheel, popups, scrolling and
 * clicks in that order, and Touch gives each touch to one receiver after another. A running wheel
 * stops the rest of the page, and its end brings up the purchase helper's option popup. Touches
 * are refused until the catalogue has been read once.
 */
#include "game/items/shop/EquipmentShop.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/EquipmentTutorial.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/tables/TableFields.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/Scroll.h"
#include "game/foundation/ui/ScrollBar.h"
#include "game/foundation/ui/Tween.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentTabButton.h"
#include "game/items/EquipmentTabStrip.h"
#include "game/items/Item.h"
#include "game/items/popups/PopupItemUpgradeRoulette.h"
#include "game/items/shop/ItemShopContentsList.h"

#include <string>

namespace {

// The catalogue of the whole run.
ItemShopContentsList& Contents()
{
    // Built on first use and kept until the program ends, so closing and reopening the page does
    // not read the file again.
    static ItemShopContentsList contents;
    return contents;
}

bool g_contentsLoaded = false;

constexpr int kHeroPanelAnimation = 0;
constexpr int kArmyPanelAnimation = 1;
constexpr int kAllKindsAnimation = 7;
constexpr int kFirstKindAnimation = 9;
// Shifting a 32-bit value by 32 or more is undefined, so IsWornByTab checks the tab against this
// first.
constexpr int kMaskBits = 32;
constexpr double kFirstTabX = 15.0;
constexpr double kTabY = 10.0;
constexpr double kGridLeft = 8.0;
constexpr double kGridBelowTab = 10.0;
// Panel: centred, 3 right of the middle; 88 below the middle of the screen above the menu
// bar, or on the bottom edge when it does not fit there.
constexpr double kPanelShift = 3.0;
constexpr double kMenuBarHeight = 70.0;
constexpr double kPanelBelowMiddle = 88.0;
// Grid view and knob track.
constexpr double kGridLeftOfPanel = 300.0;
constexpr double kGridTop = 24.0;
constexpr double kGridRightMargin = 350.0;
constexpr double kGridHeightCut = 49.0;
constexpr double kScrollSpeed = 30.0;
constexpr double kTrackFromRight = 52.0;
constexpr double kTrackTop = 30.0;
constexpr double kTrackWidth = 35.0;
constexpr double kTrackHeightCut = 82.0;
constexpr double kTrackGripBelow = 32.0;
constexpr double kSlideSeconds = 1.0;
constexpr int kLinearEasing = 0;
constexpr uint32_t kGuideShown = 4;
constexpr int kGuideTabStep = 1;
constexpr int kGuideEntryStep = 2;
constexpr int kGuideEntryIndex = 1;
constexpr int kDetailMode = 1;

} // namespace

EquipmentShop::EquipmentShop() = default;

EquipmentShop::~EquipmentShop()
{
    Release();
}

bool EquipmentShop::Init(int tab, bool slideIn)
{
    // The tab and the sheet come before LayoutPage, which picks the panel art by the tab and hands
    // the sheet to the tab strip and the cards.
    m_tab = tab;
    m_uiSheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetItemShop);
    LayoutPage();
    // Made even without a slide; an unstarted tween is dropped in Update once it reports itself
    // inactive. A slide starts one screen height away and runs to 0.
    m_slideIn = std::make_unique<Tween>();
    if (slideIn)
        m_slideIn->Start(0.0f, static_cast<float>(VtDevice_GetScreenRect().height), 0.0f, 0.0f,
                         static_cast<float>(kSlideSeconds), kLinearEasing);
    // When the catalogue file cannot be opened this returns early: the tabs built by LayoutPage
    // remain and the page stays not ready.
    ReadItemShopContentsList();
    BuildSlotCards();
    // The rating row reads the tab's boots card, so the preview comes after the slot cards.
    SetPreview(tab);
    return true;
}

void EquipmentShop::SetTab(int tab)
{
    m_tab = tab;
    // RebuildTabs adds sub-tabs without removing old ones, so the previous tab's have to go first.
    ReleaseSubTabs();
    RebuildTabs();
    BuildSlotCards();
    SetPreview(tab);
    // The new tab starts at the top. Both the stored position and the scroll's own offset are
    // reset, because the first is derived from the second in UpdateScrollBar.
    m_scrollPosition = VtPoint();
    if (m_scroll)
        m_scroll->SetOffset(0.0, 0.0);
}

void EquipmentShop::LayoutPage()
{
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect panel = Box(m_tab == kHeroTab ? kHeroPanelAnimation : kArmyPanelAnimation);
    // On a screen 640 high with a panel 500 high, 570 leaves room and the top is 285 + 88 - 250 =
    // 123. A panel 600 high does not fit above the menu bar and is set on the bottom edge, with
    // its top at 40.
    const double y = screen.height - kMenuBarHeight <= panel.height
                         ? screen.height - panel.height
                         : (screen.height - kMenuBarHeight) / 2 + kPanelBelowMiddle - panel.height / 2;
    m_panelRect = VtRect::Make((screen.width - panel.width) / 2 + kPanelShift, y, panel.width, panel.height);
    // Starting 300 inside the panel and losing 350 in width leaves the grid's right edge 50 short
    // of the screen's.
    m_gridView = VtRect::Make(m_panelRect.x + kGridLeftOfPanel, m_panelRect.y + kGridTop,
                              screen.width - (m_panelRect.x + kGridRightMargin), panel.height - kGridHeightCut);
    const double cardWidth = Box(Item::kFrameAnimation).width;
    // What a full row of cards with their gaps leaves over is split evenly between the two sides.
    m_gridMargin = static_cast<int>(
        (m_gridView.width - (cardWidth + EquipmentTabButton::kCardGap) * EquipmentTabButton::kCardsPerRow) / 2);
    // Has to exist before RebuildTabs, which sets the content height through it and would skip
    // that step without a scroll.
    if (!m_scroll) {
        m_scroll = std::make_unique<Scroll>();
        m_scroll->Init(m_gridView.x, m_gridView.y, m_gridView.width, m_gridView.height, 0.0, 0.0, kScrollSpeed, true);
    }
    RebuildTabs();
    m_strip = std::make_unique<EquipmentTabStrip>();
    m_strip->Init(m_uiSheet, m_panelRect.x, m_panelRect.y, m_tab);
    StartGuide();
}

void EquipmentShop::StartGuide()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    // The flag makes this a one-time start: later visits return here and leave the guide's
    // progress alone. Saving comes last so that the flag and the reset category are stored
    // together.
    if (tutorial->HasShownFlags(kGuideShown))
        return;
    tutorial->SetShownFlags(kGuideShown);
    tutorial->SetCategory(kGuideCategory);
    tutorial->ResetCategory();
    tutorial->SetAllFinished(false);
    tutorial->Save();
}

// Expects no sub-tabs to be left from before; callers that may have some release them first. The
// all-kinds tab is built first so that it gets index 0, the one selected here.
void EquipmentShop::RebuildTabs()
{
    m_selectedSubTab = 0;
    SpriteDataManager* icons = SpriteDataManagerAtlas::GetInstance()->Get(kSheetCostume);
    const VtRect card = Box(Item::kFrameAnimation);
    if (m_tab == kHeroTab) {
        BuildHeroAllTab(card.width, card.height, icons);
        BuildHeroKindTabs(card.width, card.height, icons);
    } else {
        BuildArmyAllTab(card.width, card.height, icons);
        BuildArmyKindTabs(card.width, card.height, icons);
    }
    SetContentFromSubTab(0);
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect panel = Box(m_tab == kHeroTab ? kHeroPanelAnimation : kArmyPanelAnimation);
    // The track is shorter than the panel and measured from the right edge of the screen, not from
    // the panel.
    m_track = VtRect::Make(screen.width - kTrackFromRight, m_panelRect.y + kTrackTop, kTrackWidth,
                           panel.height - kTrackHeightCut);
}

// The scrolled height covers the button row as well as the cards: 600 of cards below a button at y
// 10 and 40 high gives 660. The width is 0, as the grid moves vertically. Without a scroll or with
// an index out of range the old size stays.
void EquipmentShop::SetContentFromSubTab(int index)
{
    if (!m_scroll || index < 0 || index >= GetSubTabCount())
        return;
    const EquipmentTabButton* subTab = GetSubTab(index);
    const VtRect button = subTab->GetRect();
    const int height = static_cast<int>(subTab->GetContentHeight() + button.y + button.height + kGridBelowTab);
    m_scroll->SetContentSize(0.0, height);
}

void EquipmentShop::AddShopCard(EquipmentTabButton* subTab, const ItemShopContents* entry, double cardWidth,
                                double cardHeight, SpriteDataManager* iconSheet)
{
    auto card = std::make_unique<Item>();
    // The position comes from the sub-tab's present cards, so the card is placed before it is
    // added. A null entry makes an empty card.
    card->CreateForShop(NextCardPosition(subTab, cardWidth, cardHeight, kGridLeft), m_uiSheet, iconSheet, entry, false);
    // Ownership leaves the unique_ptr here and passes to the sub-tab.
    subTab->AddCard(card.release());
}

void EquipmentShop::BuildHeroAllTab(double cardWidth, double cardHeight, SpriteDataManager* iconSheet)
{
    EquipmentTabButton* subTab = AddSubTab(kFirstTabX, kTabY, kAllKindsAnimation, true);
    for (int kind = 0; kind < ItemData::kHeroKinds; ++kind) {
        for (int n = 0; n < GetShopContentsCount(kind); ++n)
            AddShopCard(subTab, GetShopContents(kind, n), cardWidth, cardHeight, iconSheet);
    }
    const int capacity = BagCapacity();
    // Empty cards fill the grid up to the bag's capacity: 12 entries with a capacity of 30 get 18
    // of them. With more entries than that, none are added.
    while (subTab->GetCardCount() < capacity)
        AddShopCard(subTab, nullptr, cardWidth, cardHeight, iconSheet);
}

void EquipmentShop::BuildHeroKindTabs(double cardWidth, double cardHeight, SpriteDataManager* iconSheet)
{
    for (int kind = 0; kind < ItemData::kHeroKinds; ++kind) {
        // Each kind's graphic lies two animations after the one before, so kind 2 uses 9 + 4 = 13.
        // These tabs get no empty cards.
        EquipmentTabButton* subTab = AddSubTab(KindTabX(kind), kTabY, kFirstKindAnimation + 2 * kind, false);
        for (int n = 0; n < GetShopContentsCount(kind); ++n)
            AddShopCard(subTab, GetShopContents(kind, n), cardWidth, cardHeight, iconSheet);
    }
}

bool EquipmentShop::IsWornByTab(const ItemShopContents& entry) const
{
    const ItemProperty* property =
        ItemPropertyManager::GetInstance()->FindItemProperty(entry.itemKind, entry.itemIndex);
    // One bit of the mask stands for each tab: mask 5 has bits 0 and 2, so it fits tabs 0 and 2
    // but not 1. The unsigned cast keeps the shift well defined, and an entry without a property
    // record fits no tab.
    return property && m_tab >= 0 && m_tab < kMaskBits && (static_cast<uint32_t>(property->groupMask) >> m_tab & 1u);
}

void EquipmentShop::AddArmyEntries(EquipmentTabButton* subTab, int kind, double cardWidth, double cardHeight,
                                   SpriteDataManager* iconSheet)
{
    for (int n = 0; n < GetShopContentsCount(kind); ++n) {
        const ItemShopContents* entry = GetShopContents(kind, n);
        if (IsWornByTab(*entry))
            AddShopCard(subTab, entry, cardWidth, cardHeight, iconSheet);
    }
}

void EquipmentShop::BuildArmyAllTab(double cardWidth, double cardHeight, SpriteDataManager* iconSheet)
{
    EquipmentTabButton* subTab = AddSubTab(kFirstTabX, kTabY, kAllKindsAnimation, true);
    // Each kind is filtered by the tab, so this list can be shorter than the catalogue, and unlike
    // the hero list it is not filled up with empty cards.
    for (int kind = ItemData::kFirstArmyKind; kind <= ItemData::kLastArmyKind; ++kind)
        AddArmyEntries(subTab, kind, cardWidth, cardHeight, iconSheet);
}

void EquipmentShop::BuildArmyKindTabs(double cardWidth, double cardHeight, SpriteDataManager* iconSheet)
{
    // Kind 5 shows the first kind tab's graphic, kind 6 the third's.
    const int animations[] = {kFirstKindAnimation, kFirstKindAnimation + 4};
    // The counter serves as table index, tab position and offset from the first army kind, so the
    // table's order has to match the order of the kinds.
    for (int k = 0; k < 2; ++k) {
        EquipmentTabButton* subTab = AddSubTab(KindTabX(k), kTabY, animations[k], false);
        AddArmyEntries(subTab, ItemData::kFirstArmyKind + k, cardWidth, cardHeight, iconSheet);
    }
}

// Reads the catalogue from the save folder unless that is already done, then rebuilds the page
// from it. A call with the catalogue in memory skips the file and just rebuilds.
void EquipmentShop::ReadItemShopContentsList()
{
    if (!g_contentsLoaded) {
        const std::string path = std::string(Player()->GetSaveFolderPath()) + "/bin/sicl.bin";
        std::string bytes;
        // Leaves before the network indicator is closed and with the flag still false, so a later
        // call tries the file again.
        if (!TableFields::ReadFile(path, &bytes))
            return;
        if (!Contents().Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            VtDebug_Log("EquipmentShop::ReadItemShopContentsList() Checksum error!!!!!");
        // Set once the file could be opened; from then on it is not read again until
        // ClearShopContents resets the flag.
        g_contentsLoaded = true;
    }
    m_purchase.CloseNetworkIndicator();
    ReleaseSubTabs();
    RebuildTabs();
    m_ready = true;
}

const ItemShopContents* EquipmentShop::FindShopContents(int shopSequenceNumber)
{
    return Contents().Find(shopSequenceNumber);
}

int EquipmentShop::GetShopContentsCount(int kind)
{
    return Contents().GetCount(kind);
}

const ItemShopContents* EquipmentShop::GetShopContents(int kind, int position)
{
    return Contents().Get(kind, position);
}

void EquipmentShop::ClearShopContents()
{
    Contents().Clear();
    // The flag has to fall together with the contents, or the next read would skip the file and
    // build the page from an empty catalogue.
    g_contentsLoaded = false;
}

// An existing wheel is spun again rather than replaced, and Init leaves its mode and result code
// alone, so the caller sets both for the new spin. The shop keeps ownership: the pointer becomes
// invalid once UpdateRoulette finds the wheel finished.
PopupItemUpgradeRoulette* EquipmentShop::StartRoulette()
{
    if (!m_roulette)
        m_roulette = std::make_unique<PopupItemUpgradeRoulette>();
    m_roulette->Init();
    return m_roulette.get();
}

void EquipmentShop::Update()
{
    // Comes before the wheel check so that server responses are still handled while the wheel
    // turns.
    DispatchResponses();
    if (!UpdateRoulette())
        return;
    if (m_slideIn) {
        m_slideIn->Update();
        if (!m_slideIn->IsActive())
            m_slideIn.reset();
    }
    // An id of -1 means that no item popup is open, so it is tested before the id is used and
    // restored after closing.
    if (m_itemPopup != -1 &&
        (Popups()->IsButtonClicked(m_itemPopup, kOkButton) || Popups()->IsButtonClicked(m_itemPopup, kCloseButton))) {
        Popups()->ClosePopup(m_itemPopup);
        m_itemPopup = -1;
    }
    // Brings the option popup back once the money shop has been closed.
    if (m_purchase.GetOptionPopup() != -1 && MoneyManager::GetInstance()->IsShopClosed())
        Popups()->ShowPopup(m_purchase.GetOptionPopup());
    UpdateScrollBar();
    // Kept from before the base class update so that a change of sub-tab during it can be noticed;
    // the scroll then needs the new sub-tab's height.
    const int selected = m_selectedSubTab;
    EquimentInterface::Update();
    if (m_selectedSubTab != selected) {
        if (m_selectedSubTab == kGuideKindTab && TutorialManager::GetInstance()->IsStepActive(kGuideTabStep))
            TutorialManager::GetInstance()->CompleteStep();
        SetContentFromSubTab(m_selectedSubTab);
    }
    OpenClickedSlotCard();
    OpenClickedEntry();
}

// Returns whether the rest of the page may run this frame. A finished wheel is destroyed and the
// option popup shown in the same call, and the page goes on at once.
bool EquipmentShop::UpdateRoulette()
{
    if (!m_roulette)
        return true;
    m_roulette->Update();
    if (!m_roulette->IsFinished())
        return false;
    m_roulette->Release();
    m_roulette.reset();
    Popups()->ShowPopup(m_purchase.GetOptionPopup());
    return true;
}

void EquipmentShop::UpdateScrollBar()
{
    if (!m_scroll)
        return;
    m_scroll->Update();
    const double position = m_scroll->GetOffset().y;
    // The content moves opposite to the scroll offset, hence the sign. The knob uses the same
    // offset as a share of the track: a quarter of the way on a track 400 high is 100.
    m_scrollPosition.y = -position;
    m_thumbOffset.y =
        ScrollBar::Fraction(position, m_scroll->GetContentSize().y, m_scroll->GetViewSize().y) * m_track.height;
}

void EquipmentShop::OpenClickedSlotCard()
{
    for (auto& entry : m_slotCards) {
        if (!entry.second->IsClicked())
            continue;
        if (const ItemData* item = Player()->FindItemBySeq(entry.second->GetSeq())) {
            m_itemPopup = Popups()->OpenPopup(kPopupItemCard, kPopupParam, "");
            Popups()->SetPopupItem(m_itemPopup, *item, kDetailMode);
        }
        // Leaves after the first clicked card even if its item is no longer owned, so one click
        // opens one popup at most.
        return;
    }
}

void EquipmentShop::OpenClickedEntry()
{
    if (m_selectedSubTab < 0 || m_selectedSubTab >= GetSubTabCount())
        return;
    const int seq = GetSubTab(m_selectedSubTab)->SelectClickedCard();
    if (seq == -1)
        return;
    if (const ItemShopContents* found = FindShopContents(seq)) {
        // Copied so that the entry stays valid whatever the calls below do to the shared
        // catalogue.
        const ItemShopContents entry = *found;
        // The guide step asks for one particular entry: the guide's sub-tab must be selected and
        // the item index must be 1. Other entries open the purchase popup without moving the guide
        // on.
        if (TutorialManager::GetInstance()->IsStepActive(kGuideEntryStep) && m_selectedSubTab == kGuideKindTab &&
            entry.itemIndex == kGuideEntryIndex)
            TutorialManager::GetInstance()->CompleteStep();
        m_purchase.OpenPurchasePopup(entry);
    }
    // Recorded before UpdateComparison so that it works with the new choice, and also when the
    // catalogue has no entry under this number.
    m_selectedItemSeq = seq;
    UpdateComparison();
}

void EquipmentShop::HandlePopups()
{
    m_purchase.HandlePopups();
}

bool EquipmentShop::IsGuideArmed() const
{
    return EquipmentTutorial::IsCategoryStageCleared(kGuideCategory);
}

bool EquipmentShop::IsPageGuideShown() const
{
    // Two separate steps use the full-page guide, the first one and step 7; in the others the page
    // takes touches normally.
    return IsGuideArmed() &&
           (TutorialManager::GetInstance()->IsStepActive(0) || TutorialManager::GetInstance()->IsStepActive(7));
}

// Offers the touch in order of priority: wheel, page guide, scroll knob, tab strip, grid scroll,
// then the base class. The return value says whether it was used, so a turning wheel answers true
// to block it and a page without its catalogue answers false.
bool EquipmentShop::Touch()
{
    if (m_roulette)
        return true;
    if (!m_ready)
        return false;
    if (IsPageGuideShown())
        return TouchGuide();
    const int state = VtTouch_GetLastState();
    // A drag on the knob ends the handling here, so it cannot also scroll the grid or press a card
    // beneath it.
    if (m_barGrip.Follow(m_track, kTrackGripBelow)) {
        if (m_scroll)
            KnobGrip::DragScroll(*m_scroll, m_track);
        return true;
    }
    TouchStrip();
    // When the scroll claims a touch that has just ended, the touch is cleared before the base
    // class sees it, so the end of a drag does not count as a click on a card.
    if (m_scroll && m_scroll->Touch() && state == VtTouchState_Ended)
        ClearTouch();
    return EquimentInterface::Touch();
}

// The page guide takes every touch; one that ends completes its step.
bool EquipmentShop::TouchGuide()
{
    if (VtTouch_GetLastState() == VtTouchState_Ended)
        TutorialManager::GetInstance()->CompleteStep();
    return true;
}

// The destructor calls this too, so it has to bear a second run: the owned objects are reset to
// null and the wheel is tested before use.
void EquipmentShop::Release()
{
    EquimentInterface::Release();
    // Closed here, so the shop can go without a scene switch and leave no orphan box.
    m_purchase.CloseMessagePopup();
    // A request still under way is broken off, since the page that would handle its answer is
    // going away.
    if (ServerList::GetInstance()->IsBusy())
        ServerList::GetInstance()->Disconnect(false);
    m_scroll.reset();
    m_slideIn.reset();
    if (m_roulette)
        m_roulette->Release();
    m_roulette.reset();
}
