/*
 * Checks the preferences store: how stored values convert to the type asked for, what Synchronize
 * writes, and what becomes of files that cannot be read. Tests put a file at FilePath or call Set,
 * read back through the static accessors, then compare the file or the captured log. Set changes
 * only the values in memory until Synchronize succeeds. Values stay loaded between calls, so a
 * test that swaps the file has to call Reload.
 */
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

#include <cstdio>
#include <sys/stat.h>
#include <vector>

namespace {

class UserDefaults : public testsupport::TempHomeTest {};

// Keeps only the permission bits, so a regular file's 0100600 becomes 0600. A path that cannot be
// examined gives 0, which matches none of the expected modes.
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
    // Text does not convert: the number 1 gives no value. Integer does convert, so the text "42"
    // reads as 42 below.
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
    // The identifier becomes the file name, so it is set before the store is used.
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
    // Comparing the whole object also shows that b, set and then removed, left no entry behind.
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
    // The text stops after a key with no value or closing tags. Two lookups follow but one log
    // line is expected, so the second lookup does not report the damage again.
    testsupport::TestRoots::WriteFile(port::UserDefaults::FilePath(), "<plist><dict><key>a</key>");
    testsupport::LogCapture log;
    EXPECT_TRUE(port::UserDefaults::Object("a").isNull());
    EXPECT_EQ(0, port::UserDefaults::Integer("b"));
    EXPECT_EQ(1u, log.Count());
}

// Numbers no 64-bit integer holds, and property lists libplist would stop the program on
// (a NUL in a key; nesting 200,000 levels deep, which it builds and frees one stack frame
// per level): each reads as nothing, with one line saying so, and a file that is refused
// whole is kept aside for a later look.
TEST_F(UserDefaults, HostileValuesAndFilesReadAsNothingWithOneLine)
{
    const std::string path = port::UserDefaults::FilePath();
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::string keptAside =
        "UserDefaults : the preferences file does not parse; kept as " + name + ".damaged, starting empty";
    // The lines are the complete log expected, in order. The flag tells whether the whole file is
    // refused and moved to the ".damaged" name; in the first row only one value is out of range,
    // so the file stays where it is.
    struct Case {
        const char* file;
        std::vector<std::string> lines;
        bool setAside;
    };
    const Case cases[] = {
        {"preferences-retrycount-real-1e19.plist", {"JsonNumber : [retryCount] is out of range"}, false},
        {"plist-binary-key-with-nul.plist", {keptAside}, true},
        {"plist-xml-nested-200k.plist.gz",
         {"PropertyList : [" + name + "] nests deeper than 128 levels or repeats its objects past its size; not read",
          keptAside},
         true},
    };
    for (const Case& damaged : cases) {
        SCOPED_TRACE(damaged.file);
        // Forgets what the previous round loaded. The new file is written after this call and
        // still gets read, because loading waits for the first lookup.
        port::UserDefaults::Reload();
        const std::string bytes = testsupport::RegressionInputs::Bytes(damaged.file);
        testsupport::TestRoots::WriteFile(path, bytes);
        // Capturing starts after the file is written, so the log holds just what the lookup
        // causes.
        testsupport::LogCapture log;
        EXPECT_EQ(0, port::UserDefaults::Integer("retryCount"));
        EXPECT_EQ(damaged.lines, log.Lines());
        std::string aside;
        EXPECT_EQ(damaged.setAside, testsupport::TestRoots::ReadFile(path + ".damaged", &aside));
        EXPECT_EQ(damaged.setAside ? bytes : "", aside);
        // Without this the next refused file would find the name taken and go to ".damaged.1", and
        // the check would read the earlier round's bytes.
        std::remove((path + ".damaged").c_str());
    }
}

// The file moved aside is not replaced by the next one, and the defaults written after it
// read back whole.
TEST_F(UserDefaults, ADamagedFileKeptAsideLeavesRoomForNewDefaults)
{
    const std::string path = port::UserDefaults::FilePath();
    testsupport::TestRoots::WriteFile(path + ".damaged", "first");
    testsupport::TestRoots::WriteFile(path, "second");
    // This lookup triggers the load: "second" is no property list, and since ".damaged" already
    // exists it moves to ".damaged.1".
    EXPECT_TRUE(port::UserDefaults::Object("a").isNull());
    port::UserDefaults::Set("a", "new");
    ASSERT_TRUE(port::UserDefaults::Synchronize());
    std::string kept;
    ASSERT_TRUE(testsupport::TestRoots::ReadFile(path + ".damaged", &kept));
    EXPECT_EQ("first", kept);
    ASSERT_TRUE(testsupport::TestRoots::ReadFile(path + ".damaged.1", &kept));
    EXPECT_EQ("second", kept);
    // Drops the values in memory, so "new" can only come from the file.
    port::UserDefaults::Reload();
    EXPECT_EQ("new", port::UserDefaults::Text("a").value_or("?"));
}

TEST_F(UserDefaults, IntegersReadAsThePlatformReadsThem)
{
    Json::Value seed(Json::objectValue);
    // Reals are cut toward zero, not rounded down: 3.9 gives 3 and -2.5 gives -2, where rounding
    // down would give -3. Text yields its leading digits, and a list yields 0.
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
