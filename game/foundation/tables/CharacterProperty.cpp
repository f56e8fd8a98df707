/*
 * Decodes one character record from a field source into a property object. The fields carry no
 * tags, so the order of the reads is the file layout, and moving, adding or dropping one shifts
 * the fields after it. Small local helpers narrow or scale the raw numbers, and the remaining
 * fields are taken as they stand.
 */
#include "game/foundation/tables/CharacterProperty.h"

#include "game/foundation/tables/TableFieldSource.h"
#include "game/foundation/tables/TableFields.h"

namespace {

float ReadThousandths(TableFieldSource& source)
{
    return TableFields::ReadInt32Thousandths(source);
}
float ReadShortThousandths(TableFieldSource& source)
{
    return TableFields::ReadUInt16Thousandths(source);
}
// Consumes four bytes but keeps the low 16 bits: a stored -1 stays -1, while 70000 would become
// 4464. Reading two bytes instead would misalign the rest of the record.
int16_t ReadShort(TableFieldSource& source)
{
    return static_cast<int16_t>(source.ReadInt32());
}

} // namespace

// Starts from a default object, so what the file does not carry, such as criticalDamage and the
// equipment pointers, is back at zero or null even when the object is reused.
void CharacterProperty::Read(TableFieldSource& source)
{
    *this = CharacterProperty();
    value1 = ReadShort(source);
    id = ReadShort(source);
    attackType = source.ReadInt32();
    canRoll = static_cast<uint8_t>(source.ReadInt32());
    hitsFlying = source.ReadInt32();
    value6 = ReadThousandths(source);
    value7 = ReadThousandths(source);
    bodySize = source.ReadInt32();
    hp = source.ReadInt32();
    hpGrowth = ReadShort(source);
    moveSpeed = ReadThousandths(source);
    nearAttackMin = source.ReadInt32();
    nearAttackMinGrowth = source.ReadInt32();
    nearAttackMax = source.ReadInt32();
    nearAttackMaxGrowth = source.ReadInt32();
    longAttackMin = source.ReadInt32();
    longAttackMinGrowth = source.ReadInt32();
    longAttackMax = source.ReadInt32();
    longAttackMaxGrowth = source.ReadInt32();
    attackRange = ReadShort(source);
    attackInterval = ReadThousandths(source);
    levelSurchargeRate = ReadThousandths(source);
    attackReach = ReadShort(source);
    singleTarget = ReadShort(source);
    defence = ReadShort(source);
    defence2 = ReadShort(source);
    hpRegen = ReadShort(source);
    hpRegenInterval = ReadShort(source);
    blueDropChance = ReadShort(source);
    itemDropChance = ReadShort(source);
    criticalChance = ReadShort(source);
    objectDamageBonus = ReadThousandths(source);
    specialFactor = ReadThousandths(source);
    petRegen = ReadThousandths(source);
    petRegenInterval = ReadShort(source);
    levelUpPrice = source.ReadInt32();
    coolTime = source.ReadInt32();
    baseMaximumLevel = static_cast<uint8_t>(source.ReadInt32());
    TableFields::ReadText(source, 32, name, sizeof name);
    // Fields after the name are packed to their own width instead of four bytes each. The cast
    // turns a stored 65535 into -1, the mark for the default sound.
    attackSound = static_cast<int16_t>(source.ReadUInt16());
    petPower = ReadShortThousandths(source);
    magnetRange = static_cast<int16_t>(source.ReadUInt16());
    killHeal = ReadShortThousandths(source);
    attackSpeedSupport = ReadShortThousandths(source);
    moveSound = static_cast<int16_t>(source.ReadUInt16());
    petReflect = ReadShortThousandths(source);
    petAttackBonus = ReadShortThousandths(source);
    petDefenceBonus = ReadShortThousandths(source);
    awakenHpBonus = source.ReadInt16();
    awakenAttackBonus = source.ReadInt16();
    petAbilities = source.ReadInt16();
    maximumEvolutions = source.ReadUInt8();
    levelsPerEvolution = source.ReadUInt8();
    value54 = ReadShortThousandths(source);
    evolutionPrice = source.ReadInt32();
    jewelEvolutionPrice = source.ReadUInt16();
    jewelEvolutionDiscount = ReadShortThousandths(source);
    value58 = ReadShortThousandths(source);
    // The fields above take 222 bytes, so these 18 complete the 240-byte record and leave the
    // source at the next one.
    source.SkipBytes(18);
}
