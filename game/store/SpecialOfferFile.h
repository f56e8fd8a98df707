#pragma once
// The offer table "/bin/spcl.bin" of the player data folder: a count N, N records of 364
// bytes and a 4-byte trailer that is read and not checked. Every integer is 4 bytes,
// little-endian and signed, narrowed to its field. The count is bounded by what the bytes
// hold, (size - 8) / 364 records, so a lying count or a cut file gives the records there.

#include "game/store/SpecialOffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class SpecialOfferFile {
  public:
    static constexpr size_t kRecordBytes = 364;
    // Listing rule 0: listed only while the player owns a pet of the offer's type.
    static constexpr int32_t kListedWhenOwned = 0;

    struct Entry {
        SpecialOffer offer;
        int32_t listingRule = 0;
    };

    // The records in file order (their texts are not kept); `declared` gets the count the file
    // gives (0 when it has none).
    static std::vector<Entry> Read(const uint8_t* data, size_t size, int32_t* declared);

  private:
    static Entry Decode(const uint8_t* record);
};
