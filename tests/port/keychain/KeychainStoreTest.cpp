/*
 * Checks the store that keeps keychain values as files in a private folder, one file for a pair of
 * service and account. The cases call Write, Read, List and Delete, and also look at the folder
 * itself, so permissions, the number of files and the handling of foreign or damaged files are
 * pinned along with the returned statuses. Several cases write first because that creates the
 * folder and the file they go on to inspect or overwrite.
 */
#include "port/keychain/KeychainStore.h"

#include "port/core/Paths.h"
#include "tests/support/app/TestRoots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using port::KeychainStore;

class KeychainStoreTest : public testing::Test {
  protected:
    // Gives the permission bits alone, without the file type. A path that cannot be read gives 0,
    // which fails the comparisons with 0700 and 0600.
    static mode_t Mode(const std::string& path)
    {
        struct stat info;
        return stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
    }

    // Names whatever lies in the folder, temporary files included, in no particular order. The
    // iterator throws when the folder does not exist, so a Write has to come first.
    static std::vector<std::string> FilesInStore()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(KeychainStore::Folder()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // GoogleTest builds a new fixture for each test, so the roots are set up anew for it.
    testsupport::TestRoots m_roots;
};

TEST_F(KeychainStoreTest, KeychainWritesReadBackAndReplace)
{
    std::string value;
    EXPECT_EQ(KeychainStore::kItemNotFound, KeychainStore::Read("svc", "acct", &value));
    ASSERT_EQ(KeychainStore::kSuccess, KeychainStore::Write("svc", "acct", "one"));
    // The second write goes to the same pair and must replace the first. Its value has a NUL in
    // the middle, hence the explicit length of 3.
    ASSERT_EQ(KeychainStore::kSuccess, KeychainStore::Write("svc", "acct", std::string("t\0o", 3)));
    ASSERT_EQ(KeychainStore::kSuccess, KeychainStore::Read("svc", "acct", &value));
    EXPECT_EQ(std::string("t\0o", 3), value);
    // One file after two writes: the second added none and left no temporary file behind.
    EXPECT_EQ(1u, FilesInStore().size());
}

TEST_F(KeychainStoreTest, KeychainFolderAndFilesArePrivate)
{
    ASSERT_EQ(KeychainStore::kSuccess, KeychainStore::Write("svc", "acct", "v"));
    EXPECT_EQ(0700u, Mode(KeychainStore::Folder()));
    for (const std::string& name : FilesInStore())
        EXPECT_EQ(0600u, Mode(KeychainStore::Folder() + "/" + name)) << name;
}

TEST_F(KeychainStoreTest, KeychainTightensAnOpenFolderAndCreatesAMissingHome)
{
    std::filesystem::create_directories(KeychainStore::Folder());
    // The mode is set by hand because the one create_directories gives depends on the umask. Write
    // has to narrow an existing folder, not just create new ones correctly.
    chmod(KeychainStore::Folder().c_str(), 0755);
    ASSERT_EQ(KeychainStore::kSuccess, KeychainStore::Write("svc", "acct", "v"));
    EXPECT_EQ(0700u, Mode(KeychainStore::Folder()));

    // Neither "new" nor "home" exists yet, so Write must create the whole chain. The folder
    // follows the home that is set at the time of the call.
    port::Paths::SetHome(m_roots.Base() + "/new/home");
    ASSERT_EQ(KeychainStore::kSuccess, KeychainStore::Write("svc", "acct", "v"));
    EXPECT_EQ(0700u, Mode(m_roots.Base() + "/new/home/keychain"));
}

TEST_F(KeychainStoreTest, KeychainRefusesALinkInPlaceOfItsFolder)
{
    const std::string elsewhere = m_roots.Base() + "/elsewhere";
    std::filesystem::create_directories(elsewhere);
    chmod(elsewhere.c_str(), 0755);
    // The link takes the folder's place before the first Write, and its target is a real
    // directory, so following it would work.
    std::filesystem::create_directory_symlink(elsewhere, KeychainStore::Folder());
    EXPECT_EQ(KeychainStore::kIoError, KeychainStore::Write("svc", "acct", "v"));
    // Tightening through the link would have turned this into 0700, and writing through it would
    // have left a file in the target.
    EXPECT_EQ(0755u, Mode(elsewhere));
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

TEST_F(KeychainStoreTest, KeychainNamesCannotLeaveTheFolder)
{
    // Joined to the folder as they are, these names would form a path that climbs out of it.
    ASSERT_EQ(KeychainStore::kSuccess, KeychainStore::Write("../..", "/etc/passwd", "v"));
    // A dash and ".item" also occur in the names of stored files, as the stray files further down
    // show, so names containing them must still be told apart and read back.
    ASSERT_EQ(KeychainStore::kSuccess, KeychainStore::Write("a-b", "c.item", "w"));
    EXPECT_EQ(2u, FilesInStore().size());
    EXPECT_FALSE(std::filesystem::exists(m_roots.Base() + "/etc"));

    std::vector<KeychainStore::Item> items;
    // A null service lists the items of all services.
    ASSERT_EQ(KeychainStore::kSuccess, KeychainStore::List(nullptr, &items));
    ASSERT_EQ(2u, items.size());
    std::string value;
    EXPECT_EQ(KeychainStore::kSuccess, KeychainStore::Read("a-b", "c.item", &value));
    EXPECT_EQ("w", value);
}

TEST_F(KeychainStoreTest, KeychainRefusesEmptyAndOverlongNames)
{
    // The limit holds for service and account separately: both may be at their longest in one
    // call, and one character more in either is refused.
    const std::string longest(KeychainStore::kMaxNameLength, 'x');
    const std::string tooLong(KeychainStore::kMaxNameLength + 1, 'x');
    EXPECT_EQ(KeychainStore::kSuccess, KeychainStore::Write(longest, longest, "v"));
    EXPECT_EQ(KeychainStore::kBadParameter, KeychainStore::Write(tooLong, "a", "v"));
    EXPECT_EQ(KeychainStore::kBadParameter, KeychainStore::Write("s", "", "v"));
    std::string value;
    // Read and Delete check names as Write does, so a bad name gives kBadParameter and not
    // kItemNotFound.
    EXPECT_EQ(KeychainStore::kBadParameter, KeychainStore::Read("", "a", &value));
    EXPECT_EQ(KeychainStore::kBadParameter, KeychainStore::Delete("s", tooLong));
}

TEST_F(KeychainStoreTest, KeychainListsByServiceAndDeletes)
{
    KeychainStore::Write("one", "a", "1");
    KeychainStore::Write("one", "b", "2");
    KeychainStore::Write("two", "a", "3");
    std::string one = "one";
    std::vector<KeychainStore::Item> items;
    ASSERT_EQ(KeychainStore::kSuccess, KeychainStore::List(&one, &items));
    EXPECT_EQ(2u, items.size());
    for (const auto& item : items)
        EXPECT_EQ("one", item.service);

    EXPECT_EQ(KeychainStore::kSuccess, KeychainStore::Delete("one", "a"));
    EXPECT_EQ(KeychainStore::kItemNotFound, KeychainStore::Delete("one", "a"));
    // List replaces what the vector held: three items less the deleted one give 2, where appending
    // to the earlier result would give 4. The item "a" of service "two" is not touched by the
    // deletion.
    KeychainStore::List(nullptr, &items);
    EXPECT_EQ(2u, items.size());
    std::string absent = "three";
    // No match is reported as kItemNotFound rather than as success with an empty list, and the
    // vector is emptied all the same.
    EXPECT_EQ(KeychainStore::kItemNotFound, KeychainStore::List(&absent, &items));
    EXPECT_TRUE(items.empty());
}

TEST_F(KeychainStoreTest, KeychainMovesItemFilesThatDoNotParseAside)
{
    // Four magic bytes, then the value's length, 3, with the low byte first. The size of 8 is
    // given because the length contains NUL bytes.
    const std::string header("GFKC\x03\x00\x00\x00", 8);
    // Each entry breaks one thing. The wrong magic is followed by a correct length and three
    // bytes, so nothing else can be the reason for refusing it; "ab" is one byte short of the
    // length 3 and "abcd" one byte over.
    const std::string cases[] = {
        "",                                                             // empty
        "GFKC\x03",                                                     // header cut short
        "XXXX" + header.substr(4) + "abc",                              // wrong magic
        header + "ab",                                                  // value shorter than its length
        header + "abcd",                                                // trailing bytes
        header + std::string(KeychainStore::kMaxValueLength + 16, 'x'), // far too long
    };
    ASSERT_EQ(KeychainStore::kSuccess, KeychainStore::Write("svc", "acct", "v"));
    // The file name is taken from the folder, so the case does not depend on how names are
    // encoded.
    const std::string item = KeychainStore::Folder() + "/" + FilesInStore()[0];
    for (const std::string& bytes : cases) {
        // The file set aside in the previous round has to go, or the check below would pass
        // without a new move. In the first round there is nothing to remove, which is no error.
        std::filesystem::remove(item + ".corrupt");
        testsupport::TestRoots::WriteFile(item, bytes);
        // Filled beforehand to show that a failed Read empties the caller's string.
        std::string value = "left over";
        EXPECT_EQ(KeychainStore::kItemNotFound, KeychainStore::Read("svc", "acct", &value)) << bytes.size();
        EXPECT_EQ("", value);
        EXPECT_TRUE(std::filesystem::exists(item + ".corrupt"));
        std::vector<KeychainStore::Item> items;
        // The file set aside no longer counts as an item, so the store now looks empty.
        EXPECT_EQ(KeychainStore::kItemNotFound, KeychainStore::List(nullptr, &items));
    }
}

TEST_F(KeychainStoreTest, KeychainRefusesOverlongValues)
{
    EXPECT_EQ(KeychainStore::kSuccess,
              KeychainStore::Write("s", "a", std::string(KeychainStore::kMaxValueLength, 'v')));
    EXPECT_EQ(KeychainStore::kBadParameter,
              KeychainStore::Write("s", "a", std::string(KeychainStore::kMaxValueLength + 1, 'v')));
    std::string value;
    EXPECT_EQ(KeychainStore::kSuccess, KeychainStore::Read("s", "a", &value));
    // The size is still that of the first value: the refused write left the stored item alone.
    EXPECT_EQ(KeychainStore::kMaxValueLength, value.size());
}

TEST_F(KeychainStoreTest, KeychainIgnoresStrayFiles)
{
    KeychainStore::Write("svc", "acct", "v");
    // None of these three may be listed: one has another form altogether, one has "zz", which is
    // not hexadecimal, and one carries a further suffix after ".item".
    testsupport::TestRoots::WriteFile(KeychainStore::Folder() + "/notes.txt", "x");
    testsupport::TestRoots::WriteFile(KeychainStore::Folder() + "/zz-41.item", "x");
    testsupport::TestRoots::WriteFile(KeychainStore::Folder() + "/737663-6163.item.Ab12Cd", "x");
    std::vector<KeychainStore::Item> items;
    KeychainStore::List(nullptr, &items);
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ("svc", items[0].service);
}

} // namespace
