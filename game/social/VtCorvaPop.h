#pragma once
// The bridge for the publisher SDK's notice and popup views. Their events (codes 0-5)
// reach the registered listener, or, without one, the registered plain function.
// Main thread only.

#include "engine/platform/system/VtClassCallback.h"

class VtCorvaPop {
  public:
    using Callback = void (*)(int code, int a, int b);
    using Listener = VtClassCallback<int, void>;

    static VtCorvaPop* GetInstance();

    void Callback_Set(Callback callback) { m_callback = callback; }
    // Not owned; null removes it.
    void Listener_Set(Listener* listener) { m_listener = listener; }
    // A listener receives the code and `a`.
    void SystemCallback(int code, int a, int b);
    // Asks the publisher platform for its notice view at a location. There is no notice
    // service here: the view reports code 1 (closed) on a later main-loop turn.
    void PopupView_Create(int location, const char* userKey, bool willPopup, int clientId);

  private:
    VtCorvaPop() = default;

    Callback m_callback = nullptr;
    Listener* m_listener = nullptr;
};
