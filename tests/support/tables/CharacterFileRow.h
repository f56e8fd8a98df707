#pragma once
// A character record.
// Fields in file order as raw file values (thousandths as integers), all 0 by default.

#include "tests/support/tables/FixtureRecord.h"

#include <cstdint>
#include <string>

namespace testsupport {

struct CharacterFileRow {
    static constexpr const char* kName = "characterproperties";
    static constexpr int kBytes = 240;

    int32_t value1 = 0;
    int32_t id = 0;
    int32_t attackKind = 0;
    int32_t value4 = 0;
    int32_t value5 = 0;
    int32_t value6 = 0;
    int32_t value7 = 0;
    int32_t value8 = 0;
    int32_t hitPoints = 0;
    int32_t hitPointsPerLevel = 0;
    int32_t value11 = 0;
    int32_t attackMinimum = 0;
    int32_t attackMinimumPerLevel = 0;
    int32_t attackMaximum = 0;
    int32_t attackMaximumPerLevel = 0;
    int32_t secondAttackMinimum = 0;
    int32_t secondAttackMinimumPerLevel = 0;
    int32_t secondAttackMaximum = 0;
    int32_t secondAttackMaximumPerLevel = 0;
    int32_t attackRange = 0;
    int32_t attackInterval = 0;
    int32_t levelSurchargeRate = 0;
    int32_t areaRadius = 0;
    int32_t value24 = 0;
    int32_t defense = 0;
    int32_t value26 = 0;
    int32_t value27 = 0;
    int32_t value28 = 0;
    int32_t blueDropChance = 0;
    int32_t itemDropChance = 0;
    int32_t criticalChance = 0;
    int32_t heroDamageFactor = 0;
    int32_t value33 = 0;
    int32_t value34 = 0;
    int32_t value35 = 0;
    int32_t levelUpPrice = 0;
    int32_t coolTime = 0;
    int32_t baseMaximumLevel = 0;
    std::string name;
    uint16_t value40 = 0;
    uint16_t value41 = 0;
    uint16_t value42 = 0;
    uint16_t value43 = 0;
    uint16_t value44 = 0;
    uint16_t value45 = 0;
    uint16_t value46 = 0;
    uint16_t petAttackBonus = 0;
    uint16_t petDefenceShare = 0;
    int16_t evolutionBonus1 = 0;
    int16_t evolutionBonus2 = 0;
    int16_t value51 = 0;
    uint8_t maximumEvolutions = 0;
    uint8_t levelsPerEvolution = 0;
    uint16_t value54 = 0;
    int32_t evolutionPrice = 0;
    uint16_t jewelEvolutionPrice = 0;
    uint16_t jewelEvolutionDiscount = 0;
    uint16_t value58 = 0;

    void WriteTo(FixtureRecord* record) const
    {
        record->PutInt32(value1);
        record->PutInt32(id);
        record->PutInt32(attackKind);
        record->PutInt32(value4);
        record->PutInt32(value5);
        record->PutInt32(value6);
        record->PutInt32(value7);
        record->PutInt32(value8);
        record->PutInt32(hitPoints);
        record->PutInt32(hitPointsPerLevel);
        record->PutInt32(value11);
        record->PutInt32(attackMinimum);
        record->PutInt32(attackMinimumPerLevel);
        record->PutInt32(attackMaximum);
        record->PutInt32(attackMaximumPerLevel);
        record->PutInt32(secondAttackMinimum);
        record->PutInt32(secondAttackMinimumPerLevel);
        record->PutInt32(secondAttackMaximum);
        record->PutInt32(secondAttackMaximumPerLevel);
        record->PutInt32(attackRange);
        record->PutInt32(attackInterval);
        record->PutInt32(levelSurchargeRate);
        record->PutInt32(areaRadius);
        record->PutInt32(value24);
        record->PutInt32(defense);
        record->PutInt32(value26);
        record->PutInt32(value27);
        record->PutInt32(value28);
        record->PutInt32(blueDropChance);
        record->PutInt32(itemDropChance);
        record->PutInt32(criticalChance);
        record->PutInt32(heroDamageFactor);
        record->PutInt32(value33);
        record->PutInt32(value34);
        record->PutInt32(value35);
        record->PutInt32(levelUpPrice);
        record->PutInt32(coolTime);
        record->PutInt32(baseMaximumLevel);
        record->PutText(32, name);
        record->PutUInt16(value40);
        record->PutUInt16(value41);
        record->PutUInt16(value42);
        record->PutUInt16(value43);
        record->PutUInt16(value44);
        record->PutUInt16(value45);
        record->PutUInt16(value46);
        record->PutUInt16(petAttackBonus);
        record->PutUInt16(petDefenceShare);
        record->PutInt16(evolutionBonus1);
        record->PutInt16(evolutionBonus2);
        record->PutInt16(value51);
        record->PutUInt8(maximumEvolutions);
        record->PutUInt8(levelsPerEvolution);
        record->PutUInt16(value54);
        record->PutInt32(evolutionPrice);
        record->PutUInt16(jewelEvolutionPrice);
        record->PutUInt16(jewelEvolutionDiscount);
        record->PutUInt16(value58);
        record->PutReserved(18);
    }
};

} // namespace testsupport
