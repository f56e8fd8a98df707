#pragma once
// Reads the popup manager's open popups for tests: handle, type, param, text, flags, the
// buttons of window and item popups with their touch rectangles and the check box. Clicks a
// button the way a screen presses its own buttons (ButtonObject::ForceClick).

#include "engine/platform/system/VtRect.h"

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct PopupListing {
    struct Button {
        int id = 0;
        VtRect rect;
    };

    int handle = -1;
    int type = -1;
    int param = 0;
    std::string text;
    bool visible = false;
    bool finished = false;
    // In its opening bounce, which takes every touch.
    bool opening = false;
    // Window and item popups, ascending id.
    std::vector<Button> buttons;
    bool hasCheckBox = false;
    VtRect checkBox;
    bool checked = false;

    std::vector<int> ButtonIds() const;
    // The button's touch rectangle; empty when it has none.
    VtRect ButtonRect(int id) const;
};

class PopupInspector {
  public:
    // Oldest first.
    static std::vector<PopupListing> List();
    // The open popups of that type, oldest first.
    static std::vector<PopupListing> OfType(int type);
    static std::optional<PopupListing> Find(int handle);
    // The popup is open, the next touch reaches it and its opening bounce is over.
    static bool TakesTouches(int handle);
    // The popup's type and state, and which popup a touch reaches instead, for a failure message.
    static std::string State(int handle);
    // False when the handle is not an open window or item popup or the button is missing.
    static bool ClickButton(int handle, int id);
};

} // namespace testsupport
