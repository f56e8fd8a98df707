/*
 * Checks a loader that reads the game's binary tables one step per call and fills the shared
 * managers from them. Each test writes a small set of table files into a temporary folder, mostly
 * with one file altered, and then calls the loader in sequence. A step that succeeds returns the
 * negated number of steps done, and the fourteenth returns 0; a step that fails returns a positive
 * code and stays current, so the next call repeats it. Later files are reached only through the
 * earlier steps, so those need valid files too.
 */
#include "game/foundation/tables/GameTableLoader.h"

#include "engine/sprite/VtSpriteNData.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/InfiniteModeTable.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/text/TextScript.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/tables/AchievementFileRow.h"
#include "tests/support/tables/HeroLevelFileRow.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/text/TextTableWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// One more than the rows of kStepCodes: thirteen steps have a file there, and the last one ends
// the sequence with 0.
constexpr int kStepCount = 14;

class GameTableLoaderTest : public testsupport::TempHomeTest {
  protected:
    void SetUp() override { UserDataManager::Initialize(); }

    void Write(const testsupport::MinimumGameData& data)
    {
        std::string error;
        ASSERT_TRUE(data.WriteInto(SaveFolder(), &error)) << error;
    }

    // Runs the steps before `failingStep` (all must pass) and returns the result of that one.
    static int ResultOfStep(GameTableLoader* loader, int failingStep)
    {
        for (int step = 0; step < failingStep; ++step) {
            const int result = loader->LoadNextTable();
            // Adding 1000 keeps an early failure apart from the codes a test expects, which go no
            // higher than 120. If the second file is missing, for example, its code 2 comes back
            // as 1002.
            if (result != -(step + 1))
                return 1000 + result;
        }
        return loader->LoadNextTable();
    }
};

struct StepCodes {
    const char* name;
    int step;
    int missingCode;
    int badSumCode;
};

// The rows follow the loader's step order, and the names are the ones the fixture set is searched
// by. A code alone does not identify the file: 9 means a missing itemdrop as well as a missing
// herolvtable, and worldbuy and slt use 120 for both failures.
const StepCodes kStepCodes[] = {
    {"characterproperties", 0, 1, 11},
    {"itemproperties", 1, 2, 22},
    {"skillproperties", 2, 3, 33},
    {"baselevelup", 3, 4, 44},
    {"maplist", 4, 5, 55},
    {"mapenemy", 5, 6, 66},
    {"achievement", 6, 7, 77},
    {"enermycostume", 7, 8, 88},
    {"itemdrop", 8, 9, 99},
    {"infinity", 9, 10, 100},
    {"herolvtable", 10, 9, 110},
    {"worldbuy", 11, 120, 120},
    {"slt", 12, 120, 120},
};

TEST_F(GameTableLoaderTest, FullSetLoadsInFourteenCalls)
{
    Write(testsupport::MinimumGameData());
    // Starts at a value other than zero so that the reset done by the load can be seen.
    UserDataManager::GetInstance()->GetProfile()->levelCopy = 7;
    GameTableLoader loader;
    std::vector<int> results;
    // Starts as true so that the check below fails if the sample is never taken.
    bool packBeforeSlotStep = true;
    for (int call = 0; call < kStepCount; ++call) {
        // Call 12 is the slt step. The switch is sampled just before it, when it must be off, and
        // must be on once the sequence has ended.
        if (call == 12)
            packBeforeSlotStep = VtSpriteNData::GetPackSwitch();
        results.push_back(loader.LoadNextTable());
    }
    const std::vector<int> expected = {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12, -13, 0};
    EXPECT_EQ(expected, results);
    EXPECT_FALSE(packBeforeSlotStep);
    EXPECT_TRUE(VtSpriteNData::GetPackSwitch());
    EXPECT_EQ(0, UserDataManager::GetInstance()->GetProfile()->levelCopy);
    // Being back at step 0 is what allows the same loader to run the whole sequence again.
    EXPECT_EQ(0, loader.GetStep());

    EXPECT_NE(nullptr, GameDataTable::GetInstance()->FindCharacter(testsupport::MinimumGameData::kHeroId));
    EXPECT_NE(nullptr, StageTable::GetInstance()->FindStage(1, 0));
    EXPECT_EQ(3, StageTable::GetInstance()->CountStageWaves(0, 0));
    EXPECT_EQ(2, StageTable::GetInstance()->GetWorldCount());
    EXPECT_EQ(300, UserDataManager::GetInstance()->GetLevelExpThreshold(2));
    EXPECT_NE(nullptr, GameDataTable::GetInstance()->GetWorldBuyRecords());
}

