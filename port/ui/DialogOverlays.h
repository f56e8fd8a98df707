#pragma once
// Plain records of what the dialog layer shows over the game, in view points (top-left
// origin). They are copied out of the layer for drawing, hit tests and tests.

#include <string>
#include <vector>

namespace port {

struct OverlayRect {
    double x = 0, y = 0, width = 0, height = 0;

    static OverlayRect Make(double x, double y, double width, double height)
    {
        OverlayRect rect;
        rect.x = x;
        rect.y = y;
        rect.width = width;
        rect.height = height;
        return rect;
    }
    bool Contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

struct IndicatorOverlay {
    bool active = false;
    // 0 the spinner at `frame`, 1 the looping images, centred; others show nothing.
    int type = 0;
    OverlayRect frame;
};

struct AlertOverlay {
    int id = 0;
    bool hasTitle = false;
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
};

struct StoreSheetRequest {
    std::string itemId;
    std::string fallbackUrl;
};

struct UrlHandOff {
    std::string url;
    std::vector<std::string> argv;
};

} // namespace port
