/*
 * Runs the game data generator as a separate program into a folder of the test and checks the
 * files it leaves there. Run starts the tool and catches its output in two files, which Read
 * brings back for comparison, so output has to be read before the next Run replaces it. The table
 * of record sizes drives both the format check and the repeat check. Two tests use the home option
 * and look for the files where the game itself keeps its save folder.
 */
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/GameDataTable.h"
#include "tests/support/app/TestRoots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

using testsupport::TestRoots;

namespace {

// Bytes per record by table name. A record whose layout changes needs its size changed here too;
// "worldbuy", for instance, is 1 + 4 + 4 + 2 + 4 + 32 = 47.
const std::map<std::string, size_t> kRecordBytes = {
    {"characterproperties", 240},
    {"itemproperties", 144},
    {"skillproperties", 124},
    {"baselevelup", 156},
    {"maplist", 178},
    {"mapenemy", 84},
    {"achievement", 242},
    {"enermycostume", 42},
    {"itemdrop", 82},
    {"infinity", 74},
    {"herolvtable", 37},
    {"worldbuy", 47},
    {"slt", 54},
};

// Reads from the highest byte down, so 01 02 00 00 gives 513. The cast stops bytes above 127 from
// turning negative; the caller makes sure that four bytes are there.
uint32_t Little32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

class GenGameDataTest : public ::testing::Test {
  protected:
    // Runs the tool (0 on success); its standard output and error go to files of the test folder.
    int Run(const std::string& arguments) const
    {
        const std::string command =
            std::string("'") + GEN_GAME_DATA_PATH + "' " + arguments + " > '" + Out() + "' 2> '" + Err() + "'";
        // This is the raw status of the shell command, good for telling 0 from failure but not an
        // exit code as such.
        return std::system(command.c_str());
    }
    std::string Out() const { return m_roots.Base() + "/out.txt"; }
    std::string Err() const { return m_roots.Base() + "/err.txt"; }
    static std::string Read(const std::string& path)
    {
        std::string bytes;
        TestRoots::ReadFile(path, &bytes);
        return bytes;
    }
    static std::string Quoted(const std::string& path) { return "'" + path + "'"; }

    TestRoots m_roots;
};

TEST_F(GenGameDataTest, WritesThirteenWellFormedTables)
{
    const std::string save = m_roots.Base() + "/save";
    ASSERT_EQ(0, Run(Quoted(save)));

    for (const auto& [name, recordBytes] : kRecordBytes) {
        const std::string bytes = Read(save + "/bin/" + name + ".bin");
        ASSERT_GE(bytes.size(), 8u) << name;
        const int32_t count = static_cast<int32_t>(Little32(bytes, 0));
        EXPECT_GT(count, 0) << name;
        // Four bytes of count, the records, four bytes of sum: two "worldbuy" records make 8 + 94
        // = 102 bytes.
        EXPECT_EQ(8 + count * recordBytes, bytes.size()) << name;
        uint64_t sum = 0;
        // Stops before the last four bytes, so the sum covers the count and the records but not
        // itself.
        for (size_t i = 0; i + 4 < bytes.size(); ++i)
            sum += static_cast<uint8_t>(bytes[i]);
        EXPECT_EQ(sum, Little32(bytes, bytes.size() - 4)) << name;
        EXPECT_NE(std::string::npos, Read(Out()).find("bin/" + name + ".bin " + std::to_string(count) + " records"));
    }
    // The mask drops the file type bits; what remains must be full access for the owner and none
    // for anybody else.
    EXPECT_EQ(std::filesystem::perms::owner_all,
              std::filesystem::status(save + "/bin").permissions() & std::filesystem::perms::all);
}

TEST_F(GenGameDataTest, SecondRunGivesIdenticalBytes)
{
    const std::string save = m_roots.Base() + "/save";
    ASSERT_EQ(0, Run(Quoted(save)));
    std::map<std::string, std::string> first;
    for (const auto& entry : kRecordBytes)
        first[entry.first] = Read(save + "/bin/" + entry.first + ".bin");
    const std::string firstOutput = Read(Out());

    // Goes into the same folder, so the tool also has to cope with its own earlier files.
    ASSERT_EQ(0, Run(Quoted(save)));
    for (const auto& entry : kRecordBytes)
        EXPECT_EQ(first[entry.first], Read(save + "/bin/" + entry.first + ".bin")) << entry.first;
    EXPECT_EQ(firstOutput, Read(Out()));
}

TEST_F(GenGameDataTest, HomeOptionFillsTheGamesSaveFolder)
{
    ASSERT_EQ(0, Run("--home " + Quoted(m_roots.Home())));
    UserDataManager::Initialize();
    EXPECT_EQ(m_roots.Home() + "/Library/Caches/glimmerfolk", UserDataManager::GetInstance()->GetSaveFolderPath());
    EXPECT_TRUE(GameDataTable::GetInstance()->LoadSlotTable(false));
}

TEST_F(GenGameDataTest, RegularFileAsTargetFailsAndWritesNothing)
{
    const std::string target = m_roots.Base() + "/plain";
    TestRoots::WriteFile(target, "keep");

    // The second path lies below a regular file, so no folder can be made there; both must fail
    // with the message and leave the file's content alone.
    for (const std::string& path : {target, target + "/below"}) {
        EXPECT_NE(0, Run(Quoted(path))) << path;
        EXPECT_NE(std::string::npos, Read(Err()).find("is not a folder")) << path;
        EXPECT_EQ("keep", Read(target));
    }
    EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
}

TEST_F(GenGameDataTest, WritesAMapPerStageAndTheSkillTexts)
{
    ASSERT_EQ(0, Run("--home " + Quoted(m_roots.Home())));
    const std::string saveFolder = m_roots.Home() + "/Library/Caches/glimmerfolk";
    // More than 100 bytes tells a real map from an empty or broken file.
    for (const char* name : {"stage_0_0", "stage_0_1", "stage_1_0"})
        EXPECT_GT(Read(saveFolder + "/map/" + name).size(), 100u) << name;
    const std::string texts = Read(saveFolder + "/bin/string_en.xml");
    EXPECT_NE(std::string::npos, texts.find("name=\"skill_desc_0\""));
    EXPECT_NE(std::string::npos, texts.find("name=\"skill_desc_10\""));
}

} // namespace
