/*
 * Lays the offer out around the middle of the screen from the size of its frame graphic, and moves
 * its deadline when the countdown restarts or is held.
 */
#include "game/battle/RevivalOverlay.h"

RevivalOverlay::RevivalOverlay(int offerPrice, const std::string& text, const VtRect& screen, const VtRect& frame,
                               double cancelWidth, double now)
    : price(offerPrice), message(text)
{
    const double cx = screen.width / 2;
    const double cy = screen.height / 2;
    const double fw = frame.width;
    const double fh = frame.height;
    framePosition = VtPoint::Make(cx, cy);
    countdownPosition = VtPoint::Make(cx, cy - fh / 2 + 70);
    messageBox = VtRect::Make(cx - fw / 2 + 30, cy - 55, fw - 60, 100);
    priceLineY = messageBox.y + messageBox.height + 40;
    acceptButton = VtRect::Make(cx - 80, cy + fh / 2 - 80, 160, 60);
    cancelButton = VtRect::Make(cx + fw / 2 - cancelWidth + 10, cy - fh / 2 - 15, 60, 60);
    Restart(now);
}

void RevivalOverlay::Restart(double now)
{
    remaining = kSeconds;
    deadline = now + kSeconds;
}

void RevivalOverlay::Hold(double now)
{
    // Works from whole seconds: with 20 remaining at 50.4 the deadline becomes 70.4.
    deadline = now + remaining;
}
