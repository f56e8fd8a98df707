#pragma once
// One pet offer of the pet shop: the pet's table id, type, level and text.

#include <string>

struct PetShopContents {
    int tableId = 0;
    int petType = 0;
    int petLevel = 0;
    std::string text;
};
