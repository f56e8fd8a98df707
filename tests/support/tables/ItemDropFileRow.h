#pragma once
// A stage's item drop record: twelve (minimum, maximum) item-level pairs.
// Fields in file order as raw file values (thousandths as integers), all 0 by default.

#include "tests/support/tables/FixtureRecord.h"

#include <cstdint>

namespace testsupport {

struct ItemDropFileRow {
    static constexpr const char* kName = "itemdrop";
    static constexpr int kBytes = 82;

    uint8_t world = 0;
    uint8_t stage = 0;
    uint16_t pairs[12][2] = {};

    void WriteTo(FixtureRecord* record) const
    {
        record->PutUInt8(world);
        record->PutUInt8(stage);
        for (const auto& pair : pairs) {
            record->PutUInt16(pair[0]);
            record->PutUInt16(pair[1]);
        }
        record->PutReserved(32);
    }
};

} // namespace testsupport
