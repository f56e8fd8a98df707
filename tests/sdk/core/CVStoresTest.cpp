/*
 * Checks the local stores on disk: save files kept as property lists, keychain items kept as
 * files, and the device key that is built on the keychain. Tests write through the objects under
 * test and then look at the result from outside, by reading the file, by comparing inodes, or by
 * making a new manager with init() that has nothing in memory yet. Where damaged or blocking files
 * are needed, they are planted before the first load or key request, because later calls may be
 * answered from memory.
 */
#include "port/core/Paths.h"
#include "port/core/Settings.h"
#include "port/keychain/KeychainItems.h"
#include "port/keychain/KeychainStore.h"
#include "port/plist/PropertyList.h"
#include "sdk/core/CVDataManager.h"
#include "sdk/core/CVUtil.h"
#include "sdk/core/device/CVKeychainItem.h"
#include "sdk/core/device/GetUniqueDeviceKey.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <regex>
#include <sys/stat.h>
#include <vector>

namespace {

using testsupport::SdkFixtures;

// The helpers look at the keychain folder and its items directly, so a test can compare the stored
// state with what the device key and item classes return.
class CVStores : public testsupport::TempHomeTest {
  protected:
    // Each keychain file with its inode: a write replaces the file, so the inode changes.
    static std::map<std::string, ino_t> KeychainFiles()
    {
        std::map<std::string, ino_t> files;
        // With an error_code the iterator does not throw on a folder that does not exist yet; it
        // starts at the end and the map stays empty.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(port::KeychainStore::Folder(), error)) {
            struct stat info;
            // A file that cannot be examined is left out of the map, so a comparison then shows it
            // as missing.
            if (stat(entry.path().c_str(), &info) == 0)
                files[entry.path().filename()] = info.st_ino;
        }
        return files;
    }

    // Builds an object with one text member, used both as data to save and as the expected result
    // of a read.
    static Json::Value Dictionary(const char* key, const char* value)
    {
        Json::Value dictionary(Json::objectValue);
        dictionary[key] = value;
        return dictionary;
    }

    // Searches by the generic attribute alone. A failed search gives an empty string, so a missing
    // item and an item with an empty value look the same to the caller.
    static std::string DeviceKeyItemValue()
    {
        port::KeychainQuery query;
        query.generic = "cvdid";
        port::KeychainItem item;
        return port::KeychainItems::Find(query, &item) == port::KeychainItems::kSuccess ? item.value : "";
    }
};

// Two names must stay separate in memory and, after the manager is replaced, in their files.
TEST_F(CVStores, SaveFilesOfDifferentNamesStayApart)
{
    std::shared_ptr<CVDataManager> manager = CVDataManager::get();
    manager->saveFile_data(SdkFixtures::kGameCode, Dictionary("CVTEST01", "[]"));
    manager->saveFile_data("contacts", Dictionary("010", "kim"));
    EXPECT_EQ("kim", manager->loadFile("contacts")["010"].asString());
    EXPECT_FALSE(manager->loadFile("contacts").isMember("CVTEST01"));

    // A fresh manager reads them back from their files.
    std::shared_ptr<CVDataManager> fresh = CVDataManager::init();
    // init() also replaces the shared manager, so get() has to hand out this new object from here
    // on.
    EXPECT_EQ(fresh, CVDataManager::get());
    EXPECT_EQ("[]", fresh->loadFile(SdkFixtures::kGameCode)["CVTEST01"].asString());
    EXPECT_EQ("kim", fresh->loadFile("contacts")["010"].asString());
}

TEST_F(CVStores, ASecondLoadReadsNoFile)
{
    SdkFixtures::WriteSaveFile("contacts", Dictionary("a", "1"));
    std::shared_ptr<CVDataManager> manager = CVDataManager::get();
    EXPECT_EQ("1", manager->loadFile("contacts")["a"].asString());
    // The file changes behind the manager's back. The next load must still answer "1", which shows
    // that it comes from the copy in memory.
    SdkFixtures::WriteSaveFile("contacts", Dictionary("a", "2"));
    EXPECT_EQ("1", manager->loadFile("contacts")["a"].asString());
}

