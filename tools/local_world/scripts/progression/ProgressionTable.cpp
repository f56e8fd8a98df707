/*
 * Looks up one row by its number in sample tables taken from MinimumGameData. Each lookup copies
 * its table into a local static on the first call and passes FindById the member that holds the
 * id. The tables are const and live until the program ends, so a returned pointer stays valid and
 * callers must not free it.
 */
#include "tools/local_world/scripts/progression/ProgressionTable.h"

#include "tests/support/tables/MinimumGameData.h"

#include <vector>

namespace localworld {

namespace {

// Scans in table order, so the first row wins if two share an id.
template <class Row, class Key> const Row* FindById(const std::vector<Row>& rows, Key Row::*id, int64_t wanted)
{
    for (const Row& row : rows) {
        if (row.*id == wanted)
            return &row;
    }
    return nullptr;
}

} // namespace

const testsupport::CharacterFileRow* ProgressionTable::Character(int64_t id)
{
    static const std::vector<testsupport::CharacterFileRow> rows = testsupport::MinimumGameData::CharacterRows();
    return FindById(rows, &testsupport::CharacterFileRow::id, id);
}

const testsupport::SkillFileRow* ProgressionTable::Skill(int64_t id)
{
    static const std::vector<testsupport::SkillFileRow> rows = testsupport::MinimumGameData::SkillRows();
    return FindById(rows, &testsupport::SkillFileRow::id, id);
}

const testsupport::LevelUpFileRow* ProgressionTable::Upgrade(int64_t key)
{
    static const std::vector<testsupport::LevelUpFileRow> rows = testsupport::MinimumGameData::LevelUpRows();
    return FindById(rows, &testsupport::LevelUpFileRow::key, key);
}

const testsupport::AchievementFileRow* ProgressionTable::Achievement(int64_t id)
{
    static const std::vector<testsupport::AchievementFileRow> rows = testsupport::MinimumGameData::AchievementRows();
    return FindById(rows, &testsupport::AchievementFileRow::id, id);
}

} // namespace localworld
