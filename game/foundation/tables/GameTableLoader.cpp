/*
 * Loads the binary tables one per call, so that a caller can spread the work and show progress.
 * LoadNextTable picks the table for the current step, and LoadTable opens it, checks its size,
 * lets the table's reader pass the records to their managers and compares the byte sum with the
 * trailer. The step, the open file and the running sum are members shared by these stages. A
 * negative result means more steps remain, 0 means the run is complete and a positive one is the
 * failure code.
 */
#include "game/foundation/tables/GameTableLoader.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/sprite/VtSpriteNData.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/player/WorldBuyRecord.h"
#include "game/foundation/tables/AchievementDefinition.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/EnemyCostume.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/HeroLevelRecord.h"
#include "game/foundation/tables/ItemDropRecord.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/tables/LevelUpRow.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/tables/StageWaveRecord.h"
#include "game/foundation/tables/TableFields.h"
#include "game/foundation/text/TextScript.h"

#include <algorithm>

#include <bitset>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSlotTableStep = -12;
constexpr int kLastStep = -13;
// The same value as both codes of bin/worldbuy.bin, so 120 can come from either of the last two
// loading steps.
constexpr int kSlotTableFailure = 120;
constexpr int kTextBufferBytes = 1024;
constexpr int kScratchBytes = 256;

} // namespace

// Describes how one file is loaded. Readers generally store records before the sum is known, so
// work that must wait for a verified file belongs in commit.
struct GameTableLoader::Table {
    const char* name;
    // Used for the size check alone; the reader must consume exactly this many bytes per record or
    // the trailer is read from the wrong place.
    int recordBytes;
    int missingCode;
    // Also returned when the record count does not fit the file.
    int badSumCode;
    // Counts below this fail with the bad-sum code.
    int minimumCount;
    // Runs before the file is opened, so its clearing takes effect even when the file turns out to
    // be missing.
    void (GameTableLoader::*prepare)();
    void (GameTableLoader::*read)(int count);
    // Runs once the sum matched.
    void (GameTableLoader::*commit)();
};

// The row index is the negated step. A thirteenth row would take step -12 from the slot table, so
// kSlotTableStep and kLastStep must move along with the length. The wave table follows maplist
// because maplist's prepare calls Clear on the StageTable that both fill.
const GameTableLoader::Table GameTableLoader::kTables[] = {
    {"bin/characterproperties.bin", 240, 1, 11, 0, nullptr, &GameTableLoader::ReadCharacters, nullptr},
    {"bin/itemproperties.bin", 144, 2, 22, 0, nullptr, &GameTableLoader::ReadItems, nullptr},
    {"bin/skillproperties.bin", 124, 3, 33, 0, nullptr, &GameTableLoader::ReadSkills, nullptr},
    {"bin/baselevelup.bin", 156, 4, 44, 0, nullptr, &GameTableLoader::ReadLevelUpRows, nullptr},
    {"bin/maplist.bin", 178, 5, 55, 0, &GameTableLoader::ClearStageLists, &GameTableLoader::ReadStages,
     &GameTableLoader::CommitWorldCount},
    {"bin/mapenemy.bin", 84, 6, 66, 0, nullptr, &GameTableLoader::ReadWaves, nullptr},
    {"bin/achievement.bin", 242, 7, 77, 0, nullptr, &GameTableLoader::ReadAchievements, nullptr},
    {"bin/enermycostume.bin", 42, 8, 88, 0, nullptr, &GameTableLoader::ReadCostumes, nullptr},
    {"bin/itemdrop.bin", 82, 9, 99, 0, nullptr, &GameTableLoader::ReadItemDrops, nullptr},
    {"bin/infinity.bin", 74, 10, 100, 0, &GameTableLoader::ClearInfiniteBlock, &GameTableLoader::ReadInfinity, nullptr},
    {"bin/herolvtable.bin", 37, 9, 110, 1, nullptr, &GameTableLoader::ReadHeroLevels, nullptr},
    {"bin/worldbuy.bin", 47, 120, 120, 1, nullptr, &GameTableLoader::ReadWorldBuys, &GameTableLoader::CommitWorldBuys},
};

