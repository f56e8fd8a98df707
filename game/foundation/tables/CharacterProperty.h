#pragma once
// One character record (hero, army unit, enemy or pet) as held by GameDataTable. A unit's
// property block is a copy of it. The item references are filled at run time for the hero.

#include <cstdint>

class ItemData;
class TableFieldSource;

class CharacterProperty {
public:
    static constexpr int kItemKinds = 7;

    // Takes the 240-byte file record; the item references become null.
    void Read(TableFieldSource& source);

    int16_t value1 = 0;
    int16_t id = 0;
    int32_t attackKind = 0;
    uint8_t value4 = 0;
    int32_t value5 = 0;
    float value6 = 0;
    float value7 = 0;
    int32_t value8 = 0;
    int32_t hitPoints = 0;
    int16_t hitPointsPerLevel = 0;
    float value11 = 0;
    int32_t attackMinimum = 0;
    int32_t attackMinimumPerLevel = 0;
    int32_t attackMaximum = 0;
    int32_t attackMaximumPerLevel = 0;
    int32_t secondAttackMinimum = 0;
    int32_t secondAttackMinimumPerLevel = 0;
    int32_t secondAttackMaximum = 0;
    int32_t secondAttackMaximumPerLevel = 0;
    int16_t attackRange = 0;
    float attackInterval = 0;
    float levelSurchargeRate = 0;
    int16_t areaRadius = 0;
    int16_t value24 = 0;
    int16_t defense = 0;
    int16_t value26 = 0;
    int16_t value27 = 0;
    int16_t value28 = 0;
    int16_t blueDropChance = 0;
    int16_t itemDropChance = 0;
    int16_t criticalChance = 0;
    float heroDamageFactor = 0;
    float value33 = 0;
    float value34 = 0;
    int16_t value35 = 0;
    int32_t levelUpPrice = 0;
    int32_t coolTime = 0;
    uint8_t baseMaximumLevel = 0;
    char name[32] = {};
    int16_t value40 = 0;
    float value41 = 0;
    int16_t value42 = 0;
    float value43 = 0;
    float value44 = 0;
    int16_t value45 = 0;
    float value46 = 0;
    float petAttackBonus = 0;
    float petDefenceShare = 0;
    int16_t evolutionBonus1 = 0;
    int16_t evolutionBonus2 = 0;
    int16_t value51 = 0;
    uint8_t maximumEvolutions = 0;
    uint8_t levelsPerEvolution = 0;
    float value54 = 0;
    int32_t evolutionPrice = 0;
    uint16_t jewelEvolutionPrice = 0;
    float jewelEvolutionDiscount = 0;
    float value58 = 0;

    // Worn items by kind 0-6 (not owned).
    ItemData* equippedItems[kItemKinds] = {};
};
