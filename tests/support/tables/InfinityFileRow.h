#pragma once
// An infinite-mode record: a type and twenty data fields.
// Fields in file order as raw file values (thousandths as integers), all 0 by default.

#include "tests/support/tables/FixtureRecord.h"

#include <cstdint>

namespace testsupport {

struct InfinityFileRow {
    static constexpr const char* kName = "infinity";
    static constexpr int kBytes = 74;

    uint16_t type = 0;
    uint16_t fields[20] = {};

    void WriteTo(FixtureRecord* record) const
    {
        record->PutUInt16(type);
        for (uint16_t value : fields)
            record->PutUInt16(value);
        record->PutReserved(32);
    }
};

} // namespace testsupport
