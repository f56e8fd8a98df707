#pragma once
// The hero revival offer while it is shown: a 31-second countdown on the wall clock, the
// price in leaf, the message, and the layout of the frame, countdown, message, price line
// and the two buttons, computed once from the screen and the offer's graphics.

#include "engine/platform/system/VtRect.h"

#include <string>

struct RevivalOverlay {
    static constexpr int kSeconds = 31;

    // `frame`: the size of the offer's frame graphic; `cancelWidth`: the cancel button's width.
    RevivalOverlay(int price, const std::string& message, const VtRect& screen, const VtRect& frame, double cancelWidth,
                   double now);

    // Restarts the countdown from `now`.
    void Restart(double now);
    // Keeps the seconds left: the deadline moves to `now` + remaining.
    void Hold(double now);

    bool accepted = false;
    bool pressed = false;
    // Wall-clock seconds.
    double pressEnd = 0.0;
    int remaining = kSeconds;
    double deadline = 0.0;
    int price = 0;
    std::string message;

    VtPoint framePosition;
    VtPoint countdownPosition;
    VtRect messageBox;
    double priceLineY = 0.0;
    VtRect acceptButton;
    VtRect cancelButton;
};
