/*
 * Builds one page of the equipment screen for a chosen tab and handles its frame updates and
 * touches. BuildTab drives the work: it fetches the UI sheet that the measurements depend on, lets
 * SetPreview store the tab and create the character, then fills the sub-tabs, the slot cards and
 * the strip. Sub-tabs are appended to those already there, so ReleaseSubTabs belongs before
 * another BuildTab. Touch offers a touch to the cards and buttons, while Update turns a pressed
 * button into the selected sub-tab.
 */
#include "game/items/EquimentInterface.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/scene/Box2dBodyData.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "game/battle/Scene.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/InventoryRecord.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentTabButton.h"
#include "game/items/EquipmentTabStrip.h"
#include "game/items/Item.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateReady.h"

#include <box2d/box2d.h>

#include <cmath>

namespace {

constexpr int kAllItemsAnimation = 7;
constexpr int kFirstKindTabAnimation = 9;
constexpr double kFirstTabX = 15.0;
constexpr double kTabY = 10.0;
constexpr double kGridLeft = 6.0;
constexpr double kGridBelowTabs = 10.0;
constexpr int kInventoryPanelAnimation = 2;
constexpr int kArmyPanelAnimation = 1;
constexpr int kHeroPanelAnimation = 0;
constexpr int kKindTabsPerListWidth = 6;
constexpr double kMenuBarHeight = 70.0;
constexpr double kPanelCentreBelowMiddle = 88.0;
// The bag starts with 10 places and grows by 5 per expansion, 9 times at most.
constexpr int kFirstBagCapacity = 10;
constexpr int kPlacesPerExpansion = 5;
constexpr int kMostExpansions = 9;
constexpr int kPetCostume = 1;
constexpr float kPreviewX = 163.0f;
constexpr float kPreviewY = 210.0f;
constexpr int kHighestArmyTab = 29;
constexpr int kBootsSlot = 3;
// The option of type 3 of a kind-3 item, which speeds its wearer up.
constexpr int kBootsOptionStat = 13;
constexpr int kArmyRatingBonus = 20;
constexpr int kRatingBase = 30;
constexpr int kMaskBits = 32;

// Indexed by item kind. Kinds 5 and 6 reuse the places of kinds 0 and 2, which works because
// BuildSlotCards makes either the hero's cards or an army unit's, not both.
const VtPoint kSlotPositions[] = {
    {209, 40}, {17, 129}, {33, 40}, {221, 129}, {121, 21}, {209, 40}, {33, 40},
};

} // namespace

EquimentInterface::EquimentInterface()
{
    if (Scene* scene = RXProjectSceneMain::GetInstance()->GetGameScene())
        scene->CreateWorld(0.0f, 0.0f, VtDevice_GetScreenRect());
}

EquimentInterface::~EquimentInterface()
{
    EquimentInterface::Release();
}

VtPoint EquimentInterface::SlotPosition(int slot)
{
    return slot >= 0 && slot <= ItemData::kLastArmyKind ? kSlotPositions[slot] : VtPoint();
}

EquipmentItem* EquimentInterface::GetSlotCard(int slot) const
{
    // find is used rather than operator[], which would insert a null card for a missing slot, and
    // the loops over m_slotCards dereference their entries unchecked.
    const auto found = m_slotCards.find(slot);
    return found == m_slotCards.end() ? nullptr : found->second.get();
}

VtRect EquimentInterface::Box(int animation) const
{
    // Without the sheet the size is a default rectangle, so m_uiSheet has to be set before
    // anything is laid out.
    return m_uiSheet ? m_uiSheet->GetAnimationFrameRect(static_cast<uint8_t>(animation), 0, 0) : VtRect();
}

int EquimentInterface::PanelAnimation() const
{
    if (m_tab == kHeroTab)
        return kHeroPanelAnimation;
    return m_tab == kInventoryTab ? kInventoryPanelAnimation : kArmyPanelAnimation;
}

