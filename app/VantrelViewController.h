#pragma once
// The root view controller of the window: it creates and owns the game's view. Its own
// root view stands for the game surface and draws nothing; the SDK's screens are
// presented from it and views over the game are added to it. As the parent of the SDK's
// notice board and event popups it passes their results on to the notice bridge.

#include "engine/platform/system/VtRect.h"
#include "port/ui/views/ViewController.h"
#include "sdk/notices/CVModalViewDelegate.h"
#include "sdk/notices/CVPopupViewDelegate.h"

class VantrelView;

class VantrelViewController : public port::ui::ViewController, public CVPopupViewDelegate, public CVModalViewDelegate {
  public:
    explicit VantrelViewController(const VtRect& viewRect);
    // Destroys the view first (which finalises the top scene).
    ~VantrelViewController() override;
    VantrelViewController(const VantrelViewController&) = delete;
    VantrelViewController& operator=(const VantrelViewController&) = delete;

    VantrelView* View() const { return m_pVantrelView; }

    // The notice-popup event code that a publisher-SDK popup result code stands for
    // (0<->1, 2<->3, 4<->5); -1 for any other code, which is not passed on.
    static int CorvaPopEventCode(int code);
    // Hands the event code of an SDK result to VtCorvaPop; codes without one are dropped.
    void callbackCorvaPop(int code) override;

  private:
    VantrelView* m_pVantrelView;
};
