/*
 * Stores, reads, deletes and lists passwords through VtKeyChainIOS and checks the error record
 * that goes with each outcome. Each test gets fresh fixture objects and stores the items it needs
 * itself. Missing arguments are reported with the class's own code, while a missing item passes on
 * the status of the store underneath.
 */
#include "engine/ios/VtKeyChainIOS.h"

#include "tests/support/app/TestRoots.h"

#include <gtest/gtest.h>

namespace {

class KeychainIOS : public testing::Test {
  protected:
    testsupport::TestRoots m_roots;
    VtKeyChainIOS m_keychain;
};

TEST_F(KeychainIOS, MissingArgumentsReportMinus1001)
{
    struct Case {
        const char* password;
        const char* service;
        const char* account;
    };
    // Null in any position counts as missing, and so does an empty service name. An empty password
    // does not: it can be stored, as a later test shows.
    const Case cases[] = {{"p", nullptr, "a"}, {"p", "s", nullptr}, {nullptr, "s", "a"}, {"p", "", "a"}};
    for (const Case& c : cases) {
        VtKeyChainIOS::Error error;
        EXPECT_FALSE(m_keychain.setPassword(c.password, c.service, c.account, &error));
        EXPECT_EQ("VtKeyChain", error.domain);
        EXPECT_EQ(VtKeyChainIOS::kMissingArgument, error.code);
    }
    VtKeyChainIOS::Error readError;
    EXPECT_FALSE(m_keychain.passwordForService(nullptr, "a", &readError));
    EXPECT_EQ(-1001, readError.code);
    VtKeyChainIOS::Error deleteError;
    EXPECT_FALSE(m_keychain.deletePasswordForService("s", nullptr, &deleteError));
    EXPECT_EQ(-1001, deleteError.code);
    EXPECT_FALSE(m_keychain.setPassword("p", nullptr, "a")); // the form without an error record
}

TEST_F(KeychainIOS, ReadOfAMissingItemReportsTheStoreStatus)
{
    VtKeyChainIOS::Error error;
    EXPECT_FALSE(m_keychain.passwordForService("s", "a", &error));
    EXPECT_EQ("VtKeyChain", error.domain);
    EXPECT_EQ(port::KeychainStore::kItemNotFound, error.code);
}

TEST_F(KeychainIOS, SetReadDeleteRoundTrip)
{
    VtKeyChainIOS::Error error;
    // The password holds a two-byte UTF-8 character, so the round trip also shows that bytes
    // outside ASCII come back unchanged.
    ASSERT_TRUE(m_keychain.setPassword("p\xC3\xA9", "s", "a", &error));
    EXPECT_EQ(0, error.code);
    EXPECT_EQ(std::optional<std::string>("p\xC3\xA9"), m_keychain.passwordForService("s", "a", &error));
    EXPECT_TRUE(m_keychain.deletePasswordForService("s", "a"));
    EXPECT_FALSE(m_keychain.passwordForService("s", "a"));
    EXPECT_FALSE(m_keychain.deletePasswordForService("s", "a", &error));
    EXPECT_EQ(port::KeychainStore::kItemNotFound, error.code);
}

TEST_F(KeychainIOS, EmptyStoredValueReadsAsNothingWithoutError)
{
    ASSERT_TRUE(m_keychain.setPassword("", "s", "a"));
    VtKeyChainIOS::Error error;
    // An empty value and a missing item both read as nothing. Only the error code tells them
    // apart: 0 here, kItemNotFound when there is no item.
    EXPECT_FALSE(m_keychain.passwordForService("s", "a", &error));
    EXPECT_EQ(0, error.code);
}

TEST_F(KeychainIOS, AccountsByServiceAndAll)
{
    m_keychain.setPassword("1", "one", "a");
    m_keychain.setPassword("2", "one", "b");
    m_keychain.setPassword("3", "two", "c");
    EXPECT_EQ(2u, m_keychain.accountsForService("one").size());
    // A null service means all services here, although reading or deleting with one is an error.
    EXPECT_EQ(3u, m_keychain.accountsForService(nullptr).size());
    EXPECT_EQ(3u, m_keychain.allAccounts().size());
    VtKeyChainIOS::Error error;
    // An unknown service gives an empty list together with an error code, so callers can see why
    // it is empty.
    EXPECT_TRUE(m_keychain.accountsForService("none", &error).empty());
    EXPECT_EQ(port::KeychainStore::kItemNotFound, error.code);
}

} // namespace