bool EquimentInterface::BuildTab(int tab)
{
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_uiSheet = atlas->Get(kSheetItemShop);
    const VtRect card = Box(Item::kFrameAnimation);
    // Comes before the builders because it stores m_tab, which IsShownToArmyUnit, BuildSlotCards
    // and PanelAnimation read. It does so even for a tab that gets no preview.
    SetPreview(tab);
    SpriteDataManager* icons = atlas->Get(kSheetCostume);
    if (tab == kHeroTab) {
        BuildHeroAllTab(card.width, card.height, icons);
        BuildHeroKindTabs(card.width, card.height, icons);
    } else if (tab == kInventoryTab) {
        BuildInventoryTab(card.width, card.height, icons);
    } else {
        BuildArmyAllTab(card.width, card.height, icons);
        BuildArmyKindTabs(card.width, card.height, icons);
    }
    BuildSlotCards();

    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect panel = Box(PanelAnimation());
    const double x = (screen.width - panel.width) / 2 + 3;
    // If the panel fits in the height left by the menu bar, its centre goes 88 below the middle of
    // that height: a 500 high panel on a 640 high screen gets 285 + 88 = 373 and spans 123 to 623.
    // Otherwise its bottom edge meets the screen's.
    const double centreY = screen.height - kMenuBarHeight > panel.height
                               ? (screen.height - kMenuBarHeight) / 2 + kPanelCentreBelowMiddle
                               : screen.height - panel.height / 2;
    m_panelRect = VtRect::Make(x, centreY - panel.height / 2, panel.width, panel.height);

    m_strip = std::make_unique<EquipmentTabStrip>();
    m_strip->Init(m_uiSheet, m_panelRect.x, m_panelRect.y, tab);
    return true;
}

// The returned pointer stays valid while more sub-tabs are added, since a growing vector moves the
// owning pointers and not the sub-tabs. It ends with ReleaseSubTabs.
EquipmentTabButton* EquimentInterface::AddSubTab(double x, double y, int animation, bool selected)
{
    auto subTab = std::make_unique<EquipmentTabButton>();
    subTab->Create(x, y, m_uiSheet, animation);
    subTab->SetSelected(selected);
    m_subTabs.push_back(std::move(subTab));
    return m_subTabs.back().get();
}

// The sub-tab's card count k is the index of the next place. With five per row, k = 7 gives column
// 2 and row 1; for a card 90 wide and left = 6 that is x = 2 * 95 + 6 = 196. Rows are measured
// from the first sub-tab's button, so at least one sub-tab must exist.
VtPoint EquimentInterface::NextCardPosition(const EquipmentTabButton* subTab, double cardWidth, double cardHeight,
                                            double left) const
{
    const double rowHeight = cardHeight + Box(Item::kNamePlateAnimation).height;
    const VtRect firstTab = m_subTabs.front()->GetRect();
    const int k = subTab->GetCardCount();
    const int column = k % EquipmentTabButton::kCardsPerRow;
    const int row = k / EquipmentTabButton::kCardsPerRow;
    return VtPoint::Make(
        std::trunc(column * (cardWidth + EquipmentTabButton::kCardGap) + left),
        std::trunc(row * (rowHeight + EquipmentTabButton::kCardGap) + firstTab.y + firstTab.height + kGridBelowTabs));
}

int EquimentInterface::BagCapacity()
{
    const InventoryRecord* bag = Player()->GetInventory(0);
    return bag ? bag->capacity : kFirstBagCapacity;
}

// The position depends on the number of cards already added, so it is computed before AddCard.
// release() gives up ownership as the card goes to the sub-tab.
void EquimentInterface::AddItemCard(EquipmentTabButton* subTab, const ItemData* item, bool expansion, double cardWidth,
                                    double cardHeight, SpriteDataManager* iconSheet)
{
    auto card = std::make_unique<Item>();
    card->CreateForItem(NextCardPosition(subTab, cardWidth, cardHeight, kGridLeft), m_uiSheet, iconSheet, item,
                        expansion);
    subTab->AddCard(card.release());
}

