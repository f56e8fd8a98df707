#include "port/fs/AtomicFile.h"
#include "tests/support/app/TestRoots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::TestRoots;
namespace fs = std::filesystem;

size_t EntriesIn(const std::string& folder)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicFile, ReplacesTheTargetWithAPrivateFileAndLeavesNoTemporary)
{
    TestRoots roots;
    const std::string target = roots.Home() + "/save.dat";
    TestRoots::WriteFile(target, "old");
    ASSERT_TRUE(port::AtomicFile::WriteWhole(target, "new bytes", 9));
    std::string bytes;
    ASSERT_TRUE(TestRoots::ReadFile(target, &bytes));
    EXPECT_EQ("new bytes", bytes);
    struct stat info {};
    ASSERT_EQ(0, ::stat(target.c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777u);
    EXPECT_EQ(1u, EntriesIn(roots.Home()));
}

TEST(AtomicFile, FailedOrDiscardedWritesKeepTheOldFile)
{
    TestRoots roots;
    const std::string target = roots.Home() + "/save.dat";
    TestRoots::WriteFile(target, "old");

    port::AtomicFile::SetFailWritesForTesting(true);
    EXPECT_FALSE(port::AtomicFile::WriteWhole(target, "new", 3));
    port::AtomicFile::SetFailWritesForTesting(false);
    {
        port::AtomicFile file(target);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("half", 4));
    } // destroyed without Commit
    EXPECT_FALSE(port::AtomicFile::WriteWhole(roots.Home() + "/no/such/folder/x", "x", 1));

    std::string bytes;
    ASSERT_TRUE(TestRoots::ReadFile(target, &bytes));
    EXPECT_EQ("old", bytes);
    EXPECT_EQ(1u, EntriesIn(roots.Home()));
}

TEST(AtomicFile, ReplacesALinkInsteadOfWritingThroughIt)
{
    TestRoots roots;
    const std::string victim = roots.Bundle() + "/victim.txt";
    TestRoots::WriteFile(victim, "safe");
    const std::string link = roots.Home() + "/save.dat";
    ASSERT_EQ(0, ::symlink(victim.c_str(), link.c_str()));
    ASSERT_TRUE(port::AtomicFile::WriteWhole(link, "new", 3));
    std::string bytes;
    ASSERT_TRUE(TestRoots::ReadFile(victim, &bytes));
    EXPECT_EQ("safe", bytes);
    EXPECT_FALSE(fs::is_symlink(link));
}

} // namespace
