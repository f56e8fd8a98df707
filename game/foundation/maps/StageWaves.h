#pragma once
// The stage's enemy waves in table order and when each fires: after a play time, below a
// share of the enemy base's health, or once as a warning that the battle announces.

#include <memory>
#include <vector>

class StageWaveRecord;

class StageWaves {
  public:
    StageWaves();
    ~StageWaves();

    void Add(const StageWaveRecord& wave);
    // The wave that fires at this play time, or null. Warnings that come due are announced
    // and leave the list. `enemyBaseHealth` is in percent, -1 without a usable base unit.
    StageWaveRecord* PollTrigger(double playTime, int enemyBaseHealth);
    void Remove(const StageWaveRecord* wave);
    void Clear();
    int GetCount() const { return static_cast<int>(m_waves.size()); }
    // Null outside the list.
    const StageWaveRecord* Get(int index) const;
    int CountWarnings() const;
    double GetFirstWarningTime(int mode) const;
    double GetLastTime() const;
    bool AreExhausted() const;

  private:
    static bool FireWarning(const StageWaveRecord& wave, double playTime, int enemyBaseHealth);

    std::vector<std::unique_ptr<StageWaveRecord>> m_waves;
};
