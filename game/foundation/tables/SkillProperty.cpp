/*
 * Fills one skill record from a table source in file order: fifteen 32-bit integers, 32 bytes of
 * name and 32 skipped bytes, 124 in all. The narrowing casts keep just the low bits of each
 * integer, so a value beyond its field's range wraps.
 */
#include "game/foundation/tables/SkillProperty.h"

#include "game/foundation/tables/TableFieldSource.h"
#include "game/foundation/tables/TableFields.h"

void SkillProperty::Read(TableFieldSource& source)
{
    *this = SkillProperty();
    id = source.ReadInt32();
    value2 = static_cast<uint8_t>(source.ReadInt32());
    value3 = source.ReadInt32();
    value4 = static_cast<uint8_t>(source.ReadInt32());
    range = static_cast<int16_t>(source.ReadInt32());
    value6 = static_cast<int16_t>(source.ReadInt32());
    value7 = static_cast<uint8_t>(source.ReadInt32());
    basePower = static_cast<int16_t>(source.ReadInt32());
    powerPerLevel = static_cast<int16_t>(source.ReadInt32());
    interval = source.ReadInt32();
    duration = source.ReadInt32();
    coolTime = source.ReadInt32();
    areaMode = static_cast<uint8_t>(source.ReadInt32());
    skillParameter = static_cast<int16_t>(source.ReadInt32());
    slowPerMille = static_cast<int16_t>(source.ReadInt32());
    TableFields::ReadText(source, 32, name, sizeof name);
    // These bytes are passed over unread, so the description keeps the empty text set by the reset
    // above.
    source.SkipBytes(32);
}
