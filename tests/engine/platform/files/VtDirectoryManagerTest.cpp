/*
 * Covers folder checks, folder creation and parent paths, including the misuse that ends the
 * process instead of returning an error. Ordinary tests work in temporary roots on the real file
 * system. The death tests run the call in a child process and match its exit code 1 and message.
 */
#include "engine/platform/files/VtDirectoryManager.h"

#include "tests/support/app/RegexText.h"
#include "tests/support/app/TestRoots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

using testsupport::TestRoots;

// The parent path comes back as a malloc string owned by the caller, so it is copied and freed
// here.
std::string Parent(const char* path)
{
    char* parent = VtDirectoryManager::Util_GetParentPath(path);
    std::string text = parent;
    std::free(parent);
    return text;
}

TEST(DirectoryManager, ExistIsTrueOnlyForFolders)
{
    TestRoots roots;
    TestRoots::WriteFile(roots.Home() + "/file.bin", "x");
    EXPECT_TRUE(VtDirectoryManager::Exist(roots.Base().c_str(), "home"));
    EXPECT_FALSE(VtDirectoryManager::Exist(roots.Home().c_str(), "file.bin"));
    EXPECT_FALSE(VtDirectoryManager::Exist(roots.Home().c_str(), "missing"));
}

TEST(DirectoryManager, CreateMakesAPrivateFolder)
{
    TestRoots roots;
    EXPECT_EQ(0, VtDirectoryManager::Create(roots.Home().c_str(), "saves"));
    struct stat info {};
    ASSERT_EQ(0, ::stat((roots.Home() + "/saves").c_str(), &info));
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask strips the file type from the mode and leaves the permission bits; 0700 gives
    // access to the owner alone.
    EXPECT_EQ(0700u, info.st_mode & 0777u);
}

TEST(DirectoryManager, ParentPathDropsTheLastComponentOrTrailingSlash)
{
    // A trailing slash counts as the thing to drop, so "/a/b/" loses only the slash and still
    // names the same folder.
    EXPECT_EQ("/a/b", Parent("/a/b/c"));
    EXPECT_EQ("/a/b", Parent("/a/b/"));
    EXPECT_EQ("a", Parent("a/b"));
}

TEST(DirectoryManagerDeathTest, ParentOfARootPathEndsTheProcess)
{
    // Neither path has a parent to return: the only slash of "/x" is its first character, and
    // "plain" has none.
    const std::string method = "VtDirectoryManager::Util_GetParentPath( const char* pPath) Error!!!   ";
    EXPECT_EXIT(Parent("/x"), testing::ExitedWithCode(1),
                testsupport::RegexEscaped(method + "pPath is rootPath or invalid string : /x"));
    EXPECT_EXIT(Parent("plain"), testing::ExitedWithCode(1),
                testsupport::RegexEscaped(method + "pPath is rootPath or invalid string : plain"));
}

TEST(DirectoryManagerDeathTest, CreateOfAnExistingFolderEndsTheProcess)
{
    TestRoots roots;
    const std::string home = roots.Home();
    EXPECT_EXIT(
        VtDirectoryManager::Create(home.c_str()), testing::ExitedWithCode(1),
        testsupport::RegexEscaped("VtDirectoryManager::Create( const char* pPath ) Error!!!   pPath already exists."));
    // Both "no" and "such" are absent. The message names the parent, which must exist before a
    // folder can be made in it.
    EXPECT_EXIT(VtDirectoryManager::Create((home + "/no/such").c_str()), testing::ExitedWithCode(1),
                testsupport::RegexEscaped(home + "/no is wrong path"));
}

} // namespace
