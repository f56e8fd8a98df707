#pragma once
// The platform half of VtWebView: a web view of the view layer (port/ui/web), added to
// the game view at the owner's frame in view points, loading the current URL. It exists
// only between Active_WebView and Unactive_WebView. As its delegate this object allows
// every navigation and turns finished and failed loads into the owner's events; its close
// button is a button inside the web view. All view work runs on the main thread, posted
// there without waiting (from any thread); so is this object's end (Release), which keeps
// the work posted before it safe once the owner is gone.

#include "engine/platform/system/VtRect.h"
#include "port/ui/web/WebViewDelegate.h"

#include <atomic>
#include <memory>
#include <string>

class VtWebView;

namespace port {
namespace ui {
class Button;
class WebView;
} // namespace ui
} // namespace port

class VtWebViewMainThread : private port::ui::WebViewDelegate {
  public:
    VtWebViewMainThread() = default;
    VtWebViewMainThread(const VtWebViewMainThread&) = delete;
    VtWebViewMainThread& operator=(const VtWebViewMainThread&) = delete;

    // Forgets the owner at once, then hides the view and deletes this object on the main thread.
    void Release();

    void BaseWebView_Set(VtWebView* webView) { m_pBaseWebView = webView; }
    // Logical units.
    void Rect_Set(const VtRect& rect) { m_rect = rect; }
    void URL_Set(const std::string& url) { m_sCurrentURL = url; }
    void BackgroundColor_Set(double red, double green, double blue, double alpha);
    // The close button's frame in view points (not scaled) and its two images.
    void ButtonSetWithRect(const VtRect& rect, const char* normalImage, const char* downImage);
    // Posts Active_WebView or Unactive_WebView when the state changes.
    void Active_Set(bool active);
    // Main thread.
    void Active_WebView();
    void Unactive_WebView();
    void stopLoading();
    void ButtonAction();

  private:
    ~VtWebViewMainThread() override;

    bool ShouldStartLoad(port::ui::WebView& webView, const std::string& url, port::ui::WebNavigationType type) override;
    void DidStartLoad(port::ui::WebView& webView) override;
    void DidFinishLoad(port::ui::WebView& webView) override;
    void DidFailLoad(port::ui::WebView& webView, int errorCode) override;

    // The frame in view points: each value times its scale, plus 0.5, rounded down.
    VtRect ViewFrame() const;
    void AddCloseButton();

    std::shared_ptr<port::ui::WebView> m_pUIWebView;
    std::shared_ptr<port::ui::Button> m_pButton;
    std::string m_sCurrentURL;
    std::string m_sNormalBtnImageName;
    std::string m_sDownBtnImageName;
    VtRect m_rect;
    VtRect m_buttonRect;
    double m_red = 1, m_green = 1, m_blue = 1;
    double m_dAlpha = 1.0;
    bool m_bScalesPageToFit = false;
    std::atomic<bool> m_bActive{false};
    bool m_bButtonEnabled = false;
    std::atomic<VtWebView*> m_pBaseWebView{nullptr};
};