// Measures the hero's panel for army tabs too, so the spacing is the same on both. The step is cut
// to a whole number: a screen 1000 wide and a panel 600 wide give a list width of 450 and a step
// of 75, which puts k = 0 at 90 and k = 4 at 390.
double EquimentInterface::KindTabX(int k) const
{
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect box = Box(kHeroPanelAnimation);
    const VtRect list = ListArea((screen.width - box.width) / 2, (screen.height - box.height) / 5 * 4, box.height);
    const int step = static_cast<int>(list.width / kKindTabsPerListWidth);
    return (k + 1) * step + kFirstTabX;
}

void EquimentInterface::BuildHeroAllTab(double cardWidth, double cardHeight, SpriteDataManager* iconSheet)
{
    EquipmentTabButton* subTab = AddSubTab(kFirstTabX, kTabY, kAllItemsAnimation, true);
    for (int kind = 0; kind < ItemData::kHeroKinds; ++kind) {
        for (int n = 0; n < Player()->GetItemCountOfKind(kind); ++n)
            AddItemCard(subTab, Player()->GetItem(kind, n), false, cardWidth, cardHeight, iconSheet);
    }
}

void EquimentInterface::BuildHeroKindTabs(double cardWidth, double cardHeight, SpriteDataManager* iconSheet)
{
    for (int kind = 0; kind < ItemData::kHeroKinds; ++kind) {
        EquipmentTabButton* subTab = AddSubTab(KindTabX(kind), kTabY, kFirstKindTabAnimation + 2 * kind, false);
        for (int n = 0; n < Player()->GetItemCountOfKind(kind); ++n)
            AddItemCard(subTab, Player()->GetItem(kind, n), false, cardWidth, cardHeight, iconSheet);
    }
}

// Worn items ignore the mask and show up only for their wearer. Free ones need bit m_tab: a
// groupMask of 5 admits units 0 and 2. The range check keeps the shift defined, as shifting by 32
// or more is not.
bool EquimentInterface::IsShownToArmyUnit(const ItemData& item) const
{
    if (item.equippedFlag)
        return item.wornBy == m_tab;
    return m_tab >= 0 && m_tab < kMaskBits && (static_cast<uint32_t>(item.groupMask) >> m_tab & 1u);
}

void EquimentInterface::AddArmyItems(EquipmentTabButton* subTab, int kind, double cardWidth, double cardHeight,
                                     SpriteDataManager* iconSheet)
{
    for (int n = 0; n < Player()->GetItemCountOfKind(kind); ++n) {
        const ItemData* item = Player()->GetItem(kind, n);
        if (IsShownToArmyUnit(*item))
            AddItemCard(subTab, item, false, cardWidth, cardHeight, iconSheet);
    }
}

void EquimentInterface::BuildArmyAllTab(double cardWidth, double cardHeight, SpriteDataManager* iconSheet)
{
    EquipmentTabButton* subTab = AddSubTab(kFirstTabX, kTabY, kAllItemsAnimation, true);
    for (int kind = ItemData::kFirstArmyKind; kind <= ItemData::kLastArmyKind; ++kind)
        AddArmyItems(subTab, kind, cardWidth, cardHeight, iconSheet);
}

void EquimentInterface::BuildArmyKindTabs(double cardWidth, double cardHeight, SpriteDataManager* iconSheet)
{
    // Kind 5 shows the first kind tab's graphic, kind 6 the third's.
    const int animations[] = {kFirstKindTabAnimation, kFirstKindTabAnimation + 4};
    for (int k = 0; k < 2; ++k) {
        EquipmentTabButton* subTab = AddSubTab(KindTabX(k), kTabY, animations[k], false);
        AddArmyItems(subTab, ItemData::kFirstArmyKind + k, cardWidth, cardHeight, iconSheet);
    }
}

