#pragma once
// What the text-field layer keeps of one field, in view points: copied out for drawing,
// hit tests and tests.

#include "port/ui/DialogOverlays.h"

#include <string>

namespace port {

struct TextFieldOverlay {
    int id = 0;
    OverlayRect frame;
    // Platform values: keyboard 0 default, 1 ASCII capable, 2 numbers, 3 URL, 7 e-mail.
    int keyboardType = 0;
    int returnKeyType = 0;
    bool secure = false;
    int autocorrection = 0;
    int autocapitalization = 0;
    bool userInteraction = true;
    double red = 0, green = 0, blue = 0, alpha = 1;
    std::string fontName;
    double fontSize = 0;
    std::string text;
    // Shown over the game with the delegate.
    bool attached = false;
    // Has the keyboard.
    bool focused = false;

    // What the field shows: one "•" per character for secure fields and keyboard type 1.
    std::string DisplayedText() const;
};

} // namespace port
