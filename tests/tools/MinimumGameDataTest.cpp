/*
 * Reads the generated minimum game tables back through the game's own record readers and checks
 * that their rows agree with each other. ReadAll turns one table's bytes into records, and the
 * tests then check the values directly or register the records with the game's table singletons
 * and look them up there. Rows are registered before the lookups that depend on them: stages and
 * costumes before waves, items before drop candidates. A last test, outside the fixture, reads the
 * separate sample data and checks only its enemy waves.
 */
#include "tests/support/tables/MinimumGameData.h"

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
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/tables/BufferFieldSource.h"
#include "tests/support/tables/SampleGameData.h"
#include "tests/support/tables/StageFileRow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace testsupport;

namespace {

class MinimumGameDataTest : public TempHomeTest {
  protected:
    // A table is a 32-bit row count followed by its records, which Record::Read takes one after
    // another from the same source. An unknown table name fails the test and gives an empty
    // vector, so the callers' loops simply do nothing.
    template <typename Record> std::vector<Record> ReadAll(const std::string& name)
    {
        const TableFixtureFile* file = m_data.Find(name);
        EXPECT_NE(nullptr, file) << name;
        if (!file)
            return {};
        BufferFieldSource source(file->Bytes());
        // The count must be read first: it sizes the vector, and it leaves the source at the first
        // record.
        std::vector<Record> records(static_cast<size_t>(source.ReadInt32()));
        for (Record& record : records)
            record.Read(source);
        // After the last record the position must be exactly the byte count less four. A record
        // type that reads one field too many or too few fails here even when its values look
        // plausible.
        EXPECT_EQ(file->Bytes().size() - 4, source.Position()) << name;
        return records;
    }

