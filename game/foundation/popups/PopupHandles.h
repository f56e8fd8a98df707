#pragma once
// The popup handles that screens keep for the popups they open: -1 while none is open.

#include "game/foundation/popups/PopupManager.h"

class PopupHandles {
  public:
    // Closes the popup of the handle, if any, and sets the handle to -1.
    static void CloseAndForget(PopupHandle* handle);
};
