#pragma once
// The row of tab cells along an equipment page's panel: the hero, each owned army unit and,
// on the inventory page, the whole inventory. The player presses inside the strip, slides
// along it (the cell under the finger rises, sound 127 at each change) and lifts the finger
// to choose; a cancelled touch chooses too. Cells overlap when too many fit the panel width.
// Drawn in two passes around the page's panel: the flat cells behind, the raised one over.

#include "engine/platform/system/VtRect.h"

#include <memory>
#include <vector>

class SpriteDataManager;
struct TabCell;

class EquipmentTabStrip {
  public:
    static constexpr int kHeroTab = 30;
    static constexpr int kInventoryTab = 10000;

    EquipmentTabStrip();
    ~EquipmentTabStrip();
    EquipmentTabStrip(const EquipmentTabStrip&) = delete;
    EquipmentTabStrip& operator=(const EquipmentTabStrip&) = delete;

    void Init(SpriteDataManager* sheet, double originX, double originY, int initialTab);
    // The hero's cell, then one per owned army unit; the initial tab's cell is selected.
    void Build();
    // Puts the inventory cell in front once; with the inventory as initial tab it shows raised
    // until the first press inside the strip.
    void AddInventoryCell();
    void Layout();
    void DrawBack();
    void DrawFront();
    // Follows the last processed touch; true when the strip took it.
    bool Touch();
    void Update() {}
    void ClearCells();

    // -1 until a slide ends on a cell.
    int GetSelectedTab() const { return m_selectedTab; }
    int GetHoverIndex() const { return m_hoverIndex; }
    int GetStep() const { return m_step; }
    // In screen units.
    VtRect GetTouchRect() const { return m_touchRect; }
    int GetCellCount() const { return static_cast<int>(m_cells.size()); }
    // In the strip's frame.
    const TabCell& GetCell(int index) const { return *m_cells[static_cast<size_t>(index)]; }
    const TabCell* GetSelectedCell() const { return m_selectedCell; }

  private:
    VtRect Box(int animation) const;
    // Cell under the touch's x, within the cells.
    int IndexAt(double x) const;
    // Sets the hover index; sound 127 when it changed.
    void Hover(int index);
    bool TouchBegan();
    bool TouchMoved();
    bool TouchEnded();
    // Every cell but `skipped`: those right of it from the last leftwards, then those left of
    // it from the first rightwards. The neighbours of a hovered cell lean aside.
    void DrawFlatCells(int skipped, bool sliding) const;
    void DrawCell(const TabCell& cell, bool raised, double offsetX, double offsetY) const;
    int IndexOf(const TabCell* cell) const;

    std::vector<std::unique_ptr<TabCell>> m_cells;
    int m_initialTab = -1;
    int m_selectedTab = -1;
    SpriteDataManager* m_sheet = nullptr;
    double m_originX = 0.0;
    double m_originY = 0.0;
    const TabCell* m_selectedCell = nullptr;
    VtRect m_touchRect;
    int m_hoverIndex = -1;
    int m_step = 0;
    bool m_tracking = false;
};
