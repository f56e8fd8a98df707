/*
 * Checks the folder and file helpers against a real directory tree. Creation has to give private
 * folders and stop at links and files, and containment is judged by where a path really leads, not
 * by how it is spelled. The tests build links between the home, the bundle and neighbouring
 * folders to tell the two apart. The remaining tests cover modification times and the names given
 * to files that are set aside.
 */
#include "port/fs/FileSystem.h"

#include "tests/support/app/TestRoots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::TestRoots;
namespace fs = std::filesystem;

// Gives the permission bits, or 0 when the path cannot be examined, so a folder that was never
// made fails a comparison with 0700.
unsigned ModeOf(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777u : 0u;
}

TEST(FileSystem, CreatesPrivateFolders)
{
    TestRoots roots;
    EXPECT_TRUE(port::FileSystem::CreateFolders(roots.Home() + "/a/b/c"));
    EXPECT_EQ(0700u, ModeOf(roots.Home() + "/a"));
    // Both ends of the new path are checked, because the folders made on the way have to be as
    // private as the last one.
    EXPECT_EQ(0700u, ModeOf(roots.Home() + "/a/b/c"));
    EXPECT_TRUE(port::FileSystem::CreateFoldersInside(roots.Home(), "x/y"));
    EXPECT_EQ(0700u, ModeOf(roots.Home() + "/x/y"));
}

TEST(FileSystem, CreateInsideNeverPassesThroughALinkOrAFile)
{
    TestRoots roots;
    // The link leads to a real folder, so ordinary creation would pass through it and make "new"
    // in the bundle. The last check looks for exactly that.
    ASSERT_EQ(0, ::symlink(roots.Bundle().c_str(), (roots.Home() + "/link").c_str()));
    TestRoots::WriteFile(roots.Home() + "/file", "x");
    EXPECT_FALSE(port::FileSystem::CreateFoldersInside(roots.Home(), "link/new"));
    EXPECT_FALSE(port::FileSystem::CreateFoldersInside(roots.Home(), "file/new"));
    EXPECT_FALSE(fs::exists(roots.Bundle() + "/new"));
}

// The deepest folder on the way that exists decides: a link out of the folder (dangling, or
// pointing up) leads out, also with missing folders after it; folders that do not exist lead
// nowhere, and a missing folder holds nothing.
TEST(FileSystem, ContainmentFollowsTheDeepestFolderThatExists)
{
    TestRoots roots;
    const std::string home = roots.Home();
    fs::create_directories(home + "/in");
    ASSERT_EQ(0, ::symlink(roots.Bundle().c_str(), (home + "/out").c_str()));
    // "up" leads to the parent of home. It is therefore outside home/in as well as outside home,
    // and the table asks about both.
    ASSERT_EQ(0, ::symlink((home + "/..").c_str(), (home + "/in/up").c_str()));
    // The target "gone" would lie inside home, but it does not exist. The link still counts as
    // leading out, unlike a plain missing folder.
    ASSERT_EQ(0, ::symlink((home + "/gone").c_str(), (home + "/dangling").c_str()));
    const struct {
        std::string folder, relative;
        bool inside;
    } cases[] = {
        {home, "file", true},
        {home, "in/file", true},
        {home, "out/file", false},
        {home, "out/missing/file", false},
        {home + "/in", "up/file", false},
        {home, "in/up/file", false},
        {home, "dangling/file", false},
        {home, "missing/file", true},
        {home, "in/missing/deeper/file", true},
        {home + "/missing", "file", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.inside, port::FileSystem::IsInside(c.folder, c.relative)) << c.folder << " + " << c.relative;
}

// The link leads to "inX", whose path begins with the same characters as the root "in". Comparing
// the paths as bare text would take it for a part of the root; the match has to end at a folder
// boundary. The real folder in/X shows that the name X is not what gets refused.
TEST(FileSystem, AFolderWhoseNameExtendsTheRootsIsOutsideIt)
{
    TestRoots roots;
    const std::string root = roots.Home() + "/in";
    fs::create_directories(root + "/X");
    fs::create_directories(root + "X");
    ASSERT_EQ(0, ::symlink((root + "X").c_str(), (root + "/sibling").c_str()));
    const struct {
        std::string relative;
        bool inside;
    } cases[] = {
        {"X/file", true},
        {"sibling/file", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.inside, port::FileSystem::IsInside(root, c.relative)) << c.relative;
}

TEST(FileSystem, ModificationTimeRoundTrips)
{
    TestRoots roots;
    const std::string path = roots.Home() + "/f";
    TestRoots::WriteFile(path, "x");
    ASSERT_TRUE(port::FileSystem::SetModificationTime(path, 1600000000));
    int64_t seconds = 0;
    ASSERT_TRUE(port::FileSystem::GetModificationTime(path, &seconds));
    EXPECT_EQ(1600000000, seconds);
    // A missing file makes the call fail.
    EXPECT_FALSE(port::FileSystem::SetModificationTime(roots.Home() + "/missing", 1));
}

// Each damaged copy keeps its own name: a second damage never replaces the first copy.
TEST(FileSystem, SetAsideNeverReplacesAnEarlierCopy)
{
    TestRoots roots;
    const std::string path = roots.Home() + "/save.dat";
    // The plain suffix is used first, then numbers from 1 upward, so three rounds give .bad,
    // .bad.1 and .bad.2.
    const char* expected[] = {"/save.dat.bad", "/save.dat.bad.1", "/save.dat.bad.2"};
    for (int round = 0; round < 3; ++round) {
        TestRoots::WriteFile(path, "copy " + std::to_string(round));
        EXPECT_EQ(roots.Home() + expected[round], port::FileSystem::SetAside(path, ".bad"));
        // The file is moved, not copied, so the next round writes a new one under the old name.
        EXPECT_FALSE(fs::exists(path));
    }
    std::string first;
    ASSERT_TRUE(TestRoots::ReadFile(roots.Home() + "/save.dat.bad", &first));
    EXPECT_EQ("copy 0", first);
    // An empty result means that nothing was set aside, here because there is no such file.
    EXPECT_EQ("", port::FileSystem::SetAside(roots.Home() + "/missing.dat", ".bad"));
}

} // namespace
