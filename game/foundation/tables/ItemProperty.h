#pragma once
// One item property record (key: kind, index), held by ItemPropertyManager.

#include <cstdint>

class TableFieldSource;

class ItemProperty {
  public:
    // Every stage and every hero.
    static constexpr int32_t kEveryGroup = 2147483647;

    // Takes the 144-byte file record.
    void Read(TableFieldSource& source);

    int32_t kind = 0;
    int16_t index = 0;
    int16_t costumeSymbol = 0;
    int16_t value4 = 0;
    int16_t itemLevel = 0;
    int16_t baseStat = 0;
    int32_t value7 = 0;
    int32_t baseValue = 0;
    // 1 or 2; 0 = chosen at random.
    uint8_t firstOptionType = 0;
    // 3 or 4; 0 = chosen at random.
    uint8_t secondOptionType = 0;
    int16_t optionRange1Minimum = 0;
    int16_t optionRange1Maximum = 0;
    int16_t optionRange2Minimum = 0;
    int16_t optionRange2Maximum = 0;
    int16_t optionRange3Minimum = 0;
    int16_t optionRange3Maximum = 0;
    int16_t optionRange4Minimum = 0;
    int16_t optionRange4Maximum = 0;
    // Bit j: drop group j of a stage (kind 5); bit h: hero type h may wear it.
    int32_t groupMask = 0;
    uint8_t upgradeLimit = 0;
    char name[32] = {};
};
