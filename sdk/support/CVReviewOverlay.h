#pragma once
// What the store-review prompt and its two notices share: a full-screen view (width and
// height exchanged in landscape) with a dimmed layer and a centred dialog box on the
// stretched "ImageMainBackground", an icon, a title, buttons on stretched images, the
// orientation observer that lays the dialog out again, and the review block that reports
// the outcome. Images come from "CVCustomerSupportResources.bundle"; a missing one draws
// nothing. Main thread.

#include "port/ui/views/View.h"
#include "sdk/support/CVCustomerServiceManager.h"

#include <memory>
#include <optional>
#include <string>

namespace port {
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui
} // namespace port

class CVReviewOverlay : public port::ui::View {
  public:
    using ReviewBlock = CVCustomerServiceManager::Completion;
    using Text = std::optional<std::string>;

    static constexpr int kDarkRed = 57, kDarkGreen = 45, kDarkBlue = 45;
    static constexpr int kGrey = 102;

    ~CVReviewOverlay() override;

    const ReviewBlock& reviewBlock() const { return m_reviewBlock; }
    void setReviewBlock(ReviewBlock block) { m_reviewBlock = std::move(block); }

    // Null until the dialog is built.
    const std::shared_ptr<port::ui::View>& backgroundView() const { return m_backgroundView; }
    const std::shared_ptr<port::ui::View>& contentView() const { return m_contentView; }
    const std::shared_ptr<port::ui::ImageView>& contentImageView() const { return m_contentImageView; }
    const std::shared_ptr<port::ui::ImageView>& characterImageView() const { return m_characterImageView; }
    const std::shared_ptr<port::ui::Label>& title() const { return m_title; }

    // Lays the built dialog out for the status bar's orientation.
    void deviceOrientationDidChange();

    // Status-bar orientation 3 or 4.
    static bool isLandscape();
    static port::ui::Color darkText();
    static port::ui::Color greyText();

  protected:
    // The frame's width and height are exchanged in landscape; clear background.
    explicit CVReviewOverlay(const port::ui::Rect& frame);

    // Calls deviceOrientationDidChange on each turn of the device.
    void ObserveOrientation();
    void StopObservingOrientation();

    // The dimmed layer, the box with its image, and the icon.
    void makeInterfaceView(const std::string& iconName);
    // Lays the box and its contents out for the orientation.
    virtual void Layout(bool landscape) = 0;
    // The dimmed layer and the box centred for the box size.
    void PlaceBox(const port::ui::Size& boxSize);
    void PlaceIcon(double x, double y);

    // A button on the yellow or grey images, bold 14 title in the colour.
    std::shared_ptr<port::ui::Button> makeButton(const std::string& title, bool yellow, int tag,
                                                 const port::ui::Color& titleColor);
    // A label in the box: bold font of the size, the colour, wrapping when `lines` is 0.
    std::shared_ptr<port::ui::Label> makeLabel(const std::string& text, double size, const port::ui::Color& color,
                                               int lines);
    void setTitleLabel(std::shared_ptr<port::ui::Label> label) { m_title = std::move(label); }
    static void Place(port::ui::View& view, double x, double y, double width, double height);

    // The review block, when there is one, with the module's result.
    void Report(int response, const Text& message) const;
    virtual void buttonPressed(port::ui::Button& button) = 0;

  private:
    ReviewBlock m_reviewBlock;
    std::shared_ptr<port::ui::View> m_backgroundView;
    std::shared_ptr<port::ui::View> m_contentView;
    std::shared_ptr<port::ui::ImageView> m_contentImageView;
    std::shared_ptr<port::ui::ImageView> m_characterImageView;
    std::shared_ptr<port::ui::Label> m_title;
    int m_orientationObserver = 0;
};