TEST_F(CVStores, SavesArePrivateAtomicPropertyLists)
{
    std::shared_ptr<CVDataManager> manager = CVDataManager::get();
    // An object without members must still produce a file holding an empty dictionary, which
    // differs from having no file.
    manager->saveFile_data("empty", Json::Value(Json::objectValue));
    manager->saveComponent_value_key("parts", "v", "k");
    manager->saveComponent_value_key("parts", "w", "l");
    // Saving a null value removes the component. After k=v, l=w and k=null, the file holds l=w
    // alone.
    manager->saveComponent_value_key("parts", Json::Value(), "k");

    std::optional<Json::Value> empty = port::PropertyList::ReadFile(SdkFixtures::SaveFilePath("empty"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isObject() && empty->empty());
    std::optional<Json::Value> parts = port::PropertyList::ReadFile(SdkFixtures::SaveFilePath("parts"));
    ASSERT_TRUE(parts);
    EXPECT_EQ(Dictionary("l", "w"), *parts);

    struct stat info;
    ASSERT_EQ(0, stat(SdkFixtures::SaveFilePath("parts").c_str(), &info));
    // The mask drops the file type bits and keeps the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(0600u, info.st_mode & 0777);
    // A temporary file left behind by a save would show up here with another extension.
    for (const auto& entry : std::filesystem::directory_iterator(port::Paths::Caches()))
        EXPECT_EQ(".save", entry.path().extension()) << entry.path();
}

TEST_F(CVStores, BadSaveNamesAndDamagedFilesGiveAbsent)
{
    testsupport::TestRoots::WriteFile(SdkFixtures::SaveFilePath("damaged"), "<plist><dict><key>a</key>");
    // This file starts out empty and must still be empty at the end, so a save that lands in it is
    // noticed.
    testsupport::TestRoots::WriteFile(m_roots.Home() + "/outside.save", "");
    testsupport::LogCapture log;
    std::shared_ptr<CVDataManager> manager = CVDataManager::get();
    EXPECT_TRUE(manager->loadFile("damaged").isNull());
    // The broken property list accounts for one line. The count is taken before the loop, so it
    // says nothing about lines logged for bad names.
    EXPECT_EQ(1u, log.Count());
    // The names cover a step to the parent folder, a separator, no name at all and the bare
    // parent. A refused save must not stay in memory either, so the load that follows it has to
    // give null.
    for (const char* name : {"../outside", "a/b", "", ".."}) {
        manager->saveFile_data(name, Dictionary("a", "1"));
        EXPECT_TRUE(manager->loadFile(name).isNull()) << name;
    }
    std::string outside;
    ASSERT_TRUE(testsupport::TestRoots::ReadFile(m_roots.Home() + "/outside.save", &outside));
    EXPECT_EQ("", outside);
}

// A game code's save file that holds no dictionary is moved aside with one line before the
// next save of the name replaces it; an earlier copy set aside is never replaced.
TEST_F(CVStores, ADamagedSaveFileIsSetAsideBeforeTheNextSave)
{
    const std::string path = SdkFixtures::SaveFilePath(SdkFixtures::kGameCode);
    const std::string name = std::string(SdkFixtures::kGameCode) + ".save";
    // The first text breaks off and cannot be parsed. The second is well formed, but its root is
    // an array. Both have to be treated as holding no dictionary.
    const char* const damages[] = {"<plist><dict><key>a</key>", "<plist><array/></plist>"};
    for (size_t copy = 0; copy < std::size(damages); ++copy) {
        SCOPED_TRACE(damages[copy]);
        testsupport::TestRoots::WriteFile(path, damages[copy]);
        testsupport::LogCapture log;
        // A new manager in each round has nothing in memory, so the load below has to read the
        // damaged file just written.
        std::shared_ptr<CVDataManager> manager = CVDataManager::init();
        EXPECT_TRUE(manager->loadFile(SdkFixtures::kGameCode).isNull());
        // In round 0 the copy gets the suffix ".damaged". In round 1 that name is taken, so the
        // copy becomes ".damaged.1".
        const std::string aside = name + ".damaged" + (copy == 0 ? "" : ".1");
        EXPECT_EQ(std::vector<std::string>{"CVDataManager : [" + name + "] is not a dictionary; kept as " + aside},
                  log.Lines());
        std::string kept;
        // The copy is read before the next save, so it is the load that moves the damaged file
        // aside, with its bytes unchanged.
        ASSERT_TRUE(testsupport::TestRoots::ReadFile(path + ".damaged" + (copy == 0 ? "" : ".1"), &kept));
        EXPECT_EQ(damages[copy], kept);
        manager->saveFile_data(SdkFixtures::kGameCode, Dictionary("CVTEST01", "[]"));
        EXPECT_EQ("[]", CVDataManager::init()->loadFile(SdkFixtures::kGameCode)["CVTEST01"].asString());
    }
    std::string first;
    ASSERT_TRUE(testsupport::TestRoots::ReadFile(path + ".damaged", &first));
    EXPECT_EQ(damages[0], first) << "the first copy set aside is kept";
}

TEST_F(CVStores, DeviceKeyIsMadeOnceAndReadBackWithoutWriting)
{
    const std::string key = GetUniqueDeviceKey::getUniqueDeviceKey();
    // The key is 32 uppercase hexadecimal digits, and the item stores it wrapped in a small JSON
    // object.
    EXPECT_TRUE(std::regex_match(key, std::regex("[0-9A-F]{32}"))) << key;
    EXPECT_EQ("{\"cvdid\":\"" + key + "\"}", DeviceKeyItemValue());

    // The inodes are recorded after the key exists. Both ways of asking for it again must leave
    // them alone, since even a write of equal content would change an inode.
    const std::map<std::string, ino_t> before = KeychainFiles();
    EXPECT_EQ(key, GetUniqueDeviceKey::getUniqueDeviceKey());
    EXPECT_EQ(key, CVUtil::getUDID());
    EXPECT_EQ(before, KeychainFiles());

    port::KeychainQuery query;
    query.generic = "cvdid";
    port::KeychainItem item;
    ASSERT_EQ(port::KeychainItems::kSuccess, port::KeychainItems::Find(query, &item));
    EXPECT_EQ(SdkFixtures::kDeviceKeyGroup, item.accessGroup);
    EXPECT_EQ("cvdid", item.account);
}

TEST_F(CVStores, AnotherApplicationWithTheSameTeamPrefixFindsTheSameKey)
{
    port::Settings::Set("bundle_identifier", "com.example.first");
    const std::string key = GetUniqueDeviceKey::getUniqueDeviceKey();
    // Changing the bundle identifier stands for a second application. The key is still found
    // because the item belongs to an access group that does not depend on the identifier.
    port::Settings::Set("bundle_identifier", "com.example.second");
    EXPECT_EQ(key, GetUniqueDeviceKey::getUniqueDeviceKey());
    EXPECT_EQ("GLIMMERFOLK", GetUniqueDeviceKey::bundleSeedID().value_or("?"));
}

TEST_F(CVStores, AnEmptyOrDamagedStoredKeyIsReplaced)
{
    // The values are an object with an empty key, text that is not JSON, and JSON of the wrong
    // shape. The second alone begins with 'n', which the log check below uses to expect one line
    // for it and none for the others.
    for (const char* stored : {"{\"cvdid\":\"\"}", "not json", "[\"cvdid\"]"}) {
        port::KeychainQuery query;
        query.generic = "cvdid";
        // From the second round on, the key made in the round before is still stored and has to go
        // before the next bad value is seeded.
        port::KeychainItems::Delete(query);
        SdkFixtures::SeedKeychainItem("cvdid", SdkFixtures::kDeviceKeyGroup, "cvdid", stored);
        testsupport::LogCapture log;
        const std::string key = GetUniqueDeviceKey::getUniqueDeviceKey();
        EXPECT_EQ(32u, key.size()) << stored;
        EXPECT_EQ("{\"cvdid\":\"" + key + "\"}", DeviceKeyItemValue()) << stored;
        // A value that is not JSON is reported once, and never shown.
        EXPECT_EQ(stored[0] == 'n' ? 1u : 0u, log.Count()) << stored;
        EXPECT_FALSE(log.Contains(stored));
    }
}

TEST_F(CVStores, AKeyTheKeychainRefusesStaysTheSameForTheRun)
{
    // A file where the keychain folder should be: every keychain call fails.
    testsupport::TestRoots::WriteFile(port::KeychainStore::Folder(), "");
    testsupport::LogCapture log;
    const std::string key = GetUniqueDeviceKey::getUniqueDeviceKey();
    EXPECT_EQ(32u, key.size());
    // Nothing could be stored, so an equal second answer must come from memory.
    EXPECT_EQ(key, GetUniqueDeviceKey::getUniqueDeviceKey());
    EXPECT_FALSE(GetUniqueDeviceKey::bundleSeedID());
    // One line covers the two key requests and the prefix lookup together; the failure is not
    // reported again for each call.
    EXPECT_EQ(1u, log.Count());
    EXPECT_FALSE(log.Contains(key));
}

TEST_F(CVStores, KeychainItemWritesOnlyWhatChanged)
{
    std::shared_ptr<CVKeychainItem> item = CVKeychainItem::initWithIdentifier_accessGroup("tid", std::nullopt);
    // Loading an identifier that was never saved gives an empty result and must not create a file.
    EXPECT_TRUE(item->load().empty());
    EXPECT_TRUE(KeychainFiles().empty());

    ASSERT_TRUE(item->save_data(std::string("tid"), Dictionary("tid", "T1")));
    const std::map<std::string, ino_t> saved = KeychainFiles();
    // Saving equal data reports success but leaves the file in place, as the unchanged inodes
    // show.
    EXPECT_TRUE(item->save_data(std::string("tid"), Dictionary("tid", "T1")));
    EXPECT_EQ(saved, KeychainFiles());

    // A second object with the same identifier has to read what the first one stored: the account
    // name and, under "data", the dictionary.
    std::shared_ptr<CVKeychainItem> reopened = CVKeychainItem::initWithIdentifier_accessGroup("tid", std::nullopt);
    EXPECT_EQ("tid", reopened->load()["account"].asString());
    EXPECT_EQ("T1", reopened->load()["data"]["tid"].asString());
    reopened->clear();
    // Clearing an item that is already gone must do no harm. The new object below then confirms
    // that the removal reached the store and not just this object's memory.
    reopened->clear();
    EXPECT_TRUE(reopened->load().empty());
    EXPECT_TRUE(CVKeychainItem::initWithIdentifier_accessGroup("tid", std::nullopt)->load().empty());
}

} // namespace
