/*
 * Fills one costume record from ten bytes, then passes 32 more to reach the next record.
 */
#include "game/foundation/tables/EnemyCostume.h"

#include "game/foundation/tables/TableFieldSource.h"

void EnemyCostume::Read(TableFieldSource& source)
{
    character = source.ReadUInt8();
    costume = source.ReadUInt8();
    firstSymbol = source.ReadInt32();
    secondSymbol = source.ReadInt32();
    source.SkipBytes(32);
}
