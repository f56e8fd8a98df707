#pragma once
// A popup (type 3) that shows a web page over the game in a platform web view, inside a
// frame the game draws, with the game's close button at the frame's lower right corner.
// The close button finishes the popup and the popup manager closes it; closing removes
// the page from the screen.

#include "engine/platform/widgets/VtWebView.h"
#include "game/foundation/popups/PopupBase.h"

#include <memory>

class ButtonObject;

class PopupWebView : public PopupBase, public VtClassCallback<VtWebViewEvent, void> {
  public:
    PopupWebView();
    ~PopupWebView() override;

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override;

    // An empty address does nothing; otherwise a new web view replaces the open one.
    void OpenUrl(const char* address);
    // The page's events change nothing here.
    void OnEvent(VtWebViewEvent event, int value, void* data) override;

    VtWebView* GetWebView() const { return m_webView.get(); }
    ButtonObject* GetCloseButton() const { return m_closeButton.get(); }

  private:
    void CloseWebView();

    VtPoint m_centre;
    std::unique_ptr<VtWebView> m_webView;
    VtPoint m_closeCentre;
    std::unique_ptr<ButtonObject> m_closeButton;
};
