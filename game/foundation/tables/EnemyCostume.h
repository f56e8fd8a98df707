#pragma once
// The two costume symbols of an enemy character in one costume (key: character, costume).

#include <cstdint>

class TableFieldSource;

class EnemyCostume {
  public:
    // Takes the 42-byte file record.
    void Read(TableFieldSource& source);

    uint8_t character = 0;
    int32_t costume = 0;
    int32_t firstSymbol = 0;
    int32_t secondSymbol = 0;
};