void EquimentInterface::BuildInventoryTab(double cardWidth, double cardHeight, SpriteDataManager* iconSheet)
{
    EquipmentTabButton* subTab = AddSubTab(kFirstTabX, kTabY, EquipmentTabButton::kNoButton, true);
    for (int kind = 0; kind <= ItemData::kLastArmyKind; ++kind) {
        for (int n = 0; n < Player()->GetItemCountOfKind(kind); ++n)
            AddItemCard(subTab, Player()->GetItem(kind, n), false, cardWidth, cardHeight, iconSheet);
    }
    // Items beyond the capacity still get cards; the loop then adds no empty places. The capacity
    // also tells how many expansions were bought: 25 gives (25 - 10) / 5 = 3, so the expansion
    // card follows, while 55 gives 9 and leaves it out.
    const int capacity = BagCapacity();
    while (subTab->GetCardCount() < capacity)
        AddItemCard(subTab, nullptr, false, cardWidth, cardHeight, iconSheet);
    // The expansion card's mark comes from the page's own sheet.
    if ((capacity - kFirstBagCapacity) / kPlacesPerExpansion < kMostExpansions)
        AddItemCard(subTab, nullptr, true, cardWidth, cardHeight, m_uiSheet);
}

void EquimentInterface::BuildSlotCards()
{
    for (auto& entry : m_slotCards) {
        entry.second->SetItem(nullptr);
        entry.second->Release();
    }
    // Cleared before the inventory check, so that switching to the inventory leaves no cards of
    // the former character.
    m_slotCards.clear();
    if (m_tab == kInventoryTab)
        return;
    SpriteDataManager* icons = SpriteDataManagerAtlas::GetInstance()->Get(kSheetCostume);
    const int first = m_tab == kHeroTab ? 0 : ItemData::kFirstArmyKind;
    const int last = m_tab == kHeroTab ? ItemData::kHeroKinds - 1 : ItemData::kLastArmyKind;
    for (int slot = first; slot <= last; ++slot) {
        auto card = std::make_unique<EquipmentItem>();
        card->SetupForItem(SlotPosition(slot), m_uiSheet, icons, nullptr, false);
        m_slotCards[slot] = std::move(card);
    }
    const CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(m_tab);
    for (int slot = first; record && slot <= last; ++slot) {
        // The card is looked up by the item's own kind, not by the index it was stored at; an item
        // whose kind has no card on this tab is passed over.
        const ItemData* item = record->equipment[slot];
        if (EquipmentItem* card = item ? GetSlotCard(item->kind) : nullptr)
            card->SetItem(item);
    }
}

// Costume indices start at 0, so pet level 1 selects costume 0 and level 3 costume 2. At level 0
// the costume is left as it was, and without a selected pet the first pet's set is returned.
int EquimentInterface::PrepareHeroSpriteSet()
{
    const PetRecord* pet = Player()->GetSelectedPet();
    const int spriteSet = kSheetFirstPet + (pet ? pet->petType : 0);
    if (pet && pet->petLevel != 0) {
        if (SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->Get(spriteSet))
            sprite->SetCostume(kPetCostume, pet->petLevel - 1);
    }
    return spriteSet;
}

void EquimentInterface::SetPreview(int tab)
{
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    atlas->SetupHeroSprites();
    m_tab = tab;
    m_preview.reset();

    int spriteSet = kSheetArmy;
    int level = 0;
    int awakening = 0;
    if (tab == kHeroTab) {
        spriteSet = PrepareHeroSpriteSet();
        level = Player()->GetPlayerValues()->level;
    } else {
        // The inventory's tab, 10000, fails the range test and so takes the return below.
        const ArmySlot* army = tab >= 0 && tab <= kHighestArmyTab ? Player()->GetArmy(tab) : nullptr;
        if (!army)
            return;
        level = army->level;
        awakening = army->awakeLevel;
    }
    Scene* scene = RXProjectSceneMain::GetInstance()->GetGameScene();
    if (!scene || !GameDataTable::GetInstance()->FindCharacter(tab))
        return;
    m_preview =
        std::make_unique<UnitCharacter>(scene, atlas->Get(spriteSet), tab, kPreviewX, kPreviewY, 0, level, awakening);
    // The preview only stands on the page, so its body is taken out of the Box2D simulation and
    // collides with nothing.
    if (Box2dBodyData* body = m_preview->GetBody()) {
        if (b2Body* physics = body->GetBody())
            physics->SetEnabled(false);
    }
    m_preview->GetFSM()->ChangeState(StateReady::Instance());
    ComputeComparison(tab);
    ResetComparisonBonus();
}

