#pragma once
// One pet offered in the special-offer shop, in the shop's list in file order.

#include <cstdint>
#include <string>

class SpriteDataManager;

struct SpecialOffer {
    // Marks a slot that is drawn but cannot be picked.
    static constexpr int32_t kEmptySlot = -1;

    // The offer's id on the game server.
    int32_t contentsId = 0;
    // The pet's level record.
    int16_t characterIndex = 0;
    uint8_t petType = 0;
    uint8_t petLevel = 0;
    uint8_t badge = 0;
    // Percent taken off both prices.
    uint8_t discount = 0;
    // 0 or less: not sold in that currency.
    int32_t bluePrice = 0;
    int32_t leafPrice = 0;
    std::string name;
    std::string description;
    // The pet's animated set while its type is the equipped pet's; the sprite cache owns it.
    SpriteDataManager* petSprite = nullptr;

    // What a purchase is charged: price - price x discount / 100 in single precision,
    // truncated (99 at 25 % costs 74); prices of 0 or less stay as they are.
    int32_t ChargedPrice(int32_t price) const;
    // What the row shows: price minus the truncated price x discount / 100 (99 at 25 % shows 75).
    int32_t ShownPrice(int32_t price) const;
};
