#pragma once
// The dimmed backdrop of the popup view: a black radial shade, clear at the middle of the
// view and darkening linearly to 75 % at the distance of the view's shorter side, 75 %
// beyond. The shade is drawn in memory for the view's size when it is first drawn at it.

#include "port/ui/views/View.h"

#include <memory>

namespace port {
namespace ui {
class Image;
} // namespace ui
} // namespace port

class CVPopupBackgroundView : public port::ui::View {
  public:
    using View::View;

    static constexpr double kEdgeAlpha = 0.75;

    // The shade's opacity at a point of a view of the size, inside the view or not.
    static double shadeAlpha(const port::ui::Size& size, const port::ui::Point& point);

    void WillDraw() override;
    void AppendDrawing(port::ui::DrawList& list, const port::ui::DrawContext& context) const override;

  private:
    std::shared_ptr<const port::ui::Image> m_shade;
};
