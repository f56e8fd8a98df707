#pragma once
// The platform spinner: white large (37 points), white or grey (20 points); hidden while
// stopped. It takes no touches.

#include "port/ui/views/View.h"

namespace port {
namespace ui {

class ActivityIndicatorView : public View {
  public:
    enum class Style { WhiteLarge = 0, White = 1, Gray = 2 };

    explicit ActivityIndicatorView(Style style);

    Style GetStyle() const { return m_style; }
    void StartAnimating();
    void StopAnimating();
    bool IsAnimating() const { return m_animating; }

    void AppendDrawing(DrawList& list, const DrawContext& context) const override;

  private:
    Style m_style;
    bool m_animating = false;
};

} // namespace ui
} // namespace port
