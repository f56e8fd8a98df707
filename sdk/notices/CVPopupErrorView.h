#pragma once
// The network-error page of the popup view and the notice board: a white panel with the
// icon "ImageIconNotShow" of "CVPopupResources.bundle" and, under it, the bundle's text
// "CVPopupNetworkError" in dark red, centred. The content is built when the view is
// first drawn, at the size it was created with; a rotation lays it out again.

#include "port/ui/views/View.h"

#include <memory>

namespace port {
namespace ui {
class ImageView;
class Label;
} // namespace ui
} // namespace port

class CVPopupErrorView : public port::ui::View {
  public:
    // Keeps the frame's origin and size; the view's own background is clear.
    explicit CVPopupErrorView(const port::ui::Rect& frame);

    // Takes the new frame and places the panel, icon and message for its size. Before the
    // first draw only the frame changes.
    void deviceOrientationDidChange(const port::ui::Rect& frame);

    double posX() const { return m_posX; }
    double posY() const { return m_posY; }
    const port::ui::Size& size() const { return m_size; }
    // Null until the first draw.
    const std::shared_ptr<port::ui::View>& errorView() const { return m_errorView; }
    const std::shared_ptr<port::ui::ImageView>& errorImageView() const { return m_errorImageView; }
    const std::shared_ptr<port::ui::Label>& errorLabel() const { return m_errorLabel; }

  protected:
    void LayoutSubviews() override;

  private:
    static constexpr const char* kBundleName = "CVPopupResources";

    // Icon and message for a panel of the size; the icon keeps its own size.
    void PlaceContent(const port::ui::Size& size);

    double m_posX;
    double m_posY;
    port::ui::Size m_size;
    std::shared_ptr<port::ui::View> m_errorView;
    std::shared_ptr<port::ui::ImageView> m_errorImageView;
    std::shared_ptr<port::ui::Label> m_errorLabel;
};
