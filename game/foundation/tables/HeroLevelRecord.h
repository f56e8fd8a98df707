#pragma once
// One hero level threshold: the total experience needed for the level at `index`.

#include <cstdint>

class TableFieldSource;

class HeroLevelRecord {
  public:
    // Takes the 37-byte file record.
    void Read(TableFieldSource& source);

    // Must equal the record's position in the file.
    uint8_t index = 0;
    int32_t experience = 0;
};
