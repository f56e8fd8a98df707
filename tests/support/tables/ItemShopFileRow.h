#pragma once
// An entry of the item shop contents file "sicl.bin": thirteen int32 fields in file order
// (note the badge flag and first discount third and fourth, of which the game keeps only
// the low byte) and a 32-byte block that only counts in the sum.

#include "tests/support/tables/FixtureRecord.h"

#include <cstdint>
#include <string>

namespace testsupport {

struct ItemShopFileRow {
    static constexpr const char* kName = "sicl";
    static constexpr int kBytes = 84;
    static constexpr int kBlockOffset = 52;
    static constexpr int kBlockBytes = 32;

    int32_t shopSequenceNumber = 0;
    int32_t kind = 0;
    int32_t itemIndex = 0;
    int32_t badge = 0;
    int32_t firstDiscount = 0;
    int32_t armyBluePrice = 0;
    int32_t bluePrice = 0;
    int32_t reserved = 0;
    int32_t armyLeafPrice = 0;
    int32_t secondDiscount = 0;
    int32_t leafPrice = 0;
    int32_t rerollBluePrice = 0;
    int32_t rerollLeafPrice = 0;
    // Zero-padded to 32 bytes.
    std::string block = "block";

    void WriteTo(FixtureRecord* record) const
    {
        record->PutInt32(shopSequenceNumber);
        record->PutInt32(kind);
        record->PutInt32(itemIndex);
        record->PutInt32(badge);
        record->PutInt32(firstDiscount);
        record->PutInt32(armyBluePrice);
        record->PutInt32(bluePrice);
        record->PutInt32(reserved);
        record->PutInt32(armyLeafPrice);
        record->PutInt32(secondDiscount);
        record->PutInt32(leafPrice);
        record->PutInt32(rerollBluePrice);
        record->PutInt32(rerollLeafPrice);
        record->PutBytes(kBlockBytes, block);
    }
};

} // namespace testsupport
