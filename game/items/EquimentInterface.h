#pragma once
// The base of the two equipment pages (inventory and item shop): the page panel, the tab
// strip that picks the hero, an army unit or the whole inventory, the compact cards of the
// shown character's equipment slots, a live preview of the character with its level and
// five comparison rows (rating stars, attack, hit points, defence, attack interval), and the
// sub-tabs holding the item cards of the list. The pages add scrolling, buttons, popups and
// requests. Tabs: 30 the hero, 10000 the inventory, 0-11 an army unit; equipment slot =
// item kind (0-4 the hero's, 5 and 6 an army unit's). Frame thread only.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class EquipmentItem;
class EquipmentTabButton;
class EquipmentTabStrip;
class ItemData;
class SpriteDataManager;
class UnitCharacter;

class EquimentInterface {
  public:
    static constexpr int kHeroTab = 30;
    static constexpr int kInventoryTab = 10000;

    enum ComparisonRowIndex { kRatingRow, kAttackRow, kHitPointsRow, kDefenceRow, kIntervalRow, kComparisonRows };
    enum ComparisonBonusIndex {
        kAttackBonus,
        kHitPointsBonus,
        kDefenceBonus,
        kIntervalBonus,
        kRatingBonus,
        kComparisonBonuses
    };
    // Drawn when the value is 0 or more, with its bonus added; the style is the number font
    // (and picks the rating's star).
    struct ComparisonRow {
        int32_t style = 0;
        int32_t value = 0;
    };

    // Gives the current game scene a physics world (gravity 0 over the screen) for the preview.
    EquimentInterface();
    virtual ~EquimentInterface();
    EquimentInterface(const EquimentInterface&) = delete;
    EquimentInterface& operator=(const EquimentInterface&) = delete;

    // Tab builders: they create sub-tabs and fill them with cards of the given frame size
    // (the name plate is added to the height) and icon sheet.
    virtual void BuildHeroAllTab(double cardWidth, double cardHeight, SpriteDataManager* iconSheet);
    virtual void BuildHeroKindTabs(double cardWidth, double cardHeight, SpriteDataManager* iconSheet);
    virtual void BuildArmyAllTab(double cardWidth, double cardHeight, SpriteDataManager* iconSheet);
    virtual void BuildArmyKindTabs(double cardWidth, double cardHeight, SpriteDataManager* iconSheet);
    // Every owned item, empty places up to the bag capacity, then the expansion card while
    // fewer than 9 expansions were bought.
    virtual void BuildInventoryTab(double cardWidth, double cardHeight, SpriteDataManager* iconSheet);
    // A card per equipment slot of the tab showing what the character record wears there.
    virtual void BuildSlotCards();
    virtual void SetTab(int tab) = 0;
    // Fills the comparison bonuses for the selected item.
    virtual void UpdateComparison() = 0;
    // The preview, the sub-tabs, the slot cards, the panel and a new strip for the tab.
    virtual bool BuildTab(int tab);
    // The panel, then the sub-tabs and the selected sub-tab's cards clipped to the list area.
    virtual void Draw();
    // A pressed sub-tab becomes the selected one; then the strip and the popups.
    virtual void Update();
    virtual void Release();
    // The selected sub-tab, then the slot cards, then every sub-tab; true when one took it.
    virtual bool Touch();
    virtual void HandlePopups() {}

    // Replaces the preview unit and recomputes the comparison rows. Only the hero and the army
    // units (which have an army record) with a character record get one; other tabs, the
    // inventory's among them, are left without a preview and keep the rows.
    void SetPreview(int tab);
    // The hero's sprite set: 70 plus the selected pet's type, showing the pet's level as its
    // costume.
    static int PrepareHeroSpriteSet();
    void ReleaseSubTabs();
    void DrawPanel();
    void DrawComparison();
    // A strip touch; when it ends on a cell, SetTab with the cell's tab. Cancelling only
    // moves the strip's highlight.
    bool TouchStrip();
    void ClearTouch();
    // Bonuses 0, every row in style 1.
    void ResetComparisonBonus();

    int GetTab() const { return m_tab; }
    int GetSubTabCount() const { return static_cast<int>(m_subTabs.size()); }
    EquipmentTabButton* GetSubTab(int index) const { return m_subTabs[static_cast<size_t>(index)].get(); }
    int GetSelectedSubTab() const { return m_selectedSubTab; }
    // The item or shop entry the player picked last; -1 for none.
    int32_t GetSelectedItemSeq() const { return m_selectedItemSeq; }
    // Null when the tab has no card for that slot.
    EquipmentItem* GetSlotCard(int slot) const;
    int GetSlotCardCount() const { return static_cast<int>(m_slotCards.size()); }
    UnitCharacter* GetPreview() const { return m_preview.get(); }
    EquipmentTabStrip* GetTabStrip() const { return m_strip.get(); }
    VtRect GetPanelRect() const { return m_panelRect; }
    const ComparisonRow& GetComparisonRow(int row) const { return m_rows[row]; }
    int32_t GetComparisonBonus(int bonus) const { return m_bonuses[bonus]; }
    // Where the slot's card sits in the panel's frame.
    static VtPoint SlotPosition(int slot);
    // Inventory record 0's capacity; 10 without the record.
    static int BagCapacity();

  protected:
    // A sub-tab with a button of `animation` at (x, y) in the list's frame (-1: no button).
    EquipmentTabButton* AddSubTab(double x, double y, int animation, bool selected);
    // Where the sub-tab's next card goes: five per row from `left`, each row the card height
    // plus the name plate and 5 below the last, the first 10 below the first sub-tab's button.
    VtPoint NextCardPosition(const EquipmentTabButton* subTab, double cardWidth, double cardHeight, double left) const;
    // The next card of the sub-tab's grid, five per row below the first sub-tab's button.
    void AddItemCard(EquipmentTabButton* subTab, const ItemData* item, bool expansion, double cardWidth,
                     double cardHeight, SpriteDataManager* iconSheet);
    // x of the k-th kind sub-tab: a sixth of the list area's width apart.
    double KindTabX(int k) const;
    // The list right of the panel's preview part, for a panel at (x, y) of that height.
    static VtRect ListArea(double panelX, double panelY, double panelHeight);
    // Whether the army unit of the tab sees the item in its lists: worn by it, or free and
    // allowed by the item's class mask.
    bool IsShownToArmyUnit(const ItemData& item) const;
    void AddArmyItems(EquipmentTabButton* subTab, int kind, double cardWidth, double cardHeight,
                      SpriteDataManager* iconSheet);
    // The panel animation of the tab: 0 the hero, 2 the inventory, 1 an army unit.
    int PanelAnimation() const;
    VtRect Box(int animation) const;
    void ComputeComparison(int tab);
    void DrawPreviewLevel();
    void DrawComparisonRows();
    void DrawRatingStars();

    int32_t m_verticalOffset = 0;
    int32_t m_tab = kHeroTab;
    std::vector<std::unique_ptr<EquipmentTabButton>> m_subTabs;
    std::map<int, std::unique_ptr<EquipmentItem>> m_slotCards;
    int32_t m_selectedSubTab = 0;
    int32_t m_selectedItemSeq = -1;
    SpriteDataManager* m_uiSheet = nullptr;
    std::unique_ptr<UnitCharacter> m_preview;
    std::unique_ptr<EquipmentTabStrip> m_strip;
    VtRect m_panelRect;
    ComparisonRow m_rows[kComparisonRows];
    int32_t m_bonuses[kComparisonBonuses] = {};
};
