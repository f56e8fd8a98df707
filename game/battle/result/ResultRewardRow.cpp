/*
 * Shows the rewards not yet kept as a strip that scrolls sideways, and finds the one a tap lands
 * on. Open must come first, as it creates the scroll that the drawing and the hit test take their
 * offset from. Press, Drag and Release follow one touch: the first notes where it began, the
 * second decides whether it has become a drag, and the last looks up an entry if it has not. The
 * entries belong to the items page, and both the drawing and the lookup pass over the kept ones,
 * so their layouts must stay the same.
 */
#include "game/battle/result/ResultRewardRow.h"

#include "engine/graphics/Vtgraphic.h"
#include "game/battle/result/ResultDrawing.h"
#include "game/battle/result/ResultItemsPage.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/Scroll.h"

#include <algorithm>

#include <cmath>

namespace {

constexpr int kSlotFrame = 28;
constexpr int kRowFrame = 4;
constexpr double kSlotGap = 10.0;
constexpr double kDragDistance = 10.0;

} // namespace

ResultRewardRow::ResultRewardRow(ResultItemsPage& items) : m_items(items) {}

// Defined here because the header only forward-declares Scroll, and the unique_ptr needs the
// complete type to delete it.
ResultRewardRow::~ResultRewardRow() = default;

void ResultRewardRow::Open(const VtRect& rect)
{
    m_rect = rect;
    m_scroll = std::make_unique<Scroll>();
    m_scroll->SetPosition(static_cast<float>(m_rect.x), 0.0f);
    m_scroll->SetViewSize(m_rect.width, m_rect.height);
    m_scroll->SetContentSize(m_items.GetRowWidth(), 10);
}

// Call after Open: the scroll is used without a null test.
void ResultRewardRow::MoveTo(double y)
{
    m_rect.y = y;
    m_scroll->SetPosition(static_cast<float>(m_rect.x), static_cast<float>(m_rect.y));
}

void ResultRewardRow::Rewind()
{
    if (m_scroll)
        m_scroll->SetOffset(0.0, m_scroll->GetOffset().y);
}

void ResultRewardRow::UpdateScroll()
{
    if (m_scroll)
        m_scroll->Update();
}

void ResultRewardRow::TouchScroll()
{
    if (m_scroll)
        m_scroll->Touch();
}

double ResultRewardRow::ScrolledX() const
{
    // The offset is negated: scrolled by 50, the first slot starts at -50.
    return m_scroll ? -m_scroll->GetOffset().x : 0.0;
}

void ResultRewardRow::Press(const VtPoint& point)
{
    if (VtRect::IsPointStrictlyInside(m_rect, point)) {
        m_pressPoint = point;
        m_dragging = false;
        m_delta.Set(0.0, 0.0);
    } else {
        // A press outside leaves a zero point, which Release takes as no tap.
        m_pressPoint.Set(0.0, 0.0);
    }
}

void ResultRewardRow::Drag(const VtPoint& point)
{
    const double dx = point.x - m_pressPoint.x;
    m_delta.Set(m_delta.x + dx, m_delta.y + dx);
    // Counts in both directions. The flag stays set until the next press inside the row, so moving
    // the finger back does not turn a drag into a tap again.
    if (std::fabs(m_delta.x) > kDragDistance) {
        m_dragging = true;
        m_pressPoint = point;
    }
}

ResultRewardEntry* ResultRewardRow::Release(const VtPoint& point, SpriteDataManager* sprites) const
{
    if (m_dragging || m_pressPoint.x <= 0 || m_pressPoint.y <= 0 || !VtRect::IsPointStrictlyInside(m_rect, point))
        return nullptr;
    // Without sprites the slot width is 0 and no entry can match.
    return EntryAt(point.x - m_rect.x, sprites ? sprites->GetFrameRect(kSlotFrame).width : 0.0);
}

// Kept entries take no place in the row.
ResultRewardEntry* ResultRewardRow::EntryAt(double p, double slotWidth) const
{
    // With slots 60 wide and no scrolling, the first covers 0 to 60 and the second 70 to 130,
    // edges excluded. A point at 100 finds the second, one at 65 falls in the gap and finds none.
    double x = ScrolledX();
    for (const std::unique_ptr<ResultRewardEntry>& entry : m_items.GetEntries()) {
        if (entry->choice != 0)
            continue;
        if (x < p && p < x + slotWidth)
            return entry.get();
        x += slotWidth + kSlotGap;
    }
    return nullptr;
}

int ResultRewardRow::DrawEntries(SpriteDataManager* sprites) const
{
    const VtRect slot = ResultDrawing::SymbolRect(sprites, kSlotFrame);
    const VtRect row = ResultDrawing::SymbolRect(sprites, kRowFrame);
    Vtgraphic_State_Push();
    Vtgraphic_Translate_Set(m_rect.x, m_rect.y);
    Vtgraphic_ClipRect_Set(m_rect.x, m_rect.y, m_rect.width, m_rect.height);
    double x = ScrolledX();
    const double cy = row.height / 2 - 4;
    int drawn = 0;
    SpriteDataManager* icons = ResultDrawing::Sheet(kSheetCostume);
    SpriteDataManager* unit = ResultDrawing::Sheet(kSheetInGameUi);
    for (const std::unique_ptr<ResultRewardEntry>& entry : m_items.GetEntries()) {
        if (entry->choice != 0)
            continue;
        const ItemData& item = *entry->item;
        const double cx = x + slot.width / 2;
        // The grade is clamped to 1-3, giving frames 5 to 7: grade 0 uses 5 and grade 5 uses 7.
        if (sprites)
            sprites->DrawFrame(4 + std::min(std::max(item.grade, 1), 3), 0, cx, cy, 0, 0, 0, 0);
        ResultDrawing::Symbol(icons, item.costumeSymbol, cx, cy);
        if (item.kind == 2 || item.kind == 3)
            ResultDrawing::Animation(unit, item.kind == 2 ? 14 : 13, 0, cx, cy);
        const double top = cy - slot.height / 2 + 10;
        if (item.grade < 5) {
            ResultDrawing::Symbol(sprites, 60, x + 15, top);
            ResultDrawing::Number(1, ResultDrawing::kLeft, x + 40, top, item.upgradeValue);
        } else {
            // From grade 5 on, the value is shown in sixths, rounded up: 13 gives 3.
            ResultDrawing::Symbol(unit, 140, x + 30, top);
            ResultDrawing::Number(1, ResultDrawing::kLeft, x + 55, top,
                                  static_cast<int>(std::ceil(item.upgradeValue / 6.0)));
        }
        x += slot.width + kSlotGap;
        ++drawn;
    }
    Vtgraphic_State_Pop();
    return drawn;
}
