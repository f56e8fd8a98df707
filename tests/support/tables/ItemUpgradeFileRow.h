#pragma once
// A row of the item upgrade table "iur.bin": five int32 fields (of the leaf base the game
// keeps only the low byte, signed) and 32 reserved bytes that only count in the sum.

#include "tests/support/tables/FixtureRecord.h"

#include <cstdint>

namespace testsupport {

struct ItemUpgradeFileRow {
    static constexpr const char* kName = "iur";
    static constexpr int kBytes = 52;
    static constexpr int kReservedBytes = 32;

    int32_t targetLevel = 0;
    int32_t successRate = 0;
    int32_t blueBase = 0;
    int32_t leafBase = 0;
    int32_t bonusBase = 0;

    void WriteTo(FixtureRecord* record) const
    {
        record->PutInt32(targetLevel);
        record->PutInt32(successRate);
        record->PutInt32(blueBase);
        record->PutInt32(leafBase);
        record->PutInt32(bonusBase);
        record->PutBytes(kReservedBytes, "reserved upgrade row bytes");
    }
};

} // namespace testsupport
