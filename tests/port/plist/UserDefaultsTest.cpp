#include "port/plist/UserDefaults.h"

#include "port/core/Settings.h"
#include "port/plist/PropertyList.h"
#include "tests/support/app/RegressionInputs.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/FullDisk.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class UserDefaults : public testsupport::TempHomeTest {};

mode_t ModeOf(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

TEST_F(UserDefaults, ReadsTheSeededFileByKindOfValue)
{
    Json::Value seed(Json::objectValue);
    seed["retryCount"] = 1;
    seed["name"] = "kim";
    seed["count"] = "42";
    seed["flag"] = "YES";
    seed["list"].append(1);
    testsupport::SdkFixtures::SeedUserDefaults(seed);

    EXPECT_EQ(1, port::UserDefaults::Integer("retryCount"));
    EXPECT_EQ("kim", port::UserDefaults::Text("name").value_or("?"));
    EXPECT_FALSE(port::UserDefaults::Text("retryCount"));
    EXPECT_EQ(42, port::UserDefaults::Integer("count"));
    EXPECT_TRUE(port::UserDefaults::Flag("flag"));
    EXPECT_TRUE(port::UserDefaults::Object("list").isArray());
    EXPECT_TRUE(port::UserDefaults::Object("missing").isNull());
    EXPECT_EQ(0, port::UserDefaults::Integer("missing"));
    EXPECT_FALSE(port::UserDefaults::Flag("missing"));
}

TEST_F(UserDefaults, SynchronizeWritesAPrivateFileNamedByTheBundleIdentifier)
{
    port::Settings::Set("bundle_identifier", "com.example.game");
    port::UserDefaults::Set("a", "1");
    port::UserDefaults::Set("b", 2);
    port::UserDefaults::Remove("b");
    ASSERT_TRUE(port::UserDefaults::Synchronize());

    const std::string path = m_roots.Home() + "/Library/Preferences/com.example.game.plist";
    EXPECT_EQ(path, port::UserDefaults::FilePath());
    EXPECT_EQ(0600u, ModeOf(path));
    EXPECT_EQ(0700u, ModeOf(m_roots.Home() + "/Library/Preferences"));
    Json::Value expected(Json::objectValue);
    expected["a"] = "1";
    EXPECT_EQ(expected, port::PropertyList::ReadFile(path).value_or(Json::Value()));
}

TEST_F(UserDefaults, AFailedSynchronizeKeepsTheOldFile)
{
    port::UserDefaults::Set("a", "old");
    ASSERT_TRUE(port::UserDefaults::Synchronize());
    port::UserDefaults::Set("a", "new");
    {
        testsupport::FullDisk fullDisk;
        EXPECT_FALSE(port::UserDefaults::Synchronize());
    }
    EXPECT_EQ("old",
              port::PropertyList::ReadFile(port::UserDefaults::FilePath()).value_or(Json::Value())["a"].asString());
    EXPECT_EQ("new", port::UserDefaults::Text("a").value_or("?"));
}

TEST_F(UserDefaults, ADamagedFileReadsAsEmptyWithOneLogLine)
{
    testsupport::TestRoots::WriteFile(port::UserDefaults::FilePath(), "<plist><dict><key>a</key>");
    testsupport::LogCapture log;
    EXPECT_TRUE(port::UserDefaults::Object("a").isNull());
    EXPECT_EQ(0, port::UserDefaults::Integer("b"));
    EXPECT_EQ(1u, log.Count());
}

// Numbers no 64-bit integer holds, and property lists libplist would stop the program on:
// each reads as nothing with one line.
TEST_F(UserDefaults, HostileValuesAndFilesReadAsNothingWithOneLine)
{
    struct Case {
        const char* file;
        const char* line;
    };
    const Case cases[] = {
        {"preferences-retrycount-real-1e19.plist", "JsonNumber : [retryCount] is out of range"},
        {"plist-binary-key-with-nul.plist", "UserDefaults : the preferences file does not parse; starting empty"},
    };
    for (const Case& damaged : cases) {
        SCOPED_TRACE(damaged.file);
        port::UserDefaults::Reload();
        testsupport::TestRoots::WriteFile(port::UserDefaults::FilePath(),
                                          testsupport::RegressionInputs::Bytes(damaged.file));
        testsupport::LogCapture log;
        EXPECT_EQ(0, port::UserDefaults::Integer("retryCount"));
        EXPECT_EQ(1u, log.Count());
        EXPECT_EQ(1u, log.Count(damaged.line));
    }
}

TEST_F(UserDefaults, IntegersReadAsThePlatformReadsThem)
{
    Json::Value seed(Json::objectValue);
    seed["real"] = 3.9;
    seed["negative"] = -2.5;
    seed["yes"] = true;
    seed["text"] = "17 apples";
    seed["list"].append(1);
    testsupport::SdkFixtures::SeedUserDefaults(seed);

    EXPECT_EQ(3, port::UserDefaults::Integer("real"));
    EXPECT_EQ(-2, port::UserDefaults::Integer("negative"));
    EXPECT_EQ(1, port::UserDefaults::Integer("yes"));
    EXPECT_EQ(17, port::UserDefaults::Integer("text"));
    EXPECT_EQ(0, port::UserDefaults::Integer("list"));
}

} // namespace
