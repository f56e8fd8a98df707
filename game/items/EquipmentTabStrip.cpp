/*
 * Lays out a row of tab cells, follows a finger along it and draws it in two passes. Init builds
 * the cells and places them in the strip's own frame, while the touch rectangle is kept in screen
 * units. During a slide m_hoverIndex names the raised cell; otherwise m_selectedCell does, and
 * both drawing passes make that same choice so no cell is drawn twice or left out. Lifting the
 * finger turns the hover index into the selected cell and tab.
 */
#include "game/items/EquipmentTabStrip.h"

#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/input/VtTouch.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/items/TabCell.h"

#include <algorithm>

namespace {

constexpr int kInventoryCellAnimation = 26;
constexpr int kHeroCellAnimation = 28;
constexpr int kHeroineCellAnimation = 30;
// Cells take two animations each, flat then raised, so unit 0 uses 32 and 33 and unit 11 uses 54
// and 55.
constexpr int kFirstArmyCellAnimation = 32;
constexpr int kHeroPanelAnimation = 0;
constexpr int kArmyUnits = 12;
constexpr double kPanelMargin = 10.0;
constexpr double kCellGap = 10.0;
constexpr double kRaise = 10.0;
constexpr double kLean = 3.0;

} // namespace

EquipmentTabStrip::EquipmentTabStrip() = default;

EquipmentTabStrip::~EquipmentTabStrip()
{
    ClearCells();
}

void EquipmentTabStrip::Init(SpriteDataManager* sheet, double originX, double originY, int initialTab)
{
    m_sheet = sheet;
    m_originX = originX;
    m_originY = originY;
    m_initialTab = initialTab;
    Build();
}

void EquipmentTabStrip::Build()
{
    // The player's values are read without a null check, so they must exist before Init. Cells are
    // appended, so a rebuild needs ClearCells first.
    UserDataManager* player = UserDataManager::GetInstance();
    const bool heroine = player->GetPlayerValues()->heroSex == 1;
    m_cells.push_back(
        std::make_unique<TabCell>(TabCell{VtRect(), heroine ? kHeroineCellAnimation : kHeroCellAnimation, kHeroTab}));
    for (int army = 0; army < kArmyUnits; ++army) {
        const ArmySlot* slot = player->GetArmy(army);
        if (slot && slot->owned)
            m_cells.push_back(std::make_unique<TabCell>(TabCell{VtRect(), kFirstArmyCellAnimation + 2 * army, army}));
    }
    for (const auto& cell : m_cells) {
        if (cell->tab == m_initialTab)
            m_selectedCell = cell.get();
    }
    Layout();
}

void EquipmentTabStrip::AddInventoryCell()
{
    for (const auto& cell : m_cells) {
        if (cell->tab == kInventoryTab)
            return;
    }
    // Inserting at the front shifts the owning pointers but not the cells themselves, so
    // m_selectedCell stays valid. Indexes do shift by one, hence the new Layout.
    m_cells.insert(m_cells.begin(),
                   std::make_unique<TabCell>(TabCell{VtRect(), kInventoryCellAnimation, kInventoryTab}));
    Layout();
    if (m_initialTab == kInventoryTab)
        m_hoverIndex = 0;
}

void EquipmentTabStrip::Layout()
{
    // The empty case must leave early because the step is found by dividing by the cell count.
    const int n = GetCellCount();
    if (n == 0)
        return;
    const VtRect cell = Box(kInventoryCellAnimation);
    const double width = Box(kHeroPanelAnimation).width - kPanelMargin;
    const int yOffset = static_cast<int>(cell.y);
    double total = cell.width * n + kCellGap * n;
    // Cells that don't fit share the width with one step to spare, since the last cell shows in
    // full. With a width of 500 and cells 60 wide, 5 cells need 350 and get a step of 70; 13 would
    // need 910, so the step becomes 500 / 14 = 35 and the cells overlap.
    if (total > width) {
        m_step = static_cast<int>(width / (n + 1));
        total = m_step * n;
    } else {
        total = static_cast<int>(total);
        m_step = static_cast<int>(total) / n;
    }
    const double margin = (width - total) / 2;
    m_touchRect = VtRect::Make(m_originX + margin, m_originY + yOffset / 2, total, cell.height);
    for (int i = 0; i < n; ++i)
        m_cells[static_cast<size_t>(i)]->rect =
            VtRect::Make(static_cast<int>(margin + i * m_step), yOffset, cell.width, cell.height);
}

VtRect EquipmentTabStrip::Box(int animation) const
{
    return m_sheet ? m_sheet->GetAnimationFrameRect(static_cast<uint8_t>(animation), 0, 0) : VtRect();
}

int EquipmentTabStrip::IndexAt(double x) const
{
    // Counts whole steps from the strip's left edge: with a step of 70, an x 150 units in gives
    // cell 2. Positions beyond either end give the first or last cell, so a slide may leave the
    // strip sideways.
    const int dx = static_cast<int>(x - m_touchRect.x);
    // A sheet without the cell graphics gives no step; every touch then names the first cell.
    const int index = dx <= 0 || m_step <= 0 ? 0 : dx / m_step;
    return std::min(index, GetCellCount() - 1);
}

