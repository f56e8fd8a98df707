/*
 * Exercises the item layer of the keychain: items go in through Add, and a KeychainQuery then
 * picks the ones that Find, Update and Delete work on. The cases build items and queries with the
 * two fixture helpers and compare the returned statuses and the fields of the item found. Two
 * cases also reach below that layer to KeychainStore, where items are entries under the service
 * "genp", to count the entries or to plant a bad one.
 */
#include "port/keychain/KeychainItems.h"

#include "port/core/Settings.h"
#include "port/keychain/KeychainStore.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using port::KeychainItem;
using port::KeychainQuery;
using Items = port::KeychainItems;

// The fixture has the name of the class under test and hides it inside the test bodies, so the
// cases call the class through the alias Items.
class KeychainItems : public testsupport::TempHomeTest {
  protected:
    static KeychainItem Item(const std::string& generic, const std::string& group, const std::string& account,
                             const std::string& service, const std::string& value)
    {
        KeychainItem item;
        item.generic = generic;
        item.accessGroup = group;
        item.account = account;
        item.service = service;
        item.value = value;
        return item;
    }

    // Without a group the query leaves accessGroup unset, which matches an item in whatever group
    // it is; a given group has to match.
    static KeychainQuery ByGeneric(const std::string& generic, std::optional<std::string> group = std::nullopt)
    {
        KeychainQuery query;
        query.generic = generic;
        query.accessGroup = std::move(group);
        return query;
    }
};

TEST_F(KeychainItems, AddedItemsAreFoundByGenericAttributeOrByAccountAndService)
{
    // The value begins with a NUL byte, so its length of 4 is passed; without it the string would
    // be empty.
    KeychainItem shared = Item("cvdid", "TEAM.shared", "cvdid", "", std::string("\x00\xFF{}", 4));
    shared.label = "label";
    shared.description = "description";
    ASSERT_EQ(Items::kSuccess, Items::Add(&shared));
    KeychainItem other = Item("tid", "TEAM.other", "tid", "svc", "t");
    ASSERT_EQ(Items::kSuccess, Items::Add(&other));

    KeychainItem found;
    ASSERT_EQ(Items::kSuccess, Items::Find(ByGeneric("cvdid"), &found));
    EXPECT_EQ(std::string("\x00\xFF{}", 4), found.value);
    EXPECT_EQ("label", found.label);
    EXPECT_EQ("description", found.description);
    EXPECT_EQ(Items::kSuccess, Items::Find(ByGeneric("cvdid", std::string("TEAM.shared")), &found));
    EXPECT_EQ(Items::kItemNotFound, Items::Find(ByGeneric("cvdid", std::string("TEAM.other")), &found));

    KeychainQuery byAccount;
    byAccount.account = "tid";
    byAccount.service = "svc";
    ASSERT_EQ(Items::kSuccess, Items::Find(byAccount, &found));
    EXPECT_EQ("tid", found.generic);
    // A service that is set but empty is a condition too: it does not match the stored "svc",
    // while leaving the field unset would not compare it.
    byAccount.service = "";
    EXPECT_EQ(Items::kItemNotFound, Items::Find(byAccount, &found));
}

TEST_F(KeychainItems, DuplicatesAndMissingItemsGiveThePlatformStatuses)
{
    KeychainItem item = Item("a", "G", "acct", "svc", "1");
    ASSERT_EQ(Items::kSuccess, Items::Add(&item));
    // The generic attribute differs, yet group, account and service are those of the first item,
    // and these decide what a duplicate is. The same item in group H is accepted below.
    KeychainItem again = Item("b", "G", "acct", "svc", "2");
    EXPECT_EQ(-25299, Items::Add(&again));
    KeychainItem elsewhere = Item("b", "H", "acct", "svc", "2");
    EXPECT_EQ(Items::kSuccess, Items::Add(&elsewhere));

    EXPECT_EQ(Items::kSuccess, Items::Delete(ByGeneric("a")));
    EXPECT_EQ(-25300, Items::Delete(ByGeneric("a")));
    EXPECT_EQ(-25300, Items::Update(ByGeneric("a"), item));
    KeychainItem found;
    EXPECT_EQ(-25300, Items::Find(ByGeneric("a"), &found));
}

TEST_F(KeychainItems, AnItemWithoutAGroupGoesToTheApplicationsGroup)
{
    port::Settings::Set("bundle_identifier", "com.example.game");
    KeychainItem item = Item("probe", "", "bundleSeedID", "", "");
    ASSERT_EQ(Items::kSuccess, Items::Add(&item));
    // Add writes the group it chose back into the caller's item.
    EXPECT_EQ("GLIMMERFOLK.com.example.game", item.accessGroup);
    // The group is worked out from the settings at the time of the call, as prefix, dot and bundle
    // identifier, so a new prefix shows at once.
    port::Settings::Set("keychain_team_prefix", "ABCDE12345");
    EXPECT_EQ("ABCDE12345.com.example.game", Items::DefaultAccessGroup());
}

TEST_F(KeychainItems, UpdateReplacesTheAttributesAndMayMoveTheItem)
{
    KeychainItem item = Item("CorvaneS", "G", "", "", "{}");
    ASSERT_EQ(Items::kSuccess, Items::Add(&item));
    // The new account moves the item, while the empty group means "keep": the item stays in G and
    // does not go to the application's group.
    KeychainItem changed = Item("CorvaneS", "", "player", "", "{\"a\":1}");
    ASSERT_EQ(Items::kSuccess, Items::Update(ByGeneric("CorvaneS"), changed));

    KeychainItem found;
    ASSERT_EQ(Items::kSuccess, Items::Find(ByGeneric("CorvaneS"), &found));
    EXPECT_EQ("player", found.account);
    EXPECT_EQ("G", found.accessGroup);
    EXPECT_EQ("{\"a\":1}", found.value);
    std::vector<port::KeychainStore::Item> stored;
    const std::string service = "genp";
    port::KeychainStore::List(&service, &stored);
    // An old entry left behind by the move would make this 2.
    EXPECT_EQ(1u, stored.size());
}

TEST_F(KeychainItems, AnEntryThatDoesNotParseIsSkippedWithALineForEachLookUp)
{
    port::KeychainStore::Write("genp", "0123456789abcdef", "not an item");
    KeychainItem item = Item("a", "G", "acct", "", "1");
    ASSERT_EQ(Items::kSuccess, Items::Add(&item));
    // Capturing starts after Add, so the count of 2 below comes from the two look-ups: the
    // successful one logs the bad entry as well.
    testsupport::LogCapture log;
    KeychainItem found;
    EXPECT_EQ(Items::kSuccess, Items::Find(ByGeneric("a"), &found));
    EXPECT_EQ(Items::kItemNotFound, Items::Find(ByGeneric("missing"), &found));
    EXPECT_EQ(2u, log.Count());
    EXPECT_TRUE(log.Contains("KeychainItems : "));
}

} // namespace
