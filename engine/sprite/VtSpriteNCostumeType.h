#pragma once
// One type of a costume part: the symbols its slots put on costume layers (a slot may be empty).

#include <string>
#include <vector>

struct VtSpriteNSymbol;

struct VtSpriteNCostumeType {
    std::string name;
    std::vector<VtSpriteNSymbol*> slots;

    // Null for an empty slot or one outside the list.
    VtSpriteNSymbol* Slot(int index) const
    {
        return index >= 0 && index < static_cast<int>(slots.size()) ? slots[index] : nullptr;
    }
};
