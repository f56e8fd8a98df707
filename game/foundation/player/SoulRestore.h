#pragma once
// Recharges the soul of a freshly started player from a binary save: one soul per charge
// interval that passed since the file's date stamp, the full soul after more than five
// days (or a new month or year), never beyond the maximum and never below the file's soul.

#include <cstdint>

class CurrentDate;
struct PlayerSaveRecord;
struct PlayerValues;

class SoulRestore {
  public:
    // Applies only when the values' soul, bonus soul, interval and next charge time are all
    // zero or less; `values->maxSoul` must already hold the file's maximum.
    static void Apply(const PlayerSaveRecord& file, const CurrentDate& now, PlayerValues* values);

  private:
    static bool IsFreshStart(const PlayerValues& values);
    // Whole seconds from the file's stamp to now, from the day difference down; never negative.
    static int64_t ElapsedSeconds(const CurrentDate& then, const CurrentDate& now, bool* longAgo);
};
