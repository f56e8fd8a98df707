#pragma once
// A world-purchase record.
// Fields in file order as raw file values (thousandths as integers), all 0 by default.

#include "tests/support/tables/FixtureRecord.h"

#include <cstdint>

namespace testsupport {

struct WorldBuyFileRow {
    static constexpr const char* kName = "worldbuy";
    static constexpr int kBytes = 47;

    uint8_t value1 = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
    uint16_t value4 = 0;
    int32_t value5 = 0;

    void WriteTo(FixtureRecord* record) const
    {
        record->PutUInt8(value1);
        record->PutInt32(value2);
        record->PutInt32(value3);
        record->PutUInt16(value4);
        record->PutInt32(value5);
        record->PutReserved(32);
    }
};

} // namespace testsupport
