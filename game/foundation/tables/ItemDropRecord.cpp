/*
 * Splits a stage's drop record into world, stage and twelve level ranges. Read pulls the bytes
 * from a source, while Decode also serves callers already holding them.
 */
#include "game/foundation/tables/ItemDropRecord.h"

#include "game/foundation/tables/TableFieldSource.h"
#include "game/foundation/tables/TableFields.h"

void ItemDropRecord::Read(TableFieldSource& source)
{
    uint8_t data[kDataBytes] = {};
    source.ReadBytes(kDataBytes, data);
    source.SkipBytes(kReservedBytes);
    Decode(data);
}

void ItemDropRecord::Decode(const uint8_t* data)
{
    world = data[0];
    stage = data[1];
    const uint8_t* field = data + 2;
    for (auto& pair : pairs) {
        for (uint16_t& bound : pair) {
            bound = TableFields::LoadUInt16(field);
            field += 2;
        }
    }
}
