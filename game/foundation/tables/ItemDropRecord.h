#pragma once
// One stage's item-level ranges for drops: twelve (minimum, maximum) pairs, pair j for drop
// group j; a pair with a 0 in it is unused.

#include <cstdint>

class TableFieldSource;

class ItemDropRecord {
  public:
    static constexpr int kPairs = 12;
    // World, stage and the pairs; the reserved bytes follow.
    static constexpr int kDataBytes = 50;
    static constexpr int kReservedBytes = 32;

    // Takes the 82-byte file record.
    void Read(TableFieldSource& source);
    // Decodes the first kDataBytes of a record.
    void Decode(const uint8_t* data);
    bool PairUsed(int j) const { return pairs[j][0] != 0 && pairs[j][1] != 0; }

    uint8_t world = 0;
    uint8_t stage = 0;
    uint16_t pairs[kPairs][2] = {};
};
