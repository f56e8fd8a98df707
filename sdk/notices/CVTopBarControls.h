#pragma once
// The top bar of the SDK's full-screen page overlays (the notice board, the achievement
// and coupon pages): bar image, close button, back button, title label and web view,
// created and added to the overlay in that order, and laid out from the main screen in
// the current orientation. The back button takes its place and pictures only when shown.
// Main thread.

#include <functional>
#include <memory>
#include <string>

namespace port {
namespace ui {
class Button;
class ImageView;
class Label;
class View;
class WebView;
} // namespace ui
} // namespace port

class CVTopBarControls {
  public:
    static constexpr double kBarHeight = 45;
    static constexpr double kStatusBarHeight = 20;

    CVTopBarControls() = default;
    CVTopBarControls(const CVTopBarControls&) = delete;
    CVTopBarControls& operator=(const CVTopBarControls&) = delete;
    // Stops observing turns and leaves the web view without its delegate.
    ~CVTopBarControls();

    // The overlay's step, run only while the overlay lives: the controls' actions and the
    // turn observer keep no reference to it.
    template <class Overlay>
    static std::function<void()> WhileAlive(const std::shared_ptr<Overlay>& overlay, void (Overlay::*step)())
    {
        std::weak_ptr<Overlay> weak = overlay;
        return [weak, step] {
            if (std::shared_ptr<Overlay> self = weak.lock())
                ((*self).*step)();
        };
    }
    // Calls back on each status-bar orientation change until StopObservingTurns.
    void ObserveTurns(std::function<void()> onTurn);
    void StopObservingTurns();

    // Creates the controls and adds them to the overlay, bottom to top.
    void Build(port::ui::View& overlay, std::function<void()> closeAction, std::function<void()> backAction);
    // Pictures from the folder (".../images/"); the title white, bold 17, centred, shrinking
    // to fit.
    void Style(const std::string& imageFolder, const std::string& title);
    // Bar, close button, title label across the width; the web view below the bar down to
    // the page height.
    void Place(double width, double pageHeight);
    // The back button at the bar's left end, on top, with the folder's pictures.
    void ShowBack(const std::string& imageFolder);
    void HideBack();
    bool IsBackShown() const;

    // The first layout's frame of the overlay over the screen in the current orientation:
    // below a shown status bar on a 7.0 or later system it starts under the bar and the page
    // reaches 20 points past its lower edge. Returns the page height.
    static double PlaceOverlay(port::ui::View& overlay);
    // After a turn: the whole screen in the new orientation, whatever the status bar.
    // Returns the page height.
    static double PlaceOverlayTurned(port::ui::View& overlay);

    const std::shared_ptr<port::ui::ImageView>& imageBar() const { return m_imageBar; }
    const std::shared_ptr<port::ui::Button>& close() const { return m_close; }
    const std::shared_ptr<port::ui::Button>& back() const { return m_back; }
    const std::shared_ptr<port::ui::Label>& title() const { return m_title; }
    const std::shared_ptr<port::ui::WebView>& webView() const { return m_webView; }

  private:
    // The overlay that holds this object and the controls.
    port::ui::View* m_overlay = nullptr;
    int m_turnObserver = 0;
    std::shared_ptr<port::ui::ImageView> m_imageBar;
    std::shared_ptr<port::ui::Button> m_close;
    std::shared_ptr<port::ui::Button> m_back;
    std::shared_ptr<port::ui::Label> m_title;
    std::shared_ptr<port::ui::WebView> m_webView;
};
