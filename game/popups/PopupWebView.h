#pragma once
// A popup (type 3) that shows a web page over the game in a platform web view.

#include "game/foundation/popups/PopupBase.h"

#include <memory>

class VtWebView;

class PopupWebView : public PopupBase {
  public:
    static constexpr int kType = 3;

    PopupWebView();
    ~PopupWebView() override;

    // Creates the web view over the popup's frame, loads the address and shows it.
    void OpenUrl(const char* address);
    void OnClose() override;

    VtWebView* GetWebView() const { return m_webView.get(); }

  private:
    std::unique_ptr<VtWebView> m_webView;
};
