/*
 * Holds one character record as plain fields and writes it to a FixtureRecord. WriteTo alone fixes
 * the file layout: the order and width of its Put calls decide each offset, and the struct's own
 * memory layout, with any padding, plays no part. A new field therefore needs a member, a Put call
 * of the matching width at the right place, and an adjustment that keeps the total at kBytes.
 */
#pragma once
// A character record.
// Fields in file order as raw file values (thousandths as integers), all 0 by default.

#include "tests/support/tables/FixtureRecord.h"

#include <cstdint>
#include <string>

namespace testsupport {

struct CharacterFileRow {
    static constexpr const char* kName = "characterproperties";
    // The sum of the widths in WriteTo: 38 four-byte integers (152), the name (32), nine unsigned
    // and three signed 16-bit fields (24), two single bytes (2), value54 (2), evolutionPrice (4),
    // three more 16-bit fields (6) and the reserved tail (18) make 240.
    static constexpr int kBytes = 240;

    int32_t value1 = 0;
    int32_t id = 0;
    int32_t attackType = 0;
    int32_t canRoll = 0;
    int32_t hitsFlying = 0;
    int32_t value6 = 0;
    int32_t value7 = 0;
    int32_t bodySize = 0;
    int32_t hp = 0;
    int32_t hpGrowth = 0;
    int32_t moveSpeed = 0;
    int32_t nearAttackMin = 0;
    int32_t nearAttackMinGrowth = 0;
    int32_t nearAttackMax = 0;
    int32_t nearAttackMaxGrowth = 0;
    int32_t longAttackMin = 0;
    int32_t longAttackMinGrowth = 0;
    int32_t longAttackMax = 0;
    int32_t longAttackMaxGrowth = 0;
    int32_t attackRange = 0;
    int32_t attackInterval = 0;
    int32_t levelSurchargeRate = 0;
    int32_t attackReach = 0;
    int32_t singleTarget = 0;
    int32_t defence = 0;
    int32_t defence2 = 0;
    int32_t hpRegen = 0;
    int32_t hpRegenInterval = 0;
    int32_t blueDropChance = 0;
    int32_t itemDropChance = 0;
    int32_t criticalChance = 0;
    int32_t objectDamageBonus = 0;
    int32_t specialFactor = 0;
    int32_t petRegen = 0;
    int32_t petRegenInterval = 0;
    int32_t levelUpPrice = 0;
    int32_t coolTime = 0;
    int32_t baseMaximumLevel = 0;
    std::string name;
    uint16_t attackSound = 0;
    uint16_t petPower = 0;
    uint16_t magnetRange = 0;
    uint16_t killHeal = 0;
    uint16_t attackSpeedSupport = 0;
    uint16_t moveSound = 0;
    uint16_t petReflect = 0;
    uint16_t petAttackBonus = 0;
    uint16_t petDefenceBonus = 0;
    // The three signed 16-bit fields can hold negative values, from -32768 to 32767; -5 is stored
    // as FB FF.
    int16_t awakenHpBonus = 0;
    int16_t awakenAttackBonus = 0;
    int16_t petAbilities = 0;
    uint8_t maximumEvolutions = 0;
    uint8_t levelsPerEvolution = 0;
    uint16_t value54 = 0;
    int32_t evolutionPrice = 0;
    uint16_t jewelEvolutionPrice = 0;
    uint16_t jewelEvolutionDiscount = 0;
    uint16_t value58 = 0;

    // Appends to the record and never clears it, so it needs an empty one to give a record of
    // kBytes.
    void WriteTo(FixtureRecord* record) const
    {
        record->PutInt32(value1);
        record->PutInt32(id);
        record->PutInt32(attackType);
        record->PutInt32(canRoll);
        record->PutInt32(hitsFlying);
        record->PutInt32(value6);
        record->PutInt32(value7);
        record->PutInt32(bodySize);
        record->PutInt32(hp);
        record->PutInt32(hpGrowth);
        record->PutInt32(moveSpeed);
        record->PutInt32(nearAttackMin);
        record->PutInt32(nearAttackMinGrowth);
        record->PutInt32(nearAttackMax);
        record->PutInt32(nearAttackMaxGrowth);
        record->PutInt32(longAttackMin);
        record->PutInt32(longAttackMinGrowth);
        record->PutInt32(longAttackMax);
        record->PutInt32(longAttackMaxGrowth);
        record->PutInt32(attackRange);
        record->PutInt32(attackInterval);
        record->PutInt32(levelSurchargeRate);
        record->PutInt32(attackReach);
        record->PutInt32(singleTarget);
        record->PutInt32(defence);
        record->PutInt32(defence2);
        record->PutInt32(hpRegen);
        record->PutInt32(hpRegenInterval);
        record->PutInt32(blueDropChance);
        record->PutInt32(itemDropChance);
        record->PutInt32(criticalChance);
        record->PutInt32(objectDamageBonus);
        record->PutInt32(specialFactor);
        record->PutInt32(petRegen);
        record->PutInt32(petRegenInterval);
        record->PutInt32(levelUpPrice);
        record->PutInt32(coolTime);
        record->PutInt32(baseMaximumLevel);
        // The name starts at offset 152. It is cut to 32 bytes or padded with zeros, so a name of
        // 32 bytes or more is stored with no zero at its end.
        record->PutText(32, name);
        record->PutUInt16(attackSound);
        record->PutUInt16(petPower);
        record->PutUInt16(magnetRange);
        record->PutUInt16(killHeal);
        record->PutUInt16(attackSpeedSupport);
        record->PutUInt16(moveSound);
        record->PutUInt16(petReflect);
        record->PutUInt16(petAttackBonus);
        record->PutUInt16(petDefenceBonus);
        record->PutInt16(awakenHpBonus);
        record->PutInt16(awakenAttackBonus);
        record->PutInt16(petAbilities);
        // These two bytes sit at offsets 208 and 209; leaving one out would move the rest of the
        // record by a byte.
        record->PutUInt8(maximumEvolutions);
        record->PutUInt8(levelsPerEvolution);
        record->PutUInt16(value54);
        // A four-byte field among two-byte ones, at offset 212; written with PutUInt16 it would
        // lose its upper half and pull later fields forward.
        record->PutInt32(evolutionPrice);
        record->PutUInt16(jewelEvolutionPrice);
        record->PutUInt16(jewelEvolutionDiscount);
        record->PutUInt16(value58);
        // Fills offsets 222 to 239 and flags them as reserved. A field placed in this space must
        // reduce the 18 by its own width.
        record->PutReserved(18);
    }
};

} // namespace testsupport
