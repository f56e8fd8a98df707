#pragma once
// The popup frame and buttons every result page opens its boxes with, and closing a box
// through the handle a page keeps (-1 when none is open).

struct ResultPopups {
    static constexpr int kFrame = 24;
    static constexpr int kOkButton = 11;
    static constexpr int kCloseButton = 104;

    // Closes the box the handle names, if any, and clears the handle.
    static void Close(int* handle);
};
