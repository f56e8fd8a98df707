/*
 * Fills index and experience from five bytes, then passes over 32 more.
 */
#include "game/foundation/HeroLevelRecord.h"

#include "game/foundation/TableFieldSource.h"

void HeroLevelRecord::Read(TableFieldSource& source)
{
    index = source.ReadUInt8();
    experience = source.ReadInt32();
    source.SkipBytes(32);
}
