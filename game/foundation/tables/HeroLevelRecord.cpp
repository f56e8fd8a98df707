/*
 * Takes an index byte, a 32-bit experience value and 32 skipped bytes.
 */
#include "game/foundation/tables/HeroLevelRecord.h"

#include "game/foundation/tables/TableFieldSource.h"

void HeroLevelRecord::Read(TableFieldSource& source)
{
    index = source.ReadUInt8();
    experience = source.ReadInt32();
    source.SkipBytes(32);
}
