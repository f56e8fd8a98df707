#pragma once
// A text the SDK may or may not have been given.

#include <optional>
#include <string>

// Given and not empty.
inline bool IsFilled(const std::optional<std::string>& text)
{
    return text && !text->empty();
}

// Not given, or empty.
inline bool IsEmpty(const std::optional<std::string>& text)
{
    return !text || text->empty();
}