void EquimentInterface::ComputeComparison(int tab)
{
    const CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(tab);
    int rating = static_cast<int>(record->moveSpeed * 10.0f);
    const EquipmentItem* boots = GetSlotCard(kBootsSlot);
    if (boots && boots->GetItem()) {
        const float option = boots->GetItem()->statSlots[kBootsOptionStat];
        rating = static_cast<int>(rating + rating * (option / 1000.0f) / 10.0f);
    }
    if (tab != kHeroTab)
        rating += kArmyRatingBonus;
    m_rows[kRatingRow].value = rating / 10 + (rating - kRatingBase);

    const CharacterProperty* stats = m_preview->GetStats();
    // Averaged as a double so that a half survives until the rounding: 10 and 15 give 12.5, stored
    // as 13.
    const double attackSum = static_cast<double>(stats->nearAttackMin) + stats->nearAttackMax;
    m_rows[kAttackRow].value = static_cast<int32_t>(std::round(attackSum / 2.0));
    m_rows[kHitPointsRow].value = m_preview->GetMaxHp();
    m_rows[kDefenceRow].value = stats->defence;
    // Kept in thousandths, so 1.25 becomes 1250; DrawComparisonRows turns it back into tenths.
    m_rows[kIntervalRow].value = static_cast<int32_t>(stats->attackInterval * 1000.0f);
}

void EquimentInterface::ResetComparisonBonus()
{
    for (int32_t& bonus : m_bonuses)
        bonus = 0;
    for (ComparisonRow& row : m_rows)
        row.style = 1;
}

// m_selectedSubTab is kept, so Touch, ClearTouch and Draw test it against the sub-tab count first.
void EquimentInterface::ReleaseSubTabs()
{
    for (auto& subTab : m_subTabs)
        subTab->Release();
    m_subTabs.clear();
}

void EquimentInterface::Update()
{
    for (size_t i = 0; i < m_subTabs.size(); ++i) {
        if (!m_subTabs[i]->IsTabPressed())
            continue;
        // The first pressed sub-tab wins, and the inner loop deselects the others so that one
        // stays selected.
        m_selectedSubTab = static_cast<int32_t>(i);
        for (size_t j = 0; j < m_subTabs.size(); ++j)
            m_subTabs[j]->SetSelected(j == i);
        break;
    }
    if (m_strip)
        m_strip->Update();
    HandlePopups();
}

bool EquimentInterface::Touch()
{
    if (m_selectedSubTab >= 0 && m_selectedSubTab < GetSubTabCount() && GetSubTab(m_selectedSubTab)->Touch())
        return true;
    for (auto& entry : m_slotCards) {
        if (entry.second->Touch())
            return true;
    }
    for (auto& subTab : m_subTabs) {
        if (subTab->Touch())
            return true;
    }
    return false;
}

bool EquimentInterface::TouchStrip()
{
    if (!m_strip || !m_strip->Touch())
        return false;
    // SetTab comes last: a page that rebuilds through BuildTab replaces m_strip, so the strip must
    // not be used after it.
    if (VtTouch_GetLastState() == VtTouchState_Ended)
        SetTab(m_strip->GetSelectedTab());
    return true;
}

void EquimentInterface::ClearTouch()
{
    if (m_selectedSubTab >= 0 && m_selectedSubTab < GetSubTabCount())
        GetSubTab(m_selectedSubTab)->ClearTouch();
    for (auto& subTab : m_subTabs)
        subTab->ClearTouch();
}

// Can run more than once: the strip is tested, and emptied containers make the loops do nothing.
// m_uiSheet, m_panelRect and the comparison rows keep their values.
void EquimentInterface::Release()
{
    m_tab = kHeroTab;
    m_selectedSubTab = 0;
    m_selectedItemSeq = -1;
    m_preview.reset();
    if (m_strip)
        m_strip->ClearCells();
    m_strip.reset();
    ReleaseSubTabs();
    for (auto& entry : m_slotCards)
        entry.second->Release();
    m_slotCards.clear();
}
