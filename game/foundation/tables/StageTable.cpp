/*
 * Owns copies of all stage and wave records and finds them by world and stage. Stages are unique
 * per key, while waves simply pile up in load order, which gives them their number within a stage.
 * Each record has its own allocation, so pointers handed out survive later additions and end with
 * Clear.
 */
#include "game/foundation/tables/StageTable.h"

#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageWaveRecord.h"

namespace {

template <typename Record> bool IsAt(const Record& record, int world, int stage)
{
    return record.world == world && record.stage == stage;
}

} // namespace

StageTable* StageTable::GetInstance()
{
    static StageTable* instance = new StageTable();
    return instance;
}

StageTable::StageTable() = default;
StageTable::~StageTable() = default;

void StageTable::Clear()
{
    m_stages.clear();
    m_waves.clear();
}

// Overwriting in place keeps pointers from earlier FindStage calls valid; they then show the new
// contents.
void StageTable::AddStage(const StageRecord* stage)
{
    StageRecord* existing = FindStage(stage->world, stage->stage);
    if (existing)
        *existing = *stage;
    else
        m_stages.push_back(std::make_unique<StageRecord>(*stage));
}

void StageTable::AddWave(const StageWaveRecord* wave)
{
    m_waves.push_back(std::make_unique<StageWaveRecord>(*wave));
}

StageRecord* StageTable::FindStage(int world, int stage) const
{
    for (const auto& record : m_stages) {
        if (IsAt(*record, world, stage))
            return record.get();
    }
    return nullptr;
}

int StageTable::CountStages(int world) const
{
    int count = 0;
    for (const auto& record : m_stages)
        count += record->world == world;
    return count;
}

int StageTable::CountStageWaves(int world, int stage) const
{
    int count = 0;
    for (const auto& record : m_waves)
        count += IsAt(*record, world, stage);
    return count;
}

StageWaveRecord* StageTable::GetStageWave(int world, int stage, int n) const
{
    for (const auto& record : m_waves) {
        // The countdown runs only on a match, since && skips it otherwise. With n = 2 the third
        // matching wave is returned; a negative n or one past the end gives null.
        if (IsAt(*record, world, stage) && n-- == 0)
            return record.get();
    }
    return nullptr;
}
