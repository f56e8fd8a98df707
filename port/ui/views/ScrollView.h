#pragma once
// A view whose subviews lie on a content area of `ContentSize`, shown from
// `ContentOffset` on and cut to the view's frame. The offset is set by code and by the
// mouse wheel, which stops at the content's edges (bouncing is a flag kept for callers).

#include "port/ui/views/View.h"

namespace port {
namespace ui {

class ScrollView : public View {
  public:
    ScrollView() = default;
    explicit ScrollView(const Rect& frame);

    const Size& ContentSize() const { return m_contentSize; }
    void SetContentSize(const Size& size);
    const Point& ContentOffset() const { return m_contentOffset; }
    void SetContentOffset(const Point& offset);

    bool Bounces() const { return m_bounces; }
    void SetBounces(bool bounces) { m_bounces = bounces; }

    bool ScrollWheel(const Point& delta) override;
    bool ClipsToBounds() const override { return true; }

  protected:
    Point ContentOrigin() const override { return m_contentOffset; }

  private:
    Size m_contentSize;
    Point m_contentOffset;
    bool m_bounces = true;
};

} // namespace ui
} // namespace port
