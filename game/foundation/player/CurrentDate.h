#pragma once
// The process-wide local date stamp of the binary player save: refreshed from the clock
// when the save is written or read, copied into the file's date record. Zero until the
// first Refresh. Frame thread only.

#include <cstdint>

class CurrentDate {
  public:
    static CurrentDate* GetInstance();

    // Fills the record from the local date of the frame timer's clock.
    void Refresh();
    void CopyTo(CurrentDate* destination) const { *destination = *this; }

    int32_t year = 0;
    int32_t month = 0; // 1 to 12
    int32_t day = 0;   // day of the month
    int32_t hour = 0;
    int32_t minute = 0;
    double second = 0.0;
};
