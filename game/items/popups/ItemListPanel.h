#pragma once
// The scrolled item list of the sale popups: a list window whose rows scroll by dragging
// inside it, and a scroll bar whose knob can be dragged (a press on the track or just below
// it takes the knob; above the track puts the list at its top, below at its bottom). A list
// that fits its window does not move. Draws only the bar; the popup draws the rows.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/ui/KnobGrip.h"

#include <functional>
#include <memory>

class Scroll;
class SpriteDataManager;

class ItemListPanel {
  public:
    static constexpr int kTrackFrame = 51;
    static constexpr int kKnobFrame = 52;

    // The points the sale popups lay out from: the title, the first row, the total box and
    // the scroll bar's anchor, for a card at `cardY` and the boxes of frames 53, 5, 45.
    struct Layout {
        VtPoint title;
        VtPoint firstRow;
        VtPoint totalBox;
        VtPoint barAnchor;
    };
    static Layout LayOut(double screenWidth, double cardY, const VtRect& title, const VtRect& row, const VtRect& total);
    // The list window and knob track on a card at `cardY`, before each popup's own margins:
    // the window at the first row, beside half the track and `visibleRows` rows high; the
    // track left of the bar anchor and a knob shorter than its frame. `frameBox` gives the
    // card sheet's box of a frame.
    struct Placement {
        VtRect window;
        VtRect track;
    };
    static Placement PlaceOnCard(double screenWidth, double cardY, int visibleRows,
                                 const std::function<VtRect(int frame)>& frameBox);

    ItemListPanel();
    ~ItemListPanel();
    ItemListPanel(const ItemListPanel&) = delete;
    ItemListPanel& operator=(const ItemListPanel&) = delete;

    // The list window and the knob's track, in screen units.
    void Init(VtRect window, VtRect track);
    void SetContentHeight(double height);
    // Eases the list and places the knob for the offset.
    void Update();
    // True when the knob or the list took the touch.
    bool Touch();
    void DrawScrollBar(SpriteDataManager* sheet) const;
    void Release();

    VtRect GetWindow() const { return m_window; }
    VtRect GetTrack() const { return m_track; }
    // How far the list has scrolled; y grows as the rows move up.
    VtPoint GetScrollOffset() const { return m_scrollOffset; }
    VtPoint GetKnobOffset() const { return m_knobOffset; }
    bool IsDragging() const { return m_grip.IsHeld(); }
    double GetContentHeight() const;
    Scroll* GetScroll() const { return m_scroll.get(); }

  private:
    void DragKnob();

    std::unique_ptr<Scroll> m_scroll;
    VtRect m_window;
    VtRect m_track;
    VtPoint m_scrollOffset;
    VtPoint m_knobOffset;
    KnobGrip m_grip;
};