    MinimumGameData m_data;
};

TEST_F(MinimumGameDataTest, CharactersCoverArmyEnemiesHeroAndPets)
{
    std::set<int> ids;
    for (const CharacterProperty& character : ReadAll<CharacterProperty>("characterproperties")) {
        ids.insert(character.id);
        GameDataTable::GetInstance()->AddCharacter(&character);
    }
    // The list samples each group of characters rather than naming every id, so a new character
    // needs no change here.
    for (int id : {0, 11, 12, 24, 30, 50, 54, 140, 1000})
        EXPECT_EQ(1u, ids.count(id)) << id;
    // Both ends count, so this covers the 13 ids from 12 to 24. Each must have some chance of both
    // drops.
    for (int enemy = 12; enemy <= 24; ++enemy) {
        EXPECT_GT(GameDataTable::GetInstance()->FindCharacter(enemy)->blueDropChance, 0);
        EXPECT_GT(GameDataTable::GetInstance()->FindCharacter(enemy)->itemDropChance, 0);
    }
    const CharacterProperty* hero = GameDataTable::GetInstance()->FindCharacter(MinimumGameData::kHeroId);
    EXPECT_EQ(MinimumGameData::kHeroMaximumLevel, hero->baseMaximumLevel);

    const std::vector<HeroLevelRecord> levels = ReadAll<HeroLevelRecord>("herolvtable");
    // These sizes are asserted, not expected, because the checks below index the rows. The second
    // one ties the two tables together: the level table needs at least as many rows as the hero's
    // maximum level.
    ASSERT_GE(levels.size(), 2u);
    ASSERT_GE(levels.size(), static_cast<size_t>(hero->baseMaximumLevel));
    EXPECT_EQ(0, levels[0].experience);
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ(i, levels[i].index);
    // Strictly greater: two levels that ask for the same experience fail too.
    for (size_t i = 1; i < levels.size(); ++i)
        EXPECT_GT(levels[i].experience, levels[i - 1].experience);
}

// The deck, the rewards, the equipment and the skill choice show these names as they are: one
// word or two for each thing, never a table key such as "army_0".
TEST_F(MinimumGameDataTest, NamesUnitsEnemiesSkillsAndItemsForThePlayer)
{
    std::set<std::string> names;
    // The set is shared by the three tables below, so a skill may not carry the name of an item or
    // a unit either. The length is bounded because a name that fills its field need not end in a
    // null.
    const auto expectReadable = [&names](const char* name) {
        const std::string text(name, strnlen(name, sizeof CharacterProperty::name));
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(std::string::npos, text.find('_')) << text;
        EXPECT_TRUE(names.insert(text).second) << text << " names two things";
    };
    for (const CharacterProperty& character : ReadAll<CharacterProperty>("characterproperties")) {
        // Characters past the last enemy are left out, so their names are free of these rules.
        if (character.id <= MinimumGameData::kLastEnemy)
            expectReadable(character.name);
    }
    for (const SkillProperty& skill : ReadAll<SkillProperty>("skillproperties"))
        expectReadable(skill.name);
    for (const ItemProperty& item : ReadAll<ItemProperty>("itemproperties"))
        expectReadable(item.name);
}

TEST_F(MinimumGameDataTest, StagesWavesCostumesAndDropsResolve)
{
    UserDataManager::Initialize();
    std::string error;
    ASSERT_TRUE(m_data.WriteInto(SaveFolder(), &error)) << error;
    for (const StageRecord& stage : ReadAll<StageRecord>("maplist")) {
        StageTable::GetInstance()->AddStage(&stage);
        // World 0, stage 1 must name its map "stage_0_1".
        EXPECT_EQ("stage_" + std::to_string(stage.world) + "_" + std::to_string(stage.stage), stage.mapName);
        EXPECT_EQ(1, stage.dropLevelMinimum);
        EXPECT_EQ(5, stage.dropLevelMaximum);
    }
    for (const ItemProperty& item : ReadAll<ItemProperty>("itemproperties")) {
        // The bounds must differ, so that an option has a real range and not a single value.
        EXPECT_GT(item.optionRange1Maximum, item.optionRange1Minimum);
        EXPECT_GT(item.optionRange4Maximum, item.optionRange4Minimum);
        EXPECT_EQ(1, ItemPropertyManager::GetInstance()->AddItemProperty(&item));
    }
    for (const EnemyCostume& costume : ReadAll<EnemyCostume>("enermycostume"))
        GameDataTable::GetInstance()->AddEnemyCostume(&costume);

    // Comparing the whole set below checks two things at once: each of the kinds 0, 1 and 2 occurs
    // in some wave, and no other kind does.
    std::set<int> triggers;
    for (const StageWaveRecord& wave : ReadAll<StageWaveRecord>("mapenemy")) {
        EXPECT_NE(nullptr, StageTable::GetInstance()->FindStage(wave.world, wave.stage));
        EXPECT_NE(nullptr, GameDataTable::GetInstance()->FindEnemyCostume(wave.enemyCharacter, wave.costume));
        triggers.insert(wave.triggerKind);
    }
    EXPECT_EQ((std::set<int>{0, 1, 2}), triggers);
    EXPECT_NE(nullptr, StageTable::GetInstance()->FindStage(0, 1));
    EXPECT_NE(nullptr, StageTable::GetInstance()->FindStage(1, 0));

    // This fills the list that GetDropCandidates returns, so it has to follow the registration of
    // the items above. The candidates must then cover all seven kinds, 0 to 6.
    ItemPropertyManager::GetInstance()->LoadDropCandidates(0, 0);
    std::set<int> kinds;
    for (const ItemProperty* candidate : ItemPropertyManager::GetInstance()->GetDropCandidates())
        kinds.insert(candidate->kind);
    EXPECT_EQ((std::set<int>{0, 1, 2, 3, 4, 5, 6}), kinds);
    EXPECT_TRUE(GameDataTable::GetInstance()->LoadSlotTable(false));
}

TEST_F(MinimumGameDataTest, RemainingTablesHoldTheirMinimumRows)
{
    EXPECT_EQ(11u, ReadAll<SkillProperty>("skillproperties").size());
    const std::vector<LevelUpRow> rows = ReadAll<LevelUpRow>("baselevelup");
    ASSERT_EQ(6u, rows.size());
    EXPECT_NE(0, rows[4].effectPerLevel);
    EXPECT_EQ(3u, ReadAll<AchievementDefinition>("achievement").size());
    EXPECT_EQ(1u, ReadAll<WorldBuyRecord>("worldbuy").size());

    const TableFixtureFile* infinity = m_data.Find("infinity");
    ASSERT_NE(nullptr, infinity);
    // The records of this table are not all alike: ReadRecord puts each where it belongs, in the
    // wave list or in the table object. Seven records must yield three wave entries and one level
    // row.
    BufferFieldSource source(infinity->Bytes());
    const int count = source.ReadInt32();
    std::vector<InfiniteWaveEntry> waves;
    InfiniteModeTable table;
    for (int r = 0; r < count; ++r)
        table.ReadRecord(source, &waves);
    EXPECT_EQ(7, count);
    ASSERT_EQ(3u, waves.size());
    EXPECT_EQ(0, waves[0].values[0]) << "the first wave row brings nobody";
    EXPECT_FLOAT_EQ(4.0f, waves[2].b);
    EXPECT_EQ(1, table.levelRowCount);
    EXPECT_EQ(110, table.values[33]);
    // The card weights: army 0 and skill 3 only, besides the table's own for skills 8-10.
    EXPECT_EQ(MinimumGameData::kArmyZeroWeight, table.values[13]);
    EXPECT_EQ(0, table.values[14]);
    // The army weights start at index 13 and take 12 entries, so army 1 is at 14 and the skills
    // start at 25. Skill 3 is therefore at 13 + 12 + 3 = 28.
    EXPECT_EQ(MinimumGameData::kSkillThreeWeight, table.values[13 + 12 + 3]);
}

// The sample data the local world serves: a stage of the first world without enemies has no
// end a new player can reach, so each of them brings enemies (characters past the army's).
TEST(SampleGameData, EveryStageOfTheFirstWorldBringsEnemies)
{
    constexpr int kLastArmyId = 11;
    std::set<std::pair<int, int>> stagesWithEnemies;
    for (const SampleDataFile& file : SampleGameData::Files()) {
        if (file.relativePath != "bin/mapenemy.bin")
            continue;
        BufferFieldSource source(file.bytes);
        for (int count = source.ReadInt32(); count > 0; --count) {
            StageWaveRecord wave;
            wave.Read(source);
            // One wave with a character of id 12 or more is enough for its stage. Waves of army
            // characters do not count.
            if (wave.enemyCharacter > kLastArmyId)
                stagesWithEnemies.insert({wave.world, wave.stage});
        }
    }
    for (const StageFileRow& stage : SampleGameData::StageRows()) {
        if (stage.world == 0) {
            EXPECT_EQ(1u, stagesWithEnemies.count({0, stage.stage})) << "stage " << stage.stage;
        }
    }
}

} // namespace
