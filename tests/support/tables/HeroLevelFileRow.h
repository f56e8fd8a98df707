#pragma once
// A hero level threshold; `index` should equal the record's position.
// Fields in file order as raw file values (thousandths as integers), all 0 by default.

#include "tests/support/tables/FixtureRecord.h"

#include <cstdint>

namespace testsupport {

struct HeroLevelFileRow {
    static constexpr const char* kName = "herolvtable";
    static constexpr int kBytes = 37;

    uint8_t index = 0;
    int32_t experience = 0;

    void WriteTo(FixtureRecord* record) const
    {
        record->PutUInt8(index);
        record->PutInt32(experience);
        record->PutReserved(32);
    }
};

} // namespace testsupport
