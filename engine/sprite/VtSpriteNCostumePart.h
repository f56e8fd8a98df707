#pragma once
// A costume part: the types a costume layer can switch between.

#include "engine/sprite/VtSpriteNCostumeType.h"

#include <cstdint>
#include <string>
#include <vector>

struct VtSpriteNCostumePart {
    int16_t id = 0;
    std::string name;
    std::vector<VtSpriteNCostumeType> types;

    // Null for a type outside the list.
    const VtSpriteNCostumeType* Type(int index) const
    {
        return index >= 0 && index < static_cast<int>(types.size()) ? &types[index] : nullptr;
    }
};
