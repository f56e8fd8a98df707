#pragma once
// One world-purchase record; the records form one array in file order, each linked to the next.

#include <cstdint>

class TableFieldSource;

class WorldBuyRecord {
  public:
    // Takes the 47-byte file record; the link becomes null.
    void Read(TableFieldSource& source);

    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
    int32_t value4 = 0;
    int32_t value5 = 0;
    WorldBuyRecord* next = nullptr;
};
