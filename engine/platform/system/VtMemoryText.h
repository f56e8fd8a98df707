#pragma once
// A text copied into a block from VtMemory_Alloc, terminated; null when no block was given.

#include "engine/platform/system/VtMemory.h"

#include <cstring>
#include <string>

inline char* VtMemory_CopyText(const std::string& text)
{
    char* copy = static_cast<char*>(VtMemory_Alloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}