TEST_F(GameTableLoaderTest, AchievementDefinitionsCarryThePlayersMarks)
{
    Write(testsupport::MinimumGameData());
    // The marks are set before the load, because the achievement step is what copies them from the
    // player data into the definitions.
    UserDataManager::GetInstance()->SetAchievementDone(1, false);
    UserDataManager::GetInstance()->SetAchievementRewarded(2, false);
    GameTableLoader loader;
    for (int call = 0; call < kStepCount; ++call)
        loader.LoadNextTable();

    AchievementManager* achievements = AchievementManager::GetInstance();
    const std::vector<testsupport::AchievementFileRow> written = testsupport::MinimumGameData::AchievementRows();
    // Id 2 was only marked as rewarded, yet both flags are expected: a reward implies completion.
    const struct {
        int id;
        uint8_t completed;
        uint8_t rewarded;
    } expected[] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}};
    for (const auto& row : expected) {
        const AchievementDefinition* definition = achievements->GetAchievement(row.id);
        ASSERT_NE(nullptr, definition) << row.id;
        EXPECT_STREQ(written[row.id].name.c_str(), definition->name) << row.id;
        EXPECT_EQ(row.completed, definition->completed) << row.id;
        EXPECT_EQ(row.rewarded, definition->rewarded) << row.id;
    }
    EXPECT_EQ(nullptr, achievements->GetAchievement(3));
}

TEST_F(GameTableLoaderTest, SkillDescriptionsComeFromTheTextTableCutTo78Bytes)
{
    Write(testsupport::MinimumGameData());
    const std::string longText(100, 'x');
    testsupport::TextTableWriter()
        .Add("skill_desc_3", "Heals all")
        .Add("skill_desc_4", longText)
        .Write(SaveFolder() + "/bin", "string_en.xml");
    // The texts have to be loaded before the skill step runs, since that step looks up the
    // descriptions while it reads the skills.
    TextScript::GetInstance()->Load(0);
    GameTableLoader loader;
    ASSERT_EQ(-3, ResultOfStep(&loader, 2));
    GameDataTable* tables = GameDataTable::GetInstance();
    EXPECT_STREQ("Heals all", tables->GetSkill(3)->description);
    EXPECT_EQ(longText.substr(0, 78), tables->GetSkill(4)->description);
}

TEST_F(GameTableLoaderTest, EachStepReportsItsMissingFileAndBadSumCodes)
{
    for (const StepCodes& codes : kStepCodes) {
        testsupport::MinimumGameData missing;
        missing.Omit(codes.name);
        // The previous round left a complete set behind, and leaving a file out of the new set
        // does not delete the old copy, so the folder is emptied first.
        std::filesystem::remove_all(SaveFolder() + "/bin");
        Write(missing);
        GameTableLoader first;
        EXPECT_EQ(codes.missingCode, ResultOfStep(&first, codes.step)) << codes.name;

        testsupport::MinimumGameData damaged;
        // Only the trailer changes here, so the records still match the count and the sum is the
        // one thing wrong.
        damaged.Find(codes.name)->ShiftTrailer(1);
        Write(damaged);
        GameTableLoader second;
        EXPECT_EQ(codes.badSumCode, ResultOfStep(&second, codes.step)) << codes.name;
        EXPECT_EQ(-codes.step, second.GetStep()) << codes.name;
    }
}

TEST_F(GameTableLoaderTest, AnyFlippedByteFailsTheSum)
{
    const testsupport::MinimumGameData intact;
    // Index 5 must be the same file as the name used below, as the last offset is worked out from
    // its length. The trailer takes the final four bytes, which makes length - 5 the last byte in
    // front of it.
    const size_t length = intact.Files()[5].Bytes().size();
    // The count, a field of the first record and the last reserved byte before the trailer.
    for (size_t offset : {size_t{0}, size_t{9}, length - 5}) {
        testsupport::MinimumGameData data;
        data.Find("mapenemy")->FlipByte(offset);
        Write(data);
        GameTableLoader loader;
        // A damaged count gives the same 66 as a damaged record, so the code does not tell the two
        // apart.
        EXPECT_EQ(66, ResultOfStep(&loader, 5)) << offset;
    }
}

TEST_F(GameTableLoaderTest, SumOfTwoTo32OrMoreNeverMatchesItsLowBits)
{
    testsupport::MinimumGameData data;
    testsupport::TableFixtureFile achievements = testsupport::TableFixtureFile::Of<testsupport::AchievementFileRow>();
    testsupport::AchievementFileRow row;
    row.name = std::string(64, '\xFF');
    row.description = std::string(128, '\xFF');
    // The two texts of a row add 192 * 255 = 48960 to the sum. 2^32 / 48960 is 87724, and the
    // inclusive bound adds one more row: 87725 rows give at least 4295016000, just above
    // 4294967296.
    for (uint64_t r = 0; r <= (uint64_t{1} << 32) / (192 * 255); ++r)
        achievements.Add(row);
    ASSERT_TRUE(achievements.SumReaches32Bits());
    *data.Find("achievement") = achievements;
    Write(data);
    GameTableLoader loader;
    EXPECT_EQ(77, ResultOfStep(&loader, 6));
    // The loader must keep the full sum; cut to 32 bits it would equal what a four-byte trailer
    // can hold, and the file would pass.
    EXPECT_EQ(achievements.Sum(), loader.GetSum());
}

