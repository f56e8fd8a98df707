/*
 * Reads one item property record from a field source, in file order. Numbers are stored as 32-bit
 * integers even where the member is narrower, so twenty of them take 80 bytes, and the 32-byte
 * name and 32 skipped bytes complete the 144.
 */
#include "game/foundation/tables/ItemProperty.h"

#include "game/foundation/tables/TableFieldSource.h"
#include "game/foundation/tables/TableFields.h"

namespace {

// Consumes four bytes but keeps the low 16 bits: 65535 in the file becomes -1.
int16_t ReadShort(TableFieldSource& source)
{
    return static_cast<int16_t>(source.ReadInt32());
}

} // namespace

void ItemProperty::Read(TableFieldSource& source)
{
    kind = source.ReadInt32();
    index = ReadShort(source);
    costumeSymbol = ReadShort(source);
    value4 = ReadShort(source);
    itemLevel = ReadShort(source);
    baseStat = ReadShort(source);
    value7 = source.ReadInt32();
    baseValue = source.ReadInt32();
    firstOptionType = static_cast<uint8_t>(source.ReadInt32());
    secondOptionType = static_cast<uint8_t>(source.ReadInt32());
    optionRange1Minimum = ReadShort(source);
    optionRange1Maximum = ReadShort(source);
    optionRange2Minimum = ReadShort(source);
    optionRange2Maximum = ReadShort(source);
    optionRange3Minimum = ReadShort(source);
    optionRange3Maximum = ReadShort(source);
    optionRange4Minimum = ReadShort(source);
    optionRange4Maximum = ReadShort(source);
    groupMask = source.ReadInt32();
    upgradeLimit = static_cast<uint8_t>(source.ReadInt32());
    TableFields::ReadText(source, 32, name, sizeof name);
    source.SkipBytes(32);
}
