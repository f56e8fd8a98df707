#pragma once
// One pet offered in the pet purchase popup, as its opener fills it: the level record for
// the name and stats, the pet and its level, the shop's contents index, the prices (below 1:
// not priced in that currency) and the description.

#include <string>

struct PetShopItem {
    static constexpr size_t kMaxDescription = 511;

    int characterId = 0;
    int petType = 0;
    int level = 0;
    int contentsIndex = 0;
    int bluePrice = 0;
    int leafPrice = 0;
    std::string description;
};
