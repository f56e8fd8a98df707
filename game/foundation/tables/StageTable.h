#pragma once
// The stage records and enemy wave records of every world, plus the number of normal worlds.
// Lookups are linear scans in load order; a record's world and stage are 8-bit numbers
// compared with the int arguments as they are.

#include <memory>
#include <vector>

class StageRecord;
class StageWaveRecord;

inline constexpr int kStagesPerWorld = 20;

class StageTable {
  public:
    static StageTable* GetInstance();

    // Empties both lists; the world count stays.
    void Clear();
    // A record with the same world and stage takes the new contents in place.
    void AddStage(const StageRecord* stage);
    void AddWave(const StageWaveRecord* wave);

    StageRecord* FindStage(int world, int stage) const;
    int CountStages(int world) const;
    int CountStageWaves(int world, int stage) const;
    // The n-th (0-based) wave of that stage in list order.
    StageWaveRecord* GetStageWave(int world, int stage, int n) const;

    void SetWorldCount(int count) { m_worldCount = count; }
    int GetWorldCount() const { return m_worldCount; }

  private:
    StageTable();
    ~StageTable();

    std::vector<std::unique_ptr<StageRecord>> m_stages;
    std::vector<std::unique_ptr<StageWaveRecord>> m_waves;
    int m_worldCount = 0;
};
