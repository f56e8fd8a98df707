#pragma once
// Loads the twelve game tables and verifies "/bin/slt.bin", one step per call, from the
// save folder. Each table is an int32 count, fixed-size records and an unsigned 32-bit
// trailer equal to the 64-bit sum of every byte before it. It is also the field source
// of the record readers, adding every byte they read to the running sum.

#include "game/foundation/tables/TableFieldSource.h"

#include <cstdint>
#include <cstdio>
#include <memory>

class WorldBuyRecord;

class GameTableLoader : public TableFieldSource {
  public:
    GameTableLoader();
    ~GameTableLoader() override;
    GameTableLoader(const GameTableLoader&) = delete;
    GameTableLoader& operator=(const GameTableLoader&) = delete;

    // Runs the step of the counter: the new (negative) counter when more steps follow, 0 when
    // all are done, or a positive failure code with the counter unchanged. The records take
    // their fields from `fields` (which reads through this loader), or from the loader itself.
    int LoadNextTable(TableFieldSource& fields);
    int LoadNextTable() { return LoadNextTable(*this); }
    // Back to the first step.
    void Reset() { m_step = 0; }
    int GetStep() const { return m_step; }
    uint64_t GetSum() const { return m_sum; }

    int32_t ReadInt32() override;
    uint16_t ReadUInt16() override;
    int16_t ReadInt16() override;
    uint8_t ReadUInt8() override;
    void ReadText(int width, std::string* out) override;
    void SkipBytes(int width) override;
    void ReadBytes(int width, void* destination) override;

  private:
    struct Table;

    int LoadTable(const Table& table);
    int LoadSlotTable();
    // Reads `width` bytes into a zeroed `destination` and sums them.
    void ReadSummed(void* destination, int width);
    bool TrailerMatches();
    void CloseFile();

    void ReadCharacters(int count);
    void ReadItems(int count);
    void ReadSkills(int count);
    void ReadLevelUpRows(int count);
    void ClearStageLists();
    void ReadStages(int count);
    void CommitWorldCount();
    void ReadWaves(int count);
    void ReadAchievements(int count);
    void ReadCostumes(int count);
    void ReadItemDrops(int count);
    void ClearInfiniteBlock();
    void ReadInfinity(int count);
    void ReadHeroLevels(int count);
    void ReadWorldBuys(int count);
    void CommitWorldBuys();

    static const Table kTables[];

    int m_step = 0;
    // Where the records of the running step read their fields; null between steps.
    TableFieldSource* m_fields = nullptr;
    uint64_t m_sum = 0;
    std::FILE* m_file = nullptr;
    uint32_t m_worldMask = 0;
    std::unique_ptr<WorldBuyRecord[]> m_worldBuys;
    int m_worldBuyCount = 0;
};
