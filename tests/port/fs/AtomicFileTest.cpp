/*
 * Checks that a file is replaced as a whole or not at all: new bytes go to a temporary, and a
 * rename puts it in the target's place. Each test writes through AtomicFile and then looks at the
 * disk itself, at the bytes, the mode, links and the number of entries in the folder. A temporary
 * left behind shows up as an extra entry, which is why most of the tests work in a folder of their
 * own. The last test also joins two files in an AtomicFileBatch and watches both renames through
 * the commit observer.
 */
#include "port/fs/AtomicFile.h"

#include "port/fs/AtomicFileBatch.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/standins/FullDisk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::TestRoots;
namespace fs = std::filesystem;

// Counts files, folders and links directly in the folder, without "." and ".." and without
// descending. The iterator throws if the folder does not exist.
size_t EntriesIn(const std::string& folder)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// An empty folder of the test's own: the home holds the file layer's folders after the
// first test of a process.
std::string OwnFolder(const TestRoots& roots)
{
    const std::string folder = roots.Home() + "/atomic";
    fs::create_directories(folder);
    return folder;
}

TEST(AtomicFile, ReplacesTheTargetWithAPrivateFileAndLeavesNoTemporary)
{
    TestRoots roots;
    const std::string folder = OwnFolder(roots);
    const std::string target = folder + "/save.dat";
    TestRoots::WriteFile(target, "old");
    // The length is passed separately and leaves out the closing null: "new bytes" has 9
    // characters.
    ASSERT_TRUE(port::AtomicFile::WriteWhole(target, "new bytes", 9));
    std::string bytes;
    ASSERT_TRUE(TestRoots::ReadFile(target, &bytes));
    EXPECT_EQ("new bytes", bytes);
    struct stat info {};
    ASSERT_EQ(0, ::stat(target.c_str(), &info));
    // st_mode also carries the file type, so the mask keeps only the permission bits. 0600 lets
    // the owner read and write and gives others nothing.
    EXPECT_EQ(0600u, info.st_mode & 0777u);
    EXPECT_EQ(1u, EntriesIn(folder));
}

// Three writes fail to finish for different reasons, and the checks at the end cover them
// together: the old bytes are still there, and the single entry shows that no attempt left its
// temporary.
TEST(AtomicFile, FailedOrDiscardedWritesKeepTheOldFile)
{
    TestRoots roots;
    const std::string folder = OwnFolder(roots);
    const std::string target = folder + "/save.dat";
    TestRoots::WriteFile(target, "old");

    {
        // The scope ends the full disk before the next block, whose Open and Write have to
        // succeed.
        testsupport::FullDisk fullDisk;
        EXPECT_FALSE(port::AtomicFile::WriteWhole(target, "new", 3));
    }
    {
        port::AtomicFile file(target);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("half", 4));
    } // destroyed without Commit
    EXPECT_FALSE(port::AtomicFile::WriteWhole(folder + "/no/such/folder/x", "x", 1));

    std::string bytes;
    ASSERT_TRUE(TestRoots::ReadFile(target, &bytes));
    EXPECT_EQ("old", bytes);
    EXPECT_EQ(1u, EntriesIn(folder));
}

// A rename replaces the name itself and does not follow a link there. The file the link pointed to
// keeps its bytes, and the link's name becomes a file of its own.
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

// The observer sees each rename, single or batched, with the new bytes already in the
// temporary and the target still old; refusing one fails that commit alone.
TEST(AtomicFile, TheCommitObserverSeesEveryRenameBeforeItHappens)
{
    TestRoots roots;
    const std::string folder = OwnFolder(roots);
    const std::string first = folder + "/first.dat";
    const std::string second = folder + "/second.dat";
    TestRoots::WriteFile(first, "old");
    std::vector<std::string> seen;
    port::AtomicFile::SetCommitObserver([&](const std::string& temporary, const std::string& target) {
        // The results of both reads are ignored on purpose: second.dat does not exist yet, so its
        // current text stays empty and is recorded as over ''.
        std::string pending;
        std::string current;
        TestRoots::ReadFile(temporary, &pending);
        TestRoots::ReadFile(target, &current);
        seen.push_back(fs::path(target).filename().string() + " " + pending + " over '" + current + "'");
        return target != second;
    });
    EXPECT_TRUE(port::AtomicFile::WriteWhole(first, "one", 3));
    port::AtomicFileBatch batch;
    port::AtomicFile a(first);
    port::AtomicFile b(second);
    // CommitInto succeeds for both files, also for the one the observer will refuse: the renames
    // wait for batch.Commit().
    ASSERT_TRUE(a.Open() && a.Write("two", 3) && a.CommitInto(batch));
    ASSERT_TRUE(b.Open() && b.Write("new", 3) && b.CommitInto(batch));
    // A batch is not undone as a whole. The refused second file makes the result false, while the
    // first file's rename stands, as the bytes "two" show below.
    EXPECT_FALSE(batch.Commit());
    // The observer holds references to this test's locals, so it has to be removed before they go
    // out of scope.
    port::AtomicFile::SetCommitObserver({});

    EXPECT_EQ(
        (std::vector<std::string>{"first.dat one over 'old'", "first.dat two over 'one'", "second.dat new over ''"}),
        seen);
    std::string bytes;
    ASSERT_TRUE(TestRoots::ReadFile(first, &bytes));
    EXPECT_EQ("two", bytes);
    EXPECT_FALSE(fs::exists(second));
    EXPECT_EQ(1u, EntriesIn(folder)) << "no temporary is left";
}

} // namespace
