/*
 * Fills a record by resetting it, link included, then reading 15 bytes and skipping 32 of the 47.
 */
#include "game/foundation/player/WorldBuyRecord.h"

#include "game/foundation/tables/TableFieldSource.h"

void WorldBuyRecord::Read(TableFieldSource& source)
{
    *this = WorldBuyRecord();
    value1 = source.ReadUInt8();
    value2 = source.ReadInt32();
    value3 = source.ReadInt32();
    value4 = source.ReadUInt16();
    value5 = source.ReadInt32();
    source.SkipBytes(32);
}