GameTableLoader::GameTableLoader() = default;

GameTableLoader::~GameTableLoader()
{
    CloseFile();
}

// From step 0 a full run takes 14 calls: steps 0 to -11 load the twelve tables, -12 checks the
// slot table, and -13 loads nothing, rewinds to 0 and returns 0.
int GameTableLoader::LoadNextTable(TableFieldSource& fields)
{
    constexpr int kTableCount = static_cast<int>(sizeof kTables / sizeof kTables[0]);
    int result = 0;
    // Borrowed for this call only. The trailer is compared with m_sum, which grows in ReadSummed,
    // so the source has to lead back to this loader's own read methods.
    m_fields = &fields;
    if (m_step > -kTableCount)
        result = LoadTable(kTables[-m_step]);
    else if (m_step == kSlotTableStep)
        result = LoadSlotTable();
    m_fields = nullptr;
    // The step is not advanced on failure, so the next call tries the same table again.
    if (result > 0)
        return result;
    if (m_step <= kLastStep) {
        m_step = 0;
        return 0;
    }
    return --m_step;
}

int GameTableLoader::LoadTable(const Table& table)
{
    // Each trailer covers its own file, so the sum starts over here, before the count word is
    // read.
    m_sum = 0;
    if (table.prepare)
        (this->*table.prepare)();
    const std::string path = std::string(UserDataManager::GetInstance()->GetSaveFolderPath()) + "/" + table.name;
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file)
        return table.missingCode;
    std::fseek(m_file, 0, SEEK_END);
    const long size = std::ftell(m_file);
    std::fseek(m_file, 0, SEEK_SET);

    const int32_t count = m_fields->ReadInt32();
    // The file must hold the count word, the records and the trailer: three characters need 4 + 3
    // * 240 + 4 = 728 bytes. The 64-bit product keeps a huge count from overflowing, and a
    // negative count fails the minimum. This check also bounds the count before readers allocate
    // by it.
    if (count < table.minimumCount || 4 + int64_t{count} * table.recordBytes + 4 > size) {
        VtDebug_Log("GameTableLoader : [%s] count %d does not fit %ld bytes", table.name, count, size);
        CloseFile();
        return table.badSumCode;
    }
    (this->*table.read)(count);
    // Has to come directly after the reader, while the file stands at the trailer, and before the
    // file is closed.
    const bool matches = TrailerMatches();
    CloseFile();
    if (!matches)
        return table.badSumCode;
    if (table.commit)
        (this->*table.commit)();
    return 0;
}

int GameTableLoader::LoadSlotTable()
{
    // Passing false verifies the trailer without raising any skill; the two calls below run only
    // after it matched.
    if (!GameDataTable::GetInstance()->LoadSlotTable(false))
        return kSlotTableFailure;
    UserDataManager::GetInstance()->ClearProgressCopies();
    VtSpriteNData::SetPackSwitch(true);
    return 0;
}

bool GameTableLoader::TrailerMatches()
{
    // Read with fread directly, not through ReadSummed, so that the trailer does not enter the sum
    // it is compared with. Fewer than four bytes count as a mismatch.
    uint8_t trailer[4] = {};
    if (std::fread(trailer, 1, sizeof trailer, m_file) != sizeof trailer)
        return false;
    return m_sum == TableFields::LoadUInt32(trailer);
}

void GameTableLoader::CloseFile()
{
    if (m_file)
        std::fclose(m_file);
    // Cleared so that a second close, such as the destructor's after a finished table, does
    // nothing.
    m_file = nullptr;
}

