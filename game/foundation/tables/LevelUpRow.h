#pragma once
// One hero upgrade row (key 0 base, 1 mana maximum, 2 mana speed, 3 cool time, 4 luck, 5 exp).
// GameDataTable keeps the rows as a singly linked list in insertion order.

#include <cstdint>

class TableFieldSource;

class LevelUpRow {
  public:
    // Takes the 156-byte file record; the link becomes null.
    void Read(TableFieldSource& source);

    uint8_t key = 0;
    uint8_t maximumLevel = 0;
    // 1 = leaf, anything else = blue.
    uint8_t priceCurrency = 0;
    int16_t basePrice = 0;
    int16_t effectPerLevel = 0;
    int16_t pricePerLevel = 0;
    int16_t value7 = 0;
    char name[32] = {};
    char text[64] = {};
    LevelUpRow* next = nullptr;
};
