/*
 * Reads one fixed-size block and decodes world, stage and the 16-bit bounds from it.
 */
#include "game/foundation/ItemDropRecord.h"

#include "game/foundation/TableFieldSource.h"
#include "game/foundation/TableFields.h"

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
    // Bounds follow the two single bytes: the first is at offset 2, the second at 4.
    const uint8_t* field = data + 2;
    for (auto& pair : pairs) {
        for (uint16_t& bound : pair) {
            bound = TableFields::LoadUInt16(field);
            field += 2;
        }
    }
}
