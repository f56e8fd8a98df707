#pragma once
// A skill-level floor row (its file sums reserved bytes as signed).
// Fields in file order as raw file values (thousandths as integers), all 0 by default.

#include "tests/support/tables/FixtureRecord.h"

#include <cstdint>

namespace testsupport {

struct SlotFloorFileRow {
    static constexpr const char* kName = "slt";
    static constexpr int kBytes = 54;

    uint8_t world = 0;
    uint8_t stageBit = 0;
    uint16_t minimumLevels[11] = {};

    void WriteTo(FixtureRecord* record) const
    {
        record->PutUInt8(world);
        record->PutUInt8(stageBit);
        for (uint16_t value : minimumLevels)
            record->PutUInt16(value);
        record->PutReserved(30);
    }
};

} // namespace testsupport
