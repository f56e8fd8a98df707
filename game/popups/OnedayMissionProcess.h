#pragma once
// The daily missions. For now the progress reset and the progress reports, which count
// nothing yet.

class OnedayMissionProcess {
  public:
    static OnedayMissionProcess* GetInstance();

    // Deletes "rx_private_odmf.dat" from the save folder when it exists.
    void ResetProgress();
    // Adds `amount` to the open missions of that kind (kind 0: kills, sub-kind the enemy id).
    void AddProgress(int kind, int subKind, int amount);

  private:
    OnedayMissionProcess() = default;
};
