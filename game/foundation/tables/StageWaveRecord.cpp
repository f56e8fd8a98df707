/*
 * Fills one wave record from a table source in file order: thirteen 4-byte values and 32 skipped
 * bytes make 84. The reset at the start also clears the fire count and last fire time, so a record
 * read again starts unfired.
 */
#include "game/foundation/tables/StageWaveRecord.h"

#include "game/foundation/tables/TableFieldSource.h"
#include "game/foundation/tables/TableFields.h"

void StageWaveRecord::Read(TableFieldSource& source)
{
    *this = StageWaveRecord();
    value1 = static_cast<int16_t>(source.ReadInt32());
    world = static_cast<uint8_t>(source.ReadInt32());
    stage = static_cast<uint8_t>(source.ReadInt32());
    value4 = static_cast<uint8_t>(source.ReadInt32());
    enemyCharacter = static_cast<int16_t>(source.ReadInt32());
    costume = source.ReadInt32();
    strengthCode = source.ReadInt32();
    dropBonusCode = source.ReadInt32();
    triggerKind = static_cast<uint8_t>(source.ReadInt32());
    repeatLimit = static_cast<int16_t>(source.ReadInt32());
    // Start time and interval go through the thousandths helper because they are kept as
    // fractional seconds.
    startTime = TableFields::ReadInt32Thousandths(source);
    healthPercent = static_cast<uint8_t>(source.ReadInt32());
    interval = TableFields::ReadInt32Thousandths(source);
    source.SkipBytes(32);
}
