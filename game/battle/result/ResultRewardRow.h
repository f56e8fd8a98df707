#pragma once
// The result screen's row of item rewards not kept yet: a scrolled strip under the panel.
// A press inside the row that moves less than 10 units before it is released is a tap and
// keeps the entry under it; anything longer is a drag that only scrolls the row.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"

#include <memory>

class ResultItemsPage;
struct ResultRewardEntry;
class Scroll;
class SpriteDataManager;

class ResultRewardRow {
  public:
    explicit ResultRewardRow(ResultItemsPage& items);
    ~ResultRewardRow();

    // Opens the row over the rect with the items' width as its content.
    void Open(const VtRect& rect);
    bool IsOpen() const { return m_scroll != nullptr; }
    // Follows the row's slide: the top of the row moves to y.
    void MoveTo(double y);
    // Back to the first entry.
    void Rewind();
    void UpdateScroll();
    void TouchScroll();
    // The first touch's press, move and release; a release that ends a tap answers the entry
    // under it (slots of the sheet's slot frame), null for none.
    void Press(const VtPoint& point);
    void Drag(const VtPoint& point);
    ResultRewardEntry* Release(const VtPoint& point, SpriteDataManager* sprites) const;
    // Draws the entries left into the row; the number drawn.
    int DrawEntries(SpriteDataManager* sprites) const;

    VtRect GetRect() const { return m_rect; }

  private:
    ResultRewardEntry* EntryAt(double x, double slotWidth) const;
    double ScrolledX() const;

    ResultItemsPage& m_items;
    std::unique_ptr<Scroll> m_scroll;
    VtRect m_rect;
    VtPoint m_pressPoint;
    VtPoint m_delta;
    bool m_dragging = false;
};
