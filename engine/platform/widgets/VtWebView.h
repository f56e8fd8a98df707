#pragma once
// A web view over the game view, in logical units, that loads its URL for real. Shown and
// hidden by Active_Set (the view follows on the main thread); its listener gets event 0
// (page loaded) and 1 (load failed) with the VtWebViewData record, and 2 (close button
// pressed) with the web view itself. Events arrive on the main thread between frames; a
// view that was hidden or deleted meanwhile gets none.

#include "engine/platform/system/VtClassCallback.h"
#include "engine/platform/system/VtRect.h"

#include <string>

struct VtWebViewData;
class VtWebViewMainThread;

enum VtWebViewEvent : int {
    VtWebViewEvent_DidFinishLoad = 0,
    VtWebViewEvent_DidFailLoad = 1,
    VtWebViewEvent_ButtonAction = 2,
};

using VtWebViewListener = VtClassCallback<VtWebViewEvent, void>;

class VtWebView {
  public:
    VtWebView();
    // Hides an active view (on the main thread).
    ~VtWebView();
    VtWebView(const VtWebView&) = delete;
    VtWebView& operator=(const VtWebView&) = delete;

    void Rect_Set(double x, double y, double width, double height);
    // Null clears the URL (an empty URL).
    void URL_Set(const char* url);
    void BackgroundColor_Set(double red, double green, double blue, double alpha);
    // The close button: its frame in view points and its normal and pressed images.
    void Button_Set(double x, double y, double width, double height, const char* normalImage, const char* downImage);
    void Active_Set(bool active);
    bool IsActive() const { return m_active; }
    // Hands the URL to the system browser (absolute http or https URLs only).
    void OpenURL(const char* url);
    void Listener_Set(VtWebViewListener* listener) { m_pListener = listener; }

    // The platform half: delivers an event to the listener.
    void Event_Deliver(VtWebViewEvent event, void* data);
    VtWebViewData* Events() { return m_pEvents; }
    const std::string& URL_Get() const { return m_url; }

  private:
    VtWebViewData* m_pEvents;
    VtWebViewMainThread* m_pPlatform;
    std::string m_url;
    VtRect m_frame;
    double m_red = 1, m_green = 1, m_blue = 1, m_alpha = 1;
    bool m_active = false;
    VtWebViewListener* m_pListener = nullptr;
};