void EquipmentTabStrip::Hover(int index)
{
    if (index != m_hoverIndex)
        SoundManager::GetInstance()->PlaySound(kSoundSelect);
    m_hoverIndex = index;
}

int EquipmentTabStrip::IndexOf(const TabCell* cell) const
{
    for (int i = 0; i < GetCellCount(); ++i) {
        if (m_cells[static_cast<size_t>(i)].get() == cell)
            return i;
    }
    return -1;
}

bool EquipmentTabStrip::Touch()
{
    switch (VtTouch_GetLastState()) {
    case VtTouchState_Began:
        return TouchBegan();
    case VtTouchState_Moved:
        return TouchMoved();
    case VtTouchState_Ended:
    case VtTouchState_Cancelled:
        return TouchEnded();
    default:
        return false;
    }
}

bool EquipmentTabStrip::TouchBegan()
{
    VtTouch_FindFirst(VtTouchState_Began);
    if (VtTouch_IsEnd())
        return false;
    const VtPoint at = VtTouch_GetPosition(VtTouch_GetIndex());
    // The pressable area is the touch rectangle moved up by half its height: a top of 100 and a
    // height of 80 accept presses from 60 to 140.
    const VtRect area =
        VtRect::Make(m_touchRect.x, m_touchRect.y - m_touchRect.height / 2, m_touchRect.width, m_touchRect.height);
    if (!VtRect::IsPointInside(area, at))
        return false;
    Hover(IndexAt(at.x));
    m_tracking = true;
    return true;
}

bool EquipmentTabStrip::TouchMoved()
{
    // Both tests matter. The inventory cell can be raised without a press, and after a choice
    // m_tracking is still set while the hover index is back to -1.
    if (!m_tracking || m_hoverIndex == -1)
        return false;
    VtTouch_FindFirst(VtTouchState_Moved);
    if (!VtTouch_IsEnd())
        Hover(IndexAt(VtTouch_GetPosition(VtTouch_GetIndex()).x));
    return true;
}

bool EquipmentTabStrip::TouchEnded()
{
    // Without tracking, a finger lifted elsewhere chooses nothing, even while the inventory cell
    // is shown raised.
    if (m_tracking && m_hoverIndex >= 0 && m_hoverIndex < GetCellCount()) {
        m_selectedCell = m_cells[static_cast<size_t>(m_hoverIndex)].get();
        m_selectedTab = m_selectedCell->tab;
        m_hoverIndex = -1;
        return true;
    }
    if (m_tracking)
        m_hoverIndex = -1;
    m_tracking = false;
    return false;
}

void EquipmentTabStrip::DrawBack()
{
    const bool sliding = m_hoverIndex >= 0;
    Vtgraphic_State_Push();
    VtGraphic2D::GetInstance()->StateStack().Translate_Add(m_originX, m_originY);
    // With nothing hovered or selected the index is -1, and the flat pass then draws the whole
    // row.
    DrawFlatCells(sliding ? m_hoverIndex : IndexOf(m_selectedCell), sliding);
    Vtgraphic_State_Pop();
}

void EquipmentTabStrip::DrawFront()
{
    const int raised = m_hoverIndex >= 0 ? m_hoverIndex : IndexOf(m_selectedCell);
    if (raised < 0 || raised >= GetCellCount())
        return;
    Vtgraphic_State_Push();
    VtGraphic2D::GetInstance()->StateStack().Translate_Add(m_originX, m_originY);
    DrawCell(*m_cells[static_cast<size_t>(raised)], true, 0.0, kRaise);
    Vtgraphic_State_Pop();
}

void EquipmentTabStrip::DrawFlatCells(int skipped, bool sliding) const
{
    auto leanOf = [&](int i) {
        if (!sliding || (i != skipped + 1 && i != skipped - 1))
            return 0.0;
        // The offsets are mirrored: with cell 2 hovered, cell 3 moves by (3, -3) and cell 1 by
        // (-3, 3).
        return i > skipped ? kLean : -kLean;
    };
    auto draw = [&](int i) {
        const double lean = leanOf(i);
        DrawCell(*m_cells[static_cast<size_t>(i)], false, lean, lean == 0.0 ? 0.0 : -kLean);
    };
    // Working inwards from both ends puts the cells nearest the raised one on top where they
    // overlap.
    for (int i = GetCellCount() - 1; i > skipped; --i)
        draw(i);
    for (int i = 0; i < skipped; ++i)
        draw(i);
}

void EquipmentTabStrip::DrawCell(const TabCell& cell, bool raised, double offsetX, double offsetY) const
{
    if (!m_sheet)
        return;
    // Subtracting the flat picture's box puts its corner on the cell's rectangle; the raised
    // picture uses the same box.
    const VtRect box = Box(cell.animation);
    m_sheet->DrawAnimation(cell.animation + (raised ? 1 : 0), TimeManager::GetInstance()->GetTotalTime(), 0.0,
                           cell.rect.x - box.x + offsetX, cell.rect.y - box.y + offsetY, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                           SpriteDataManager::kFlipNone);
}

void EquipmentTabStrip::ClearCells()
{
    m_cells.clear();
    // The selection points into the cells just destroyed, so it must be dropped with them.
    m_selectedCell = nullptr;
}
