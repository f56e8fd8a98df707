#pragma once
// A control a frame shows, and what it is for a failure message.

#include "engine/platform/system/VtRect.h"

#include <string>
#include <utility>

namespace testsupport {

struct ScreenControl {
    ScreenControl(std::string what_, const VtRect& rect_, std::string word_ = std::string())
        : what(std::move(what_)), rect(rect_), word(std::move(word_))
    {
    }

    std::string what;
    VtRect rect;
    // The word it must show; "" for any.
    std::string word;
};

} // namespace testsupport
