#pragma once
// One pet of the collection screen, read from one "data" row of the collection reply, with
// the button of its cell.

#include "game/foundation/ui/ButtonObject.h"

#include <cstdint>
#include <memory>

struct PetCollectionEntry {
    // The character record of a pet type at level one.
    static int LevelOneRecord(int petType) { return petType * 5 + 45; }

    // Owned states.
    static constexpr int kNotOwned = 0;
    static constexpr int kOwned = 1;
    static constexpr int kUsedUp = 2;
    // Currencies of the combine cost and the purchase price.
    static constexpr int kNoCurrency = 0;
    static constexpr int kBlue = 1;
    static constexpr int kLeaf = 2;

    int index = 0;
    int petType = 0;
    int collectionOrder = 0;
    bool isNew = false;
    bool isEvent = false;
    bool isDiscounted = false;
    // Per mille off the combine cost.
    int discountRate = 0;
    int ownedState = kNotOwned;
    int level = 1;
    bool combinable = false;
    int combineCurrency = kNoCurrency;
    int combineCost = 0;
    // Bit i: pet type i + 1 is a material.
    uint64_t materialMask = 0;
    int purchaseCurrency = kNoCurrency;
    int purchasePrice = 0;
    int shopIndex = 0;
    std::unique_ptr<ButtonObject> button;
};
