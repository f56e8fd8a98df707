#pragma once
// An enemy costume record.
// Fields in file order as raw file values (thousandths as integers), all 0 by default.

#include "tests/support/tables/FixtureRecord.h"

#include <cstdint>

namespace testsupport {

struct CostumeFileRow {
    static constexpr const char* kName = "enermycostume";
    static constexpr int kBytes = 42;

    uint8_t character = 0;
    uint8_t costume = 0;
    int32_t firstSymbol = 0;
    int32_t secondSymbol = 0;

    void WriteTo(FixtureRecord* record) const
    {
        record->PutUInt8(character);
        record->PutUInt8(costume);
        record->PutInt32(firstSymbol);
        record->PutInt32(secondSymbol);
        record->PutReserved(32);
    }
};

} // namespace testsupport
