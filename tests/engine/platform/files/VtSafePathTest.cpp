/*
 * Checks the two stages that keep a file name inside its folder. The first judges the text of the
 * name alone, with a flag that says whether it may contain folders. Join then looks at the real
 * file system, where a harmless-looking name can still lead out through a symbolic link. Join
 * returns false and logs a refusal, but accepts names whose folders do not exist.
 */
#include "engine/platform/files/VtSafePath.h"

#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

TEST(SafePath, AcceptsOnlyPlainRelativeNames)
{
    struct Case {
        const char* name;
        bool withFolders;
        bool accepted;
    };
    // Dots are refused only as a whole component, so "..hidden" passes while ".." and "./x" do
    // not. Empty components, spaces, backslashes and bytes outside ASCII are refused as well,
    // whether or not they form valid UTF-8.
    const Case cases[] = {
        {"table.bin", false, true}, {"bin/table.bin", true, true}, {"bin/table.bin", false, false},
        {"a-b_c.9", false, true},   {"../x", true, false},         {"a/../../x", true, false},
        {"/abs", true, false},      {"a//b", true, false},         {"a/", true, false},
        {".", false, false},        {"..", false, false},          {"", false, false},
        {"a b", false, false},      {"a\\b", true, false},         {"caf\xc3\xa9", false, false},
        {"bad\xff", false, false},  {"./x", true, false},          {"..hidden", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.accepted, VtSafePath::IsAcceptable(c.name, c.withFolders)) << "[" << c.name << "]";
    EXPECT_FALSE(VtSafePath::IsAcceptable(nullptr, true));
}

TEST(SafePath, JoinRefusesNamesThatLeaveTheirFolderThroughALink)
{
    testsupport::TestRoots roots;
    testsupport::TestRoots::WriteFile(roots.Home() + "/inside/file.txt", "x");
    // The link sits inside home and points to the bundle folder, so "link/file.txt" is a plain
    // name by its text and only following the link shows where it goes.
    ASSERT_EQ(0, ::symlink(roots.Bundle().c_str(), (roots.Home() + "/link").c_str()));
    testsupport::LogCapture log;
    std::string path;
    EXPECT_TRUE(VtSafePath::Join(roots.Home().c_str(), "inside/file.txt", true, &path));
    EXPECT_EQ(roots.Home() + "/inside/file.txt", path);
    EXPECT_FALSE(VtSafePath::Join(roots.Home().c_str(), "link/file.txt", true, &path));
    EXPECT_FALSE(VtSafePath::Join(roots.Home().c_str(), "../bundle", true, &path));
    // The rest of the path does not exist, but the link before it does, so a missing tail must not
    // excuse the escape.
    EXPECT_FALSE(VtSafePath::Join(roots.Home().c_str(), "link/missing/file.txt", true, &path));
    EXPECT_EQ(3u, log.Count());
    EXPECT_EQ(2u, log.Count("leaves its folder"));
}

// Where a folder of the name does not exist, nothing can be there: the name is joined as it
// is, without a word, and the caller finds the file missing.
TEST(SafePath, ANameUnderMissingFoldersIsJoinedAndNothingIsLogged)
{
    testsupport::TestRoots roots;
    testsupport::TestRoots::WriteFile(roots.Home() + "/inside/file.txt", "x");
    testsupport::LogCapture log;
    // The missing folder is in turn the first part of the name, a deeper part below an existing
    // folder, and the base folder itself.
    const struct {
        std::string folder;
        const char* name;
    } cases[] = {
        {roots.Home(), "image/logo.png"},
        {roots.Home(), "inside/attach/logo.png"},
        {roots.Home() + "/missing", "logo.png"},
    };
    for (const auto& c : cases) {
        std::string path;
        EXPECT_TRUE(VtSafePath::Join(c.folder.c_str(), c.name, true, &path)) << c.name;
        EXPECT_EQ(c.folder + "/" + c.name, path);
    }
    EXPECT_EQ(0u, log.Count());
}

} // namespace
