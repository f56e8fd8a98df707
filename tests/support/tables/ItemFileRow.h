/*
 * Holds one item property record of a test table and lays it out as the fixed 144 bytes of a file
 * entry. A caller fills the public fields and WriteTo hands them to a FixtureRecord one after
 * another, so the order of the Put calls is the file layout.
 */
#pragma once
// An item property record.
// Fields in file order as raw file values (thousandths as integers), all 0 by default.

#include "tests/support/tables/FixtureRecord.h"

#include <cstdint>
#include <string>

namespace testsupport {

struct ItemFileRow {
    static constexpr const char* kName = "itemproperties";
    // Twenty int32 fields take 80 bytes, the name 32 and the reserved tail 32, which makes 144; a
    // field added to WriteTo has to be counted here as well.
    static constexpr int kBytes = 144;

    int32_t kind = 0;
    int32_t index = 0;
    int32_t costumeSymbol = 0;
    int32_t value4 = 0;
    int32_t itemLevel = 0;
    int32_t baseStat = 0;
    int32_t value7 = 0;
    int32_t baseValue = 0;
    int32_t firstOptionType = 0;
    int32_t secondOptionType = 0;
    int32_t optionRange1Minimum = 0;
    int32_t optionRange1Maximum = 0;
    int32_t optionRange2Minimum = 0;
    int32_t optionRange2Maximum = 0;
    int32_t optionRange3Minimum = 0;
    int32_t optionRange3Maximum = 0;
    int32_t optionRange4Minimum = 0;
    int32_t optionRange4Maximum = 0;
    int32_t groupMask = 0;
    int32_t upgradeLimit = 0;
    std::string name;

    // The order of the calls has to stay: swapping two int32 lines keeps the size at 144 and
    // merely puts the values into each other's place.
    void WriteTo(FixtureRecord* record) const
    {
        record->PutInt32(kind);
        record->PutInt32(index);
        record->PutInt32(costumeSymbol);
        record->PutInt32(value4);
        record->PutInt32(itemLevel);
        record->PutInt32(baseStat);
        record->PutInt32(value7);
        record->PutInt32(baseValue);
        record->PutInt32(firstOptionType);
        record->PutInt32(secondOptionType);
        record->PutInt32(optionRange1Minimum);
        record->PutInt32(optionRange1Maximum);
        record->PutInt32(optionRange2Minimum);
        record->PutInt32(optionRange2Maximum);
        record->PutInt32(optionRange3Minimum);
        record->PutInt32(optionRange3Maximum);
        record->PutInt32(optionRange4Minimum);
        record->PutInt32(optionRange4Maximum);
        record->PutInt32(groupMask);
        record->PutInt32(upgradeLimit);
        record->PutText(32, name);
        record->PutReserved(32);
    }
};

} // namespace testsupport
