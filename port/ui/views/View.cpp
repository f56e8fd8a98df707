/*
 * Implements the view tree: subview ownership, coordinate conversion, event routing and the
 * building of draw items. The setters for frame, hidden, alpha and background compare first and
 * call Changed() only on a real difference, which raises one revision shared by all views. HitTest
 * walks down from a view to its topmost descendant under a point, while unhandled touches and
 * wheel turns climb through the superviews. Both directions shift points by frames and content
 * origins, so scrolled content is hit where it is shown.
 */
#include "port/ui/views/View.h"

#include "port/ui/views/TextMeasure.h"

#include <algorithm>

#include <atomic>
#include <cmath>

namespace port {
namespace ui {
namespace {

constexpr double kMinimumHitAlpha = 0.01;

std::atomic<uint64_t>& RevisionCounter()
{
    // Built on first use, so a view made during static initialisation elsewhere finds the counter
    // ready.
    static std::atomic<uint64_t> revision{1};
    return revision;
}

} // namespace

View::View(const Rect& frame) : m_frame(frame) {}

View::~View()
{
    // Children may be held elsewhere and outlive this view, so their raw link back is cleared
    // before it dangles.
    for (const std::shared_ptr<View>& child : m_subviews)
        child->m_superview = nullptr;
    Changed();
}

uint64_t View::Revision()
{
    return RevisionCounter().load();
}

void View::Changed()
{
    ++RevisionCounter();
}

void View::SetFrame(const Rect& frame)
{
    if (SameRect(frame, m_frame))
        return;
    m_frame = frame;
    Changed();
}

Rect View::Bounds() const
{
    // The frame's own position plays no part: a view at (10, 20) scrolled down by 50 has bounds
    // starting at (0, 50).
    const Point origin = ContentOrigin();
    return Rect::Make(origin.x, origin.y, m_frame.width, m_frame.height);
}

void View::SetCenter(const Point& center)
{
    SetFrame(Rect::Make(center.x - m_frame.width / 2, center.y - m_frame.height / 2, m_frame.width, m_frame.height));
}

void View::SetHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    Changed();
}

void View::SetAlpha(double alpha)
{
    // Clamped before the comparison, so setting 1.5 on a view at 1 counts as no change.
    alpha = std::max(0.0, std::min(1.0, alpha));
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    Changed();
}

void View::SetBackgroundColor(const Color& color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    Changed();
}

void View::SetOpaque(bool opaque)
{
    // Stored without raising the revision, as the drawing in this class does not read it.
    m_opaque = opaque;
}

void View::AddSubview(const std::shared_ptr<View>& view)
{
    InsertSubview(view, m_subviews.size());
}

void View::InsertSubview(const std::shared_ptr<View>& view, size_t index)
{
    if (!view || view.get() == this)
        return;
    std::shared_ptr<View> keep = view; // the old superview may hold the last reference
    if (keep->m_superview)
        keep->m_superview->Detach(*keep);
    // Clamped after the detach, which may have shortened this same list: moving the first of three
    // views to index 3 gives 2, the new end.
    index = std::min(index, m_subviews.size());
    m_subviews.insert(m_subviews.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->m_superview = this;
    Changed();
}

void View::RemoveFromSuperview()
{
    if (m_superview)
        m_superview->Detach(*this);
}

void View::Detach(View& child)
{
    auto found = std::find_if(m_subviews.begin(), m_subviews.end(),
                              [&child](const std::shared_ptr<View>& view) { return view.get() == &child; });
    if (found == m_subviews.end())
        return;
    std::shared_ptr<View> keep = *found; // freed after the bookkeeping, not inside erase
    m_subviews.erase(found);
    child.m_superview = nullptr;
    Changed();
}

void View::BringSubviewToFront(const std::shared_ptr<View>& view)
{
    auto found = std::find(m_subviews.begin(), m_subviews.end(), view);
    if (found == m_subviews.end() || found + 1 == m_subviews.end())
        return;
    // Moves the view to the end and keeps the others in order: A B C with A brought forward
    // becomes B C A.
    std::rotate(found, found + 1, m_subviews.end());
    Changed();
}

std::shared_ptr<View> View::ViewWithTag(int tag)
{
    // shared_from_this needs the view to be owned by a shared_ptr, here and in HitTest.
    if (m_tag == tag)
        return shared_from_this();
    for (const std::shared_ptr<View>& child : m_subviews)
        if (std::shared_ptr<View> found = child->ViewWithTag(tag))
            return found;
    return nullptr;
}

void View::LayoutIfNeeded()
{
    if (m_laidOut)
        return;
    // Set before the call, so a LayoutSubviews that leads back here does not recurse.
    m_laidOut = true;
    LayoutSubviews();
}

namespace {

// The view must have a superview; the touch methods check that first. Subtracting the parent's
// bounds origin undoes its scrolling: y 5 in a view at y 120, inside a parent scrolled to 100,
// becomes 25.
Point ToSuperview(const View& view, const Point& point)
{
    const Rect parentBounds = view.Superview()->Bounds();
    return {point.x + view.Frame().x - parentBounds.x, point.y + view.Frame().y - parentBounds.y};
}

} // namespace

void View::TouchesBegan(const Point& point)
{
    if (m_superview)
        m_superview->TouchesBegan(ToSuperview(*this, point));
}

void View::TouchesMoved(const Point& point)
{
    if (m_superview)
        m_superview->TouchesMoved(ToSuperview(*this, point));
}

void View::TouchesEnded(const Point& point)
{
    if (m_superview)
        m_superview->TouchesEnded(ToSuperview(*this, point));
}

void View::TouchesCancelled(const Point& point)
{
    if (m_superview)
        m_superview->TouchesCancelled(ToSuperview(*this, point));
}

bool View::ScrollWheel(const Point& delta)
{
    return m_superview && m_superview->ScrollWheel(delta);
}

bool View::PointInside(const Point& point) const
{
    // The right and bottom edges are excluded, so a point on the line between two adjacent views
    // belongs to only one of them.
    return point.x >= 0 && point.y >= 0 && point.x < m_frame.width && point.y < m_frame.height;
}

std::shared_ptr<View> View::HitTest(const Point& point)
{
    // A miss here ends the search for the whole branch, so a subview reaching outside this view's
    // frame is not hit there.
    if (m_hidden || m_alpha < kMinimumHitAlpha || !m_userInteraction || !PointInside(point))
        return nullptr;
    const Point origin = ContentOrigin();
    // The last subview lies on top, so the reverse walk lets the topmost one answer first.
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        const Rect& frame = (*it)->m_frame;
        if (std::shared_ptr<View> hit = (*it)->HitTest({point.x + origin.x - frame.x, point.y + origin.y - frame.y}))
            return hit;
    }
    return shared_from_this();
}

Rect View::FrameInWindow() const
{
    Rect frame = m_frame;
    // Each ancestor adds its position and takes off its scroll offset. The view's own content
    // origin is left out, since it moves the content and not the frame.
    for (const View* parent = m_superview; parent; parent = parent->m_superview) {
        const Point origin = parent->ContentOrigin();
        frame.x += parent->m_frame.x - origin.x;
        frame.y += parent->m_frame.y - origin.y;
    }
    return frame;
}

Point View::ConvertFromWindow(const Point& windowPoint) const
{
    const Rect frame = FrameInWindow();
    return {windowPoint.x - frame.x, windowPoint.y - frame.y};
}

DrawItem View::ItemAt(DrawItem::Kind kind, const Rect& frame, const DrawContext& context)
{
    DrawItem item;
    item.kind = kind;
    item.frame = frame;
    item.clipped = context.clipped;
    item.clip = context.clip;
    return item;
}

void View::AppendText(DrawList& list, const DrawContext& context, const std::string& text, const Font& font,
                      const Color& color, TextAlignment alignment, double maxHeight)
{
    if (!color.IsVisible())
        return;
    const Size size = TextMeasure::WrappedSize(text, font, context.frame.width, maxHeight);
    // Empty text leaves here as well, because it measures (0, 0).
    if (size.height <= 0)
        return;
    Rect box = context.frame;
    // Text 21 high in a frame 40 high leaves 9.5 above it, floored to 9 to keep the offset whole;
    // the box height is rounded up so that it does not cut the text.
    box.y += std::floor((context.frame.height - size.height) / 2);
    box.height = std::ceil(size.height);
    DrawItem item = ItemAt(DrawItem::Kind::Text, box, context);
    item.text = text;
    item.font = font;
    item.alignment = alignment;
    item.color = color;
    // The view's inherited alpha scales the colour's own: 0.5 under 0.5 gives 0.25.
    item.color.alpha *= context.alpha;
    list.push_back(item);
}

void View::AppendBackground(DrawList& list, const DrawContext& context) const
{
    if (!m_backgroundColor.IsVisible())
        return;
    DrawItem item = ItemAt(DrawItem::Kind::Fill, context.frame, context);
    item.color = m_backgroundColor;
    item.color.alpha *= context.alpha;
    list.push_back(item);
}

void View::AppendDrawing(DrawList& list, const DrawContext& context) const
{
    AppendBackground(list, context);
}

} // namespace ui
} // namespace port
