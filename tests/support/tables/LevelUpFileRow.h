#pragma once
// A hero upgrade row.
// Fields in file order as raw file values (thousandths as integers), all 0 by default.

#include "tests/support/tables/FixtureRecord.h"

#include <cstdint>
#include <string>

namespace testsupport {

struct LevelUpFileRow {
    static constexpr const char* kName = "baselevelup";
    static constexpr int kBytes = 156;

    int32_t key = 0;
    int32_t maximumLevel = 0;
    int32_t priceCurrency = 0;
    int32_t basePrice = 0;
    int32_t effectPerLevel = 0;
    int32_t pricePerLevel = 0;
    int32_t value7 = 0;
    std::string name;
    std::string text;

    void WriteTo(FixtureRecord* record) const
    {
        record->PutInt32(key);
        record->PutInt32(maximumLevel);
        record->PutInt32(priceCurrency);
        record->PutInt32(basePrice);
        record->PutInt32(effectPerLevel);
        record->PutInt32(pricePerLevel);
        record->PutInt32(value7);
        record->PutText(32, name);
        record->PutText(64, text);
        record->PutReserved(32);
    }
};

} // namespace testsupport