void GameTableLoader::ReadSummed(void* destination, int width)
{
    // Zeroed first, so a short read or a closed file yields zeros in place of stale bytes. Only
    // bytes really read are added: 01 02 00 FF raises the sum by 258.
    std::memset(destination, 0, static_cast<size_t>(width));
    if (!m_file)
        return;
    const size_t read = std::fread(destination, 1, static_cast<size_t>(width), m_file);
    const uint8_t* bytes = static_cast<const uint8_t*>(destination);
    for (size_t i = 0; i < read; ++i)
        m_sum += bytes[i];
}

int32_t GameTableLoader::ReadInt32()
{
    uint8_t bytes[4];
    ReadSummed(bytes, sizeof bytes);
    return static_cast<int32_t>(TableFields::LoadUInt32(bytes));
}

uint16_t GameTableLoader::ReadUInt16()
{
    uint8_t bytes[2];
    ReadSummed(bytes, sizeof bytes);
    return TableFields::LoadUInt16(bytes);
}

int16_t GameTableLoader::ReadInt16()
{
    return static_cast<int16_t>(ReadUInt16());
}

uint8_t GameTableLoader::ReadUInt8()
{
    uint8_t value;
    ReadSummed(&value, 1);
    return value;
}

// Takes the whole field but keeps the text up to its first zero, or the full width if there is
// none. Widths must stay within 1024, as bytes beyond that are not consumed.
void GameTableLoader::ReadText(int width, std::string* out)
{
    const int length = std::min(std::max(width, 0), kTextBufferBytes);
    char buffer[kTextBufferBytes];
    ReadSummed(buffer, length);
    out->assign(buffer, strnlen(buffer, static_cast<size_t>(length)));
}

// Reads instead of seeking because skipped bytes belong to the sum too. A width of 300 is read as
// 256 and then 44.
void GameTableLoader::SkipBytes(int width)
{
    uint8_t scratch[kScratchBytes];
    for (int left = std::max(width, 0); left > 0; left -= kScratchBytes)
        ReadSummed(scratch, std::min(left, kScratchBytes));
}

void GameTableLoader::ReadBytes(int width, void* destination)
{
    ReadSummed(destination, std::max(width, 0));
}

void GameTableLoader::ReadCharacters(int count)
{
    for (int r = 0; r < count; ++r) {
        CharacterProperty record;
        record.Read(*m_fields);
        GameDataTable::GetInstance()->AddCharacter(&record);
    }
}

void GameTableLoader::ReadItems(int count)
{
    ItemProperty record;
    for (int r = 0; r < count; ++r) {
        record.Read(*m_fields);
        ItemPropertyManager::GetInstance()->AddItemProperty(&record);
    }
}

void GameTableLoader::ReadSkills(int count)
{
    for (int r = 0; r < count; ++r) {
        SkillProperty record;
        record.Read(*m_fields);
        // The description comes from the text script, not the table: id 3 looks up "skill_desc_3".
        // The texts must therefore be loaded before this step, and a null result leaves the
        // description empty.
        const std::string key = "skill_desc_" + std::to_string(record.id);
        const char* description = TextScript::GetInstance()->GetText(key.c_str());
        TableFields::CopyText(record.description, sizeof record.description, description ? description : "");
        // Ids outside 0-10 are refused by SetSkill and the record is dropped without failing the
        // load.
        GameDataTable::GetInstance()->SetSkill(&record);
    }
}

void GameTableLoader::ReadLevelUpRows(int count)
{
    for (int r = 0; r < count; ++r) {
        LevelUpRow record;
        record.Read(*m_fields);
        GameDataTable::GetInstance()->AddLevelUpRow(&record);
    }
}

void GameTableLoader::ClearStageLists()
{
    StageTable::GetInstance()->Clear();
}

void GameTableLoader::ReadStages(int count)
{
    m_worldMask = 0;
    for (int r = 0; r < count; ++r) {
        StageRecord record;
        record.Read(*m_fields);
        // A shift by 32 or more is undefined for the 32-bit mask, so stages of such worlds are
        // still added but not counted.
        if (record.world < 32)
            m_worldMask |= 1u << record.world;
        StageTable::GetInstance()->AddStage(&record);
    }
}

