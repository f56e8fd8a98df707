#pragma once
// The daily missions: the board of nine mission cells and the day it was refreshed on.
// For now the board, the progress reset and the progress reports, which count nothing yet.

#include "game/popups/OnedayMissionSlot.h"

class OnedayMissionProcess {
  public:
    static constexpr int kSlotCount = 9;

    static OnedayMissionProcess* GetInstance();

    // The day of the month the board was refreshed on; -1 while a new board is due.
    int GetDayStamp() const { return m_dayStamp; }
    // Null outside 0-8.
    OnedayMissionSlot* GetSlot(int index);

    // Deletes "rx_private_odmf.dat" from the save folder when it exists.
    void ResetProgress();
    // Adds `amount` to the open missions of that kind (kind 0: kills, sub-kind the enemy id).
    void AddProgress(int kind, int subKind, int amount);

  private:
    OnedayMissionProcess() = default;

    OnedayMissionSlot m_slots[kSlotCount];
    int m_dayStamp = -1;
};
