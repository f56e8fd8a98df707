#include "game/foundation/tables/CharacterProperty.h"

#include "game/foundation/tables/TableFieldSource.h"
#include "game/foundation/tables/TableFields.h"

namespace {

float ReadThousandths(TableFieldSource& source) { return TableFields::ReadInt32Thousandths(source); }
float ReadShortThousandths(TableFieldSource& source) { return TableFields::ReadUInt16Thousandths(source); }
int16_t ReadShort(TableFieldSource& source) { return static_cast<int16_t>(source.ReadInt32()); }

} // namespace

void CharacterProperty::Read(TableFieldSource& source)
{
    *this = CharacterProperty();
    value1 = ReadShort(source);
    id = ReadShort(source);
    attackKind = source.ReadInt32();
    value4 = static_cast<uint8_t>(source.ReadInt32());
    value5 = source.ReadInt32();
    value6 = ReadThousandths(source);
    value7 = ReadThousandths(source);
    value8 = source.ReadInt32();
    hitPoints = source.ReadInt32();
    hitPointsPerLevel = ReadShort(source);
    value11 = ReadThousandths(source);
    attackMinimum = source.ReadInt32();
    attackMinimumPerLevel = source.ReadInt32();
    attackMaximum = source.ReadInt32();
    attackMaximumPerLevel = source.ReadInt32();
    secondAttackMinimum = source.ReadInt32();
    secondAttackMinimumPerLevel = source.ReadInt32();
    secondAttackMaximum = source.ReadInt32();
    secondAttackMaximumPerLevel = source.ReadInt32();
    attackRange = ReadShort(source);
    attackInterval = ReadThousandths(source);
    levelSurchargeRate = ReadThousandths(source);
    areaRadius = ReadShort(source);
    value24 = ReadShort(source);
    defense = ReadShort(source);
    value26 = ReadShort(source);
    value27 = ReadShort(source);
    value28 = ReadShort(source);
    blueDropChance = ReadShort(source);
    itemDropChance = ReadShort(source);
    criticalChance = ReadShort(source);
    heroDamageFactor = ReadThousandths(source);
    value33 = ReadThousandths(source);
    value34 = ReadThousandths(source);
    value35 = ReadShort(source);
    levelUpPrice = source.ReadInt32();
    coolTime = source.ReadInt32();
    baseMaximumLevel = static_cast<uint8_t>(source.ReadInt32());
    TableFields::ReadText(source, 32, name, sizeof name);
    value40 = static_cast<int16_t>(source.ReadUInt16());
    value41 = ReadShortThousandths(source);
    value42 = static_cast<int16_t>(source.ReadUInt16());
    value43 = ReadShortThousandths(source);
    value44 = ReadShortThousandths(source);
    value45 = static_cast<int16_t>(source.ReadUInt16());
    value46 = ReadShortThousandths(source);
    petAttackBonus = ReadShortThousandths(source);
    petDefenceShare = ReadShortThousandths(source);
    evolutionBonus1 = source.ReadInt16();
    evolutionBonus2 = source.ReadInt16();
    value51 = source.ReadInt16();
    maximumEvolutions = source.ReadUInt8();
    levelsPerEvolution = source.ReadUInt8();
    value54 = ReadShortThousandths(source);
    evolutionPrice = source.ReadInt32();
    jewelEvolutionPrice = source.ReadUInt16();
    jewelEvolutionDiscount = ReadShortThousandths(source);
    value58 = ReadShortThousandths(source);
    source.SkipBytes(18);
}
