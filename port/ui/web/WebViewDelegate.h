#pragma once
// What a web view asks and tells its owner, on the main thread. Every navigation (a load,
// a reload, each redirect hop, a back step, a link) is offered to ShouldStartLoad first;
// an allowed one gets DidStartLoad, then exactly one of DidFinishLoad or DidFailLoad with
// a platform URL error code (port/net/UrlError.h; -999 when it was cancelled or a hop was
// refused). Outside these calls a request is offered at once, so set the delegate before
// the first load; loads, reloads, back steps, links and stops asked for inside any of
// them run on a later main-loop turn.

#include <string>

namespace port {
namespace ui {

class WebView;

// The platform's navigation types.
enum class WebNavigationType : int {
    LinkClicked = 0,
    FormSubmitted = 1,
    BackForward = 2,
    Reload = 3,
    FormResubmitted = 4,
    Other = 5,
};

class WebViewDelegate {
  public:
    virtual ~WebViewDelegate() = default;

    // `url` is the raw absolute address; false refuses the navigation.
    virtual bool ShouldStartLoad(WebView& webView, const std::string& url, WebNavigationType type) = 0;
    virtual void DidStartLoad(WebView& webView) = 0;
    virtual void DidFinishLoad(WebView& webView) = 0;
    virtual void DidFailLoad(WebView& webView, int errorCode) = 0;
};

} // namespace ui
} // namespace port
