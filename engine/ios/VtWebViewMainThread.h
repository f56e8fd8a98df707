#pragma once
// The platform half of VtWebView, over the dialog layer of port/ui. The layer's view
// exists only between Active_WebView and Unactive_WebView; its reports come back on the
// main thread as the delegate calls below, which fill the owner's events record and
// deliver its events.

#include "engine/platform/system/VtRect.h"

#include <string>

class VtWebView;

class VtWebViewMainThread {
public:
    VtWebViewMainThread() = default;
    ~VtWebViewMainThread();
    VtWebViewMainThread(const VtWebViewMainThread&) = delete;
    VtWebViewMainThread& operator=(const VtWebViewMainThread&) = delete;

    void BaseWebView_Set(VtWebView* webView) { m_pBaseWebView = webView; }
    // Logical units.
    void Rect_Set(const VtRect& rect) { m_rect = rect; }
    void URL_Set(const std::string& url) { m_sCurrentURL = url; }
    void BackgroundColor_Set(double red, double green, double blue, double alpha);
    // The close button's frame in view points (not scaled) and its two images.
    void ButtonSetWithRect(const VtRect& rect, const char* normalImage, const char* downImage);
    void Active_Set(bool active);
    void Active_WebView();
    void Unactive_WebView();
    void stopLoading() {}

    // Reports of the view.
    void webViewDidFinishLoad(const std::string& url, const std::string& outerHtml);
    void didFailLoadWithError();
    void ButtonAction();

private:
    // The frame in view points: each value times its scale, plus 0.5, rounded down.
    VtRect ViewFrame() const;

    int m_webViewId = 0;
    std::string m_sCurrentURL;
    std::string m_sNormalBtnImageName;
    std::string m_sDownBtnImageName;
    VtRect m_rect;
    VtRect m_buttonRect;
    double m_red = 1, m_green = 1, m_blue = 1;
    double m_dAlpha = 1.0;
    bool m_bActive = false;
    bool m_bButtonEnabled = false;
    VtWebView* m_pBaseWebView = nullptr;
};
