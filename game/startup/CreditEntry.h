#pragma once
// One line of the credit roll: a heading, a line, an army unit or a kept entry that takes
// no room; its place on the roll before scrolling.

#include "engine/platform/system/VtRect.h"

#include <string>

struct CreditEntry {
    enum Type { kHeading = 0, kLine = 1, kArmy = 2, kHidden = 3 };
    static constexpr size_t kLongestText = 63;
    static constexpr size_t kLongestDescription = 127;

    int type = kHeading;
    int army = 0;
    std::string text;
    std::string description;
    // x: the first glyph's centre (the frame's left for army entries); y: the line's middle;
    // height: its extent.
    VtRect rect;
};
