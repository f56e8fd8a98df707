#pragma once
// The account screens' loading overlay: a dimmed background (black at 50 %) and an
// eight-frame spinner ("CVSignResources.bundle/images/ImageActivityIndicator0.png" to
// "...7.png", one second a cycle), hidden until startAnimating. The style variant shows
// the platform spinner on a half-transparent black view instead. Main thread.

#include "port/ui/views/ActivityIndicatorView.h"
#include "port/ui/views/View.h"

#include <memory>

namespace port {
namespace ui {
class ImageView;
}
} // namespace port

class CVActivityIndicator : public port::ui::View {
  public:
    static constexpr int kFrameCount = 8;
    static constexpr double kCycleSeconds = 1.0;

    static std::shared_ptr<CVActivityIndicator> initWithSize(double width, double height);
    static std::shared_ptr<CVActivityIndicator> initWithStyle_size(port::ui::ActivityIndicatorView::Style style,
                                                                   double width, double height);

    void startAnimating();
    void stopAnimating();
    void setActivityIndicatorCenter(const port::ui::Point& center);
    void setActivityIndicatorFrame(const port::ui::Rect& frame);
    void setActivityBackgroundFrame(const port::ui::Rect& frame);

    // Null in the style variant.
    const std::shared_ptr<port::ui::ImageView>& activityImageView() const { return m_activityImageView; }
    const std::shared_ptr<port::ui::View>& activityBackground() const { return m_activityBackground; }

  private:
    // The spinner that shows: the image spinner, else the platform one.
    port::ui::View* Spinner() const;

    std::shared_ptr<port::ui::ActivityIndicatorView> m_activityIndicator;
    std::shared_ptr<port::ui::View> m_activityBackground;
    std::shared_ptr<port::ui::ImageView> m_activityImageView;
};
