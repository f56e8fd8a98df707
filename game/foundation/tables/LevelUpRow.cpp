/*
 * Fills one upgrade row from a table source, reading the fields strictly in file order: seven
 * 32-bit integers, 32 and 64 bytes of text and 32 skipped bytes make up the 156-byte record.
 */
#include "game/foundation/tables/LevelUpRow.h"

#include "game/foundation/tables/TableFieldSource.h"
#include "game/foundation/tables/TableFields.h"

void LevelUpRow::Read(TableFieldSource& source)
{
    *this = LevelUpRow();
    key = static_cast<uint8_t>(source.ReadInt32());
    maximumLevel = static_cast<uint8_t>(source.ReadInt32());
    priceCurrency = static_cast<uint8_t>(source.ReadInt32());
    basePrice = static_cast<int16_t>(source.ReadInt32());
    effectPerLevel = static_cast<int16_t>(source.ReadInt32());
    pricePerLevel = static_cast<int16_t>(source.ReadInt32());
    value7 = static_cast<int16_t>(source.ReadInt32());
    TableFields::ReadText(source, 32, name, sizeof name);
    TableFields::ReadText(source, 64, text, sizeof text);
    // Skipping the tail leaves the source at the start of the next record.
    source.SkipBytes(32);
}
