#pragma once
// The daily missions. For now the progress reset.

class OnedayMissionProcess {
  public:
    static OnedayMissionProcess* GetInstance();

    // Deletes "rx_private_odmf.dat" from the save folder when it exists.
    void ResetProgress();

  private:
    OnedayMissionProcess() = default;
};
