#pragma once
// The bridge for the publisher SDK's notice and popup views. The game asks for the popup
// view through it; the view's events (codes 0-5, as the root view controller translates
// them) reach the registered listener, or, without one, the registered plain function.
// Events arrive on the main thread; PopupView_Create may be called from the frame thread.

#include "engine/platform/system/VtClassCallback.h"

#include <memory>

class VtCorvaPopiOS;

class VtCorvaPop {
  public:
    using Callback = void (*)(int code, int a, int b);
    using Listener = VtClassCallback<int, void>;

    // Created on first use with its platform object.
    static VtCorvaPop* GetInstance();
    // Frees the bridge with its platform object; the next GetInstance makes a new one, which
    // reads the bundle's list again.
    static void DeleteInstance();

    void Callback_Set(Callback callback) { m_callback = callback; }
    // Not owned; null removes it.
    void Listener_Set(Listener* listener) { m_listener = listener; }
    // A listener receives the code and `a`.
    void SystemCallback(int code, int a, int b);
    // Asks the SDK for its popup view at a location type; a null text is none.
    void PopupView_Create(int locationType, const char* userKey, bool willPopup, const char* clientId);

  private:
    VtCorvaPop();

    Callback m_callback = nullptr;
    Listener* m_listener = nullptr;
    std::unique_ptr<VtCorvaPopiOS> m_platform;
};
