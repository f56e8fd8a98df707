#pragma once
// A view of the retained view layer: plain data (frame in its superview's coordinates,
// hidden, alpha, background colour, tag, children in z-order) plus its own drawing and
// its touches. A superview owns its subviews; the superview link is not owning. The tree
// is changed on the main thread only; every change bumps the layer's revision, so the
// window publishes a new draw list after a turn that changed something.
// A point "in a view" is relative to the view's top-left corner on screen. Touches come
// with such a point; a view that does not handle them passes them to its superview.

#include "port/ui/views/DrawItem.h"
#include "port/ui/views/ViewTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace port {
namespace ui {

// Where a view is drawn: its absolute frame, the alpha it inherits and the clip above it.
struct DrawContext {
    Rect frame;
    double alpha = 1;
    bool clipped = false;
    Rect clip;
};

class View : public std::enable_shared_from_this<View> {
  public:
    View() = default;
    explicit View(const Rect& frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    const Rect& Frame() const { return m_frame; }
    void SetFrame(const Rect& frame);
    // (origin, frame size); the origin is where the content is scrolled to.
    Rect Bounds() const;
    Point Center() const { return {m_frame.x + m_frame.width / 2, m_frame.y + m_frame.height / 2}; }
    void SetCenter(const Point& center);

    bool IsHidden() const { return m_hidden; }
    void SetHidden(bool hidden);
    double Alpha() const { return m_alpha; }
    void SetAlpha(double alpha);
    const Color& BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const Color& color);
    bool IsOpaque() const { return m_opaque; }
    void SetOpaque(bool opaque);
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    bool IsUserInteractionEnabled() const { return m_userInteraction; }
    void SetUserInteractionEnabled(bool enabled) { m_userInteraction = enabled; }
    // Kept for callers; frames are not resized by it.
    unsigned AutoresizingMask() const { return m_autoresizingMask; }
    void SetAutoresizingMask(unsigned mask) { m_autoresizingMask = mask; }

    const std::vector<std::shared_ptr<View>>& Subviews() const { return m_subviews; }
    View* Superview() const { return m_superview; }
    // Adds on top; a view that has a superview leaves it first.
    void AddSubview(const std::shared_ptr<View>& view);
    void InsertSubview(const std::shared_ptr<View>& view, size_t index);
    void RemoveFromSuperview();
    void BringSubviewToFront(const std::shared_ptr<View>& view);
    // This view or the first descendant with the tag, depth-first in z-order.
    std::shared_ptr<View> ViewWithTag(int tag);

    // Runs LayoutSubviews once, before the view is first drawn (or shown as an alert).
    void LayoutIfNeeded();

    // Touch phases, with the point in this view's coordinates.
    virtual void TouchesBegan(const Point& point);
    virtual void TouchesMoved(const Point& point);
    virtual void TouchesEnded(const Point& point);
    virtual void TouchesCancelled(const Point& point);
    // A mouse-wheel turn over the view: points to scroll by (positive: towards the content's
    // end). A view that does not scroll passes it to its superview; true when one scrolled.
    virtual bool ScrollWheel(const Point& delta);

    // The deepest visible, interactive view under the point (in this view's coordinates).
    // Hidden views, views with alpha below 0.01 and views that take no interaction are
    // skipped with their subviews.
    std::shared_ptr<View> HitTest(const Point& point);
    bool PointInside(const Point& point) const;
    // The frame in window coordinates.
    Rect FrameInWindow() const;
    Point ConvertFromWindow(const Point& windowPoint) const;

    // Runs every time just before the view is drawn (after the first layout).
    virtual void WillDraw() {}
    // Appends what this view draws itself (under its subviews).
    virtual void AppendDrawing(DrawList& list, const DrawContext& context) const;
    // Whether the subviews are cut to this view's frame.
    virtual bool ClipsToBounds() const { return false; }

    // Bumped by every change of any view or of what the window shows (main thread).
    static uint64_t Revision();
    static void Changed();

  protected:
    // Where the content is scrolled to (the bounds' origin).
    virtual Point ContentOrigin() const { return {}; }
    // A subclass may build or place its content here.
    virtual void LayoutSubviews() {}
    // A fill of the background colour, when it shows.
    void AppendBackground(DrawList& list, const DrawContext& context) const;
    static DrawItem ItemAt(DrawItem::Kind kind, const Rect& frame, const DrawContext& context);
    // A text block wrapped within the frame's width and at most `maxHeight` high, centred
    // vertically in the frame.
    static void AppendText(DrawList& list, const DrawContext& context, const std::string& text, const Font& font,
                           const Color& color, TextAlignment alignment, double maxHeight);

  private:
    void Detach(View& child);

    Rect m_frame;
    bool m_hidden = false;
    double m_alpha = 1;
    Color m_backgroundColor;
    bool m_opaque = true;
    int m_tag = 0;
    bool m_userInteraction = true;
    unsigned m_autoresizingMask = 0;
    bool m_laidOut = false;
    std::vector<std::shared_ptr<View>> m_subviews;
    View* m_superview = nullptr;
};

} // namespace ui
} // namespace port
