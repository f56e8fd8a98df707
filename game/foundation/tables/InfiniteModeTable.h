#pragma once
// The infinite mode's block of values, wave entries and level rows, filled record by record
// from the infinity table.

#include "game/foundation/tables/InfiniteWaveEntry.h"

#include <cstdint>
#include <vector>

class TableFieldSource;

class InfiniteModeTable {
  public:
    static constexpr int kValueCount = 50;
    static constexpr int kMaxLevelRows = 10;
    static constexpr int kLevelRowWidth = 14;
    // Values of the friend support: the base count of a friend's units and the divisor of the
    // friend's level that adds to it.
    static constexpr int kSupportBaseCountValue = 37;
    static constexpr int kSupportDivisorValue = 38;

    // Back to the all-zero block.
    void Clear();
    // Reads one 74-byte record and applies it by type; wave entries (type 2) are appended
    // to `collectedWaves`, which become the block's entries through SetWaveEntries.
    void ReadRecord(TableFieldSource& source, std::vector<InfiniteWaveEntry>* collectedWaves);
    void SetWaveEntries(std::vector<InfiniteWaveEntry> entries) { waveEntries = std::move(entries); }
    int WaveEntryCount() const { return static_cast<int>(waveEntries.size()); }

    int32_t values[kValueCount] = {};
    std::vector<InfiniteWaveEntry> waveEntries;
    float firstFactor = 0;
    float secondFactor = 0;
    int32_t levelRowCount = 0;
    int16_t levelRows[kMaxLevelRows][kLevelRowWidth] = {};

  private:
    static constexpr int kDataFields = 20;

    void ApplyBaseValues(const uint16_t* fields);
    void ApplyMiddleValues(const uint16_t* fields);
    static InfiniteWaveEntry MakeWaveEntry(const uint16_t* fields);
    void ApplyUpperValues(const uint16_t* fields);
    void ApplyLevelRow(const int16_t* fields);
};