// Counts distinct worlds, not stages: worlds 0, 1, 1 and 3 set three bits and give 3.
void GameTableLoader::CommitWorldCount()
{
    StageTable::GetInstance()->SetWorldCount(static_cast<int>(std::bitset<32>(m_worldMask).count()));
}

void GameTableLoader::ReadWaves(int count)
{
    for (int r = 0; r < count; ++r) {
        StageWaveRecord record;
        record.Read(*m_fields);
        StageTable::GetInstance()->AddWave(&record);
    }
}

void GameTableLoader::ReadAchievements(int count)
{
    const UserDataManager* player = UserDataManager::GetInstance();
    for (int r = 0; r < count; ++r) {
        AchievementDefinition record;
        record.Read(*m_fields);
        // The marks come from the player's data and are copied at load time, so that data must be
        // in place before this step.
        record.completed = player->IsAchievementDone(record.id) ? 1 : 0;
        record.rewarded = player->IsAchievementRewarded(record.id) ? 1 : 0;
        AchievementManager::GetInstance()->SetDefinition(&record);
    }
}

void GameTableLoader::ReadCostumes(int count)
{
    for (int r = 0; r < count; ++r) {
        EnemyCostume record;
        record.Read(*m_fields);
        GameDataTable::GetInstance()->AddEnemyCostume(&record);
    }
}

void GameTableLoader::ReadItemDrops(int count)
{
    for (int r = 0; r < count; ++r) {
        ItemDropRecord record;
        record.Read(*m_fields);
    }
}

void GameTableLoader::ClearInfiniteBlock()
{
    GameDataTable::GetInstance()->GetInfiniteModeTable()->Clear();
}

void GameTableLoader::ReadInfinity(int count)
{
    InfiniteModeTable* block = GameDataTable::GetInstance()->GetInfiniteModeTable();
    // Wave entries are gathered across all records and handed over once at the end, since a single
    // record does not make up the whole list.
    std::vector<InfiniteWaveEntry> waves;
    for (int r = 0; r < count; ++r)
        block->ReadRecord(*m_fields, &waves);
    block->SetWaveEntries(std::move(waves));
}

// Builds the experience table by row. The count is at least 1 here because the table's minimum is
// 1.
void GameTableLoader::ReadHeroLevels(int count)
{
    std::vector<int32_t> thresholds(static_cast<size_t>(count), 0);
    for (int r = 0; r < count; ++r) {
        HeroLevelRecord record;
        record.Read(*m_fields);
        // Rows must be numbered from 0 without gaps, compared as 8-bit values, so row 256 expects
        // index 0. Stopping early leaves the remaining thresholds at 0 and the rest of the records
        // unread, so the trailer check then reads record bytes.
        if (record.index != static_cast<uint8_t>(r))
            break;
        thresholds[static_cast<size_t>(r)] = record.experience;
    }
    UserDataManager::GetInstance()->SetLevelExpTable(thresholds.data(), count);
}

// Keeps the records in the loader until the sum is verified, so a damaged file does not replace
// the purchases already in GameDataTable.
void GameTableLoader::ReadWorldBuys(int count)
{
    m_worldBuys = std::make_unique<WorldBuyRecord[]>(static_cast<size_t>(count));
    m_worldBuyCount = count;
    for (int r = 0; r < count; ++r)
        m_worldBuys[static_cast<size_t>(r)].Read(*m_fields);
}

void GameTableLoader::CommitWorldBuys()
{
    // Ownership passes to GameDataTable, which links the records; the count is zeroed to match the
    // now empty pointer.
    GameDataTable::GetInstance()->SetWorldBuyRecords(std::move(m_worldBuys), m_worldBuyCount);
    m_worldBuyCount = 0;
}
