/*
 * Checks that stored sign-in data is deleted only after the user confirms it in an alert. SetUp
 * seeds two items with the same identifier in different access groups, Ask requests the clearing
 * and hands back the alert, and each test clicks a button and looks at the keychain through
 * Stored.
 */
#include "port/keychain/KeychainItems.h"
#include "port/ui/views/AlertView.h"
#include "port/ui/views/Window.h"
#include "sdk/account/CVSign.h"
#include "sdk/session/CVManager.h"
#include "tests/sdk/core/ManagerTest.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>

namespace {

using managertest::ResultRecorder;

// The part before the first dot is the bundle seed and the rest is the sign-in group. The last
// test checks that CVSign arrives at this same string.
constexpr const char* kSignGroup = "GLIMMERFOLK.example.corvane.sign";

class KeychainClear : public managertest::ManagerTest {
  protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        testsupport::SdkFixtures::SeedKeychainItem(CVSign::kKeychainIdentifier, kSignGroup, "player",
                                                   "{\"PublicToken\":\"p\"}");
        // The same identifier in another group is another application's item.
        testsupport::SdkFixtures::SeedKeychainItem(CVSign::kKeychainIdentifier, "OTHER.example.corvane.sign", "other",
                                                   "{}");
    }

    // The query names both identifier and group, since the identifier alone would match either
    // seeded item.
    static bool Stored(const char* group)
    {
        port::KeychainQuery query;
        query.generic = CVSign::kKeychainIdentifier;
        query.accessGroup = group;
        port::KeychainItem item;
        return port::KeychainItems::Find(query, &item) == port::KeychainItems::kSuccess;
    }

    // Asks, checks the answer came at once and the alert, and returns the alert.
    static std::shared_ptr<port::ui::AlertView> Ask()
    {
        ResultRecorder asked;
        CVManager::sharedInstance().clearKeychainData(asked.Completion());
        // The completion reports success as soon as the alert is up, before a button is clicked,
        // so it says nothing about whether data was deleted.
        EXPECT_EQ(1, asked.Calls());
        EXPECT_EQ("0 Success", asked.Text());
        const std::vector<std::shared_ptr<port::ui::AlertView>> alerts = port::ui::Window::Alerts();
        EXPECT_EQ(1u, alerts.size());
        if (alerts.empty())
            return nullptr;
        EXPECT_EQ("Data clear", alerts[0]->Title().value_or("?"));
        EXPECT_EQ("Do you want to clear the keychain data?", alerts[0]->Message());
        // Positions in this list are the indexes given to ClickButton: 0 is Yes and 1 is No. Index
        // 0 is also the cancel button, although it is the one that deletes.
        EXPECT_EQ((std::vector<std::string>{"Yes", "No"}), alerts[0]->ButtonTitles());
        EXPECT_EQ(0, alerts[0]->CancelButtonIndex());
        return alerts[0];
    }
};

TEST_F(KeychainClear, YesClearsTheSignInItemOfTheEnginesGroup)
{
    std::shared_ptr<port::ui::AlertView> alert = Ask();
    ASSERT_NE(nullptr, alert);
    // The item must still exist while the alert waits, so that its absence after the click is due
    // to the click.
    EXPECT_TRUE(Stored(kSignGroup));
    EXPECT_TRUE(alert->ClickButton(0));
    EXPECT_FALSE(Stored(kSignGroup));
    EXPECT_TRUE(Stored("OTHER.example.corvane.sign"));
}

TEST_F(KeychainClear, NoKeepsIt)
{
    std::shared_ptr<port::ui::AlertView> alert = Ask();
    ASSERT_NE(nullptr, alert);
    EXPECT_TRUE(alert->ClickButton(1));
    EXPECT_TRUE(Stored(kSignGroup));
}

TEST_F(KeychainClear, TheBundleSeedIsTheFirstPartOfTheDefaultGroup)
{
    EXPECT_EQ("GLIMMERFOLK", CVManager::sharedInstance().bundleSeedID().value_or("(absent)"));
    EXPECT_EQ(kSignGroup, CVSign::keychainAccessGroup().value_or("(absent)"));
}

} // namespace