TEST_F(GameTableLoaderTest, CountZeroIsAcceptedExceptForHeroLevelsAndWorldPurchases)
{
    struct EmptyTable {
        const char* name;
        int step;
        int result;
    };
    // The two tables that may not be empty answer with the same codes as for a wrong sum.
    const EmptyTable cases[] = {
        {"characterproperties", 0, -1}, {"itemdrop", 8, -9}, {"herolvtable", 10, 110}, {"worldbuy", 11, 120}};
    for (const EmptyTable& zero : cases) {
        testsupport::MinimumGameData data;
        *data.Find(zero.name) = testsupport::TableFixtureFile(data.Find(zero.name)->Name(), 1);
        Write(data);
        GameTableLoader loader;
        EXPECT_EQ(zero.result, ResultOfStep(&loader, zero.step)) << zero.name;
    }
}

TEST_F(GameTableLoaderTest, HeroLevelIndexBreakStopsReadingAndAFailedStepRunsAgain)
{
    testsupport::MinimumGameData data;
    testsupport::TableFixtureFile levels = testsupport::TableFixtureFile::Of<testsupport::HeroLevelFileRow>();
    // The third row should have index 2, so reading stops at 5. The experience values are 100,
    // 200, 600 and 400.
    for (uint8_t index : {0, 1, 5, 3}) {
        testsupport::HeroLevelFileRow row;
        row.index = index;
        row.experience = 100 * (index + 1);
        levels.Add(row);
    }
    *data.Find("herolvtable") = levels;
    Write(data);
    GameTableLoader loader;
    EXPECT_EQ(110, ResultOfStep(&loader, 10));
    UserDataManager* player = UserDataManager::GetInstance();
    // Rows read before the break stay in the player data even though the step failed, so level 1
    // has its 200 and level 2 is still empty.
    EXPECT_EQ(200, player->GetLevelExpThreshold(1));
    EXPECT_EQ(0, player->GetLevelExpThreshold(2));

    Write(testsupport::MinimumGameData());
    // The same loader is used again: the failed step did not advance, so one call with good files
    // completes step 10 and returns -11.
    EXPECT_EQ(-11, loader.LoadNextTable());
    EXPECT_EQ(300, player->GetLevelExpThreshold(2));
}

TEST_F(GameTableLoaderTest, HugeCountIsRejectedBeforeAnyRecordIsRead)
{
    // One count is far larger than the file and the other is negative; both must fail before a
    // character is stored.
    for (int32_t count : {1 << 30, -1}) {
        testsupport::MinimumGameData data;
        data.Find("characterproperties")->SetDeclaredCount(count);
        Write(data);
        GameTableLoader loader;
        EXPECT_EQ(11, loader.LoadNextTable()) << count;
        EXPECT_EQ(nullptr, GameDataTable::GetInstance()->FindCharacter(testsupport::MinimumGameData::kHeroId));
    }
}

TEST_F(GameTableLoaderTest, SecondFullLoadGivesTheSameHolders)
{
    Write(testsupport::MinimumGameData());
    GameTableLoader loader;
    auto loadAll = [&loader] {
        int result = -1;
        // The loop ends at 0, which is a finished load, or at a positive failure code; the call
        // limit stops it if neither comes.
        for (int call = 0; call < kStepCount && result < 0; ++call)
            result = loader.LoadNextTable();
        return result;
    };
    ASSERT_EQ(0, loadAll());
    // This has to be a copy. The second load fills the same table again, so a reference would
    // compare the table with itself.
    const InfiniteModeTable first = *GameDataTable::GetInstance()->GetInfiniteModeTable();
    const int stages = StageTable::GetInstance()->CountStages(0);
    ASSERT_EQ(0, loadAll());
    const InfiniteModeTable& second = *GameDataTable::GetInstance()->GetInfiniteModeTable();
    EXPECT_EQ(first.levelRowCount, second.levelRowCount);
    EXPECT_EQ(first.WaveEntryCount(), second.WaveEntryCount());
    EXPECT_EQ(0, std::memcmp(first.values, second.values, sizeof first.values));
    EXPECT_EQ(0, std::memcmp(first.levelRows, second.levelRows, sizeof first.levelRows));
    EXPECT_EQ(stages, StageTable::GetInstance()->CountStages(0));
}

} // namespace
