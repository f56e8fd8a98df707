#pragma once
// One touch of a touch event, in the view's points (origin top-left).

namespace port {

struct TouchPoint {
    int phase = 0;  // 0 began, 1 moved, 3 ended, 4 cancelled
    double x = 0.0; // current location
    double y = 0.0;
    double previousX = 0.0; // location at the previous event of this touch
    double previousY = 0.0;
};

} // namespace port
