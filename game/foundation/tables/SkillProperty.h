#pragma once
// One of the eleven skill records (slot = id 0-10).

#include <cstdint>

class TableFieldSource;

class SkillProperty {
  public:
    // Takes the 124-byte file record; the description is left empty for the text table.
    void Read(TableFieldSource& source);

    int32_t id = 0;
    uint8_t value2 = 0;
    int32_t value3 = 0;
    uint8_t value4 = 0;
    // Pixels.
    int16_t range = 0;
    int16_t value6 = 0;
    uint8_t value7 = 0;
    int16_t basePower = 0;
    int16_t powerPerLevel = 0;
    // Milliseconds.
    int32_t interval = 0;
    int32_t duration = 0;
    int32_t coolTime = 0;
    // 2: the area reaches both sides of the hero, else only in front.
    uint8_t areaMode = 0;
    int16_t skillParameter = 0;
    // The blizzard's slow, per mille.
    int16_t slowPerMille = 0;
    char name[32] = {};
    char description[80] = {};
    // Kept by the battle scene while it runs.
    float battleValue = 0;
};
