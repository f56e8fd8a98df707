#pragma once
// A record of the pet shop's offer file "spcl.bin": 364 bytes, every integer four bytes,
// with two texts and a reserved block the game reads and drops.

#include "tests/support/tables/FixtureRecord.h"

#include <cstdint>
#include <string>

namespace testsupport {

struct SpecialOfferFileRow {
    static constexpr const char* kName = "spcl";
    static constexpr int kBytes = 364;

    int32_t contentsId = 0;
    // Zero-padded to 32 bytes.
    std::string title = "offer";
    int32_t characterIndex = 0;
    int32_t petType = 0;
    int32_t petLevel = 1;
    int32_t value = 0;
    int32_t badge = 0;
    int32_t discount = 0;
    // Zero-padded to 256 bytes.
    std::string text = "offer text";
    // 0: listed only while the player owns a pet of this type.
    int32_t listingRule = 1;
    int32_t secondValue = 0;
    int32_t bluePrice = 0;
    int32_t leafPrice = 0;

    void WriteTo(FixtureRecord* record) const
    {
        record->PutInt32(contentsId);
        record->PutText(32, title);
        record->PutInt32(characterIndex);
        record->PutInt32(petType);
        record->PutInt32(petLevel);
        record->PutInt32(value);
        record->PutInt32(badge);
        record->PutInt32(discount);
        record->PutText(256, text);
        record->PutInt32(listingRule);
        record->PutInt32(secondValue);
        record->PutInt32(bluePrice);
        record->PutInt32(leafPrice);
        record->PutReserved(32);
    }
};

} // namespace testsupport
