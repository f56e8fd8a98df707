/*
 * Tests the keychain singleton over a file store kept below a test home folder. Storing an item
 * again under the same service and account overwrites it, and a successful read copies the value
 * into one buffer held by the singleton, whose address is handed out. A pointer from an earlier
 * read therefore shows the value of the latest successful one, and callers that need a value for
 * longer must copy it.
 */
#include "engine/platform/device/VtKeyChain.h"

#include "engine/platform/system/VtDebug.h"
#include "port/keychain/KeychainStore.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

class KeyChain : public testing::Test {
  protected:
    // Declared first, so the test roots are in place before the keychain is asked for and last
    // until the test is over.
    testsupport::TestRoots m_roots;
    VtKeyChain* m_keychain = VtKeyChain::GetInstance();
};

TEST_F(KeyChain, SettingTwiceKeepsOneItemWithTheSecondValue)
{
    EXPECT_EQ(1, m_keychain->Password_Set("Glimmerfolk", "UUID", "first"));
    EXPECT_EQ(1, m_keychain->Password_Set("Glimmerfolk", "UUID", "second"));
    EXPECT_STREQ("second", m_keychain->Password_Get("Glimmerfolk", "UUID"));

    std::string service = "Glimmerfolk";
    std::vector<port::KeychainStore::Item> items;
    port::KeychainStore::List(&service, &items);
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ("UUID", items[0].account);
}

TEST_F(KeyChain, MissingItemGivesNullAndKeepsTheHeldCopy)
{
    m_keychain->Password_Set("Glimmerfolk", "UUID", "kept");
    const char* held = m_keychain->Password_Get("Glimmerfolk", "UUID");
    // Neither failed lookup touches the held buffer, so the pointer from the last good read keeps
    // its text.
    EXPECT_EQ(nullptr, m_keychain->Password_Get("Glimmerfolk", "never set"));
    EXPECT_FALSE(m_keychain->Password_Exist("Other", "UUID"));
    EXPECT_STREQ("kept", held);
}

TEST_F(KeyChain, SuccessiveReadsShareTheHeldBuffer)
{
    m_keychain->Password_Set("Glimmerfolk", "a", "first value");
    m_keychain->Password_Set("Glimmerfolk", "b", "2nd");
    const char* first = m_keychain->Password_Get("Glimmerfolk", "a");
    const char* second = m_keychain->Password_Get("Glimmerfolk", "b");
    EXPECT_EQ(first, second);
    EXPECT_STREQ("2nd", first); // no remains of the longer value
}

TEST_F(KeyChain, ExistReadsAndReplacesTheHeldCopy)
{
    m_keychain->Password_Set("Glimmerfolk", "a", "alpha");
    m_keychain->Password_Set("Glimmerfolk", "b", "beta");
    const char* held = m_keychain->Password_Get("Glimmerfolk", "a");
    // An existence check is a full read, so it overwrites the buffer that held points to.
    EXPECT_TRUE(m_keychain->Password_Exist("Glimmerfolk", "b"));
    EXPECT_STREQ("beta", held);
}

TEST_F(KeyChain, EmptyValueCountsAsNoPassword)
{
    // Storing an empty value succeeds, yet reading it back cannot be told apart from a missing
    // item.
    EXPECT_EQ(1, m_keychain->Password_Set("Glimmerfolk", "UUID", ""));
    EXPECT_EQ(nullptr, m_keychain->Password_Get("Glimmerfolk", "UUID"));
    EXPECT_FALSE(m_keychain->Password_Exist("Glimmerfolk", "UUID"));
}

TEST_F(KeyChain, MissingArgumentsFailQuietly)
{
    EXPECT_EQ(0, m_keychain->Password_Set(nullptr, "UUID", "x"));
    EXPECT_EQ(0, m_keychain->Password_Set("Glimmerfolk", nullptr, "x"));
    EXPECT_EQ(0, m_keychain->Password_Set("Glimmerfolk", "UUID", nullptr));
    EXPECT_EQ(nullptr, m_keychain->Password_Get(nullptr, "UUID"));
    EXPECT_EQ(nullptr, m_keychain->Password_Get("Glimmerfolk", nullptr));
}

TEST_F(KeyChain, StoreIsPrivate)
{
    m_keychain->Password_Set("Glimmerfolk", "UUID", "secret");
    const std::string folder = port::KeychainStore::Folder();
    EXPECT_EQ(m_roots.Home() + "/keychain", folder);
    struct stat info;
    ASSERT_EQ(0, stat(folder.c_str(), &info));
    // The mask leaves just the permission bits: owner access alone on the folder, and read and
    // write for the owner on the files in it.
    EXPECT_EQ(0700u, info.st_mode & 0777);

    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ASSERT_EQ(0, stat(entry.path().c_str(), &info));
        EXPECT_EQ(0600u, info.st_mode & 0777) << entry.path();
        ++files;
    }
    EXPECT_EQ(1, files); // no temporary left behind
}

TEST_F(KeyChain, CorruptStoreFileIsMovedAsideAndReadsAsNone)
{
    ASSERT_EQ(1, m_keychain->Password_Set("Glimmerfolk", "UUID", "device-id"));
    const char* held = m_keychain->Password_Get("Glimmerfolk", "UUID");
    std::string itemFile;
    // One item was stored, so the folder's single file is the one to damage.
    for (const auto& entry : std::filesystem::directory_iterator(port::KeychainStore::Folder()))
        itemFile = entry.path().string();
    testsupport::TestRoots::WriteFile(itemFile, "GFKC\x40\x00\x00\x00short");

    testsupport::LogCapture log;
    EXPECT_EQ(nullptr, m_keychain->Password_Get("Glimmerfolk", "UUID"));
    // A store file that fails to parse is treated as a missing item, so the held copy survives.
    EXPECT_STREQ("device-id", held);
    EXPECT_TRUE(std::filesystem::exists(itemFile + ".corrupt"));
    EXPECT_FALSE(std::filesystem::exists(itemFile));
    ASSERT_EQ(1u, log.Lines().size());
    EXPECT_NE(std::string::npos, log.Lines()[0].find("does not parse, moved aside"));

    EXPECT_EQ(1, m_keychain->Password_Set("Glimmerfolk", "UUID", "fresh"));
    EXPECT_STREQ("fresh", m_keychain->Password_Get("Glimmerfolk", "UUID"));
}

TEST_F(KeyChain, ValuesNeverReachTheLog)
{
    testsupport::LogCapture log;
    // Debug output is switched on so that the calls have a chance to log.
    VtDebug_Enable(1);
    const char* secret = "S3cr3t-Value";
    m_keychain->Password_Set("Glimmerfolk", "UUID", secret);
    m_keychain->Password_Get("Glimmerfolk", "UUID");
    m_keychain->Password_Exist("Glimmerfolk", "UUID");
    // One character over the limit makes the call fail while it has the secret in hand, which
    // covers a failure path too.
    const std::string tooLong(port::KeychainStore::kMaxNameLength + 1, 'a');
    EXPECT_EQ(0, m_keychain->Password_Set("Glimmerfolk", tooLong.c_str(), secret));
    for (const std::string& line : log.Lines())
        EXPECT_EQ(std::string::npos, line.find(secret)) << line;
}

} // namespace
