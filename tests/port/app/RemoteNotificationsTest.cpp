/*
 * Registers for push tokens taken from the "push_token" setting and checks what comes back and
 * when. The fixture collects tokens and failure reasons in two vectors through callbacks. Nothing
 * arrives during registration itself: a test has to run the main-thread queue before it looks at
 * the vectors.
 */
#include "port/app/RemoteNotifications.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/Settings.h"
#include "tests/support/app/TestRoots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using port::RemoteNotifications;

class RemoteNotificationsTest : public testing::Test {
  protected:
    // Both callbacks capture the fixture, so the queue has to run while the test is still alive.
    void Register()
    {
        RemoteNotifications::Register([this](const std::string& token) { m_tokens.push_back(token); },
                                      [this](const std::string& reason) { m_failures.push_back(reason); });
    }

    testsupport::TestRoots m_roots;
    std::vector<std::string> m_tokens;
    std::vector<std::string> m_failures;
};

TEST_F(RemoteNotificationsTest, DescriptionGroupsEightHexDigitsInBrackets)
{
    EXPECT_EQ("<0123abcd 4567ef89>", RemoteNotifications::Describe("0123abcd4567ef89"));
    // Ten digits make one full group of eight and a rest of two, without padding.
    EXPECT_EQ("<0123abcd 45>", RemoteNotifications::Describe("0123abcd45"));
    // A single character that is not a hex digit empties the whole description instead of being
    // skipped.
    EXPECT_EQ("", RemoteNotifications::Describe("0123 abcd"));
    EXPECT_EQ("", RemoteNotifications::Describe(""));
}

TEST_F(RemoteNotificationsTest, SettingTokenIsDeliveredOnceThroughTheMainThreadQueue)
{
    port::Settings::Set("push_token", "0123abcd4567ef89");
    Register();
    EXPECT_TRUE(m_tokens.empty()); // not inside the call
    // The second registration comes before the queue has run, and the two together still give one
    // token.
    Register();
    port::MainThreadQueue::RunPending();
    EXPECT_EQ((std::vector<std::string>{"<0123abcd 4567ef89>"}), m_tokens);
    EXPECT_TRUE(m_failures.empty());
}

TEST_F(RemoteNotificationsTest, MissingOrMalformedTokenTakesTheFailurePath)
{
    for (const char* setting : {"", "not-hex"}) {
        // Ends the registration of the previous pass, so both settings start from the same state
        // and give one failure each.
        RemoteNotifications::Unregister();
        port::Settings::Set("push_token", setting);
        Register();
        port::MainThreadQueue::RunPending();
    }
    EXPECT_TRUE(m_tokens.empty());
    EXPECT_EQ(2u, m_failures.size());
}

TEST_F(RemoteNotificationsTest, RequestedTypesAreRecordedAndLeaveTheTokenToTheCallbacks)
{
    RemoteNotifications::Unregister();
    EXPECT_EQ(0, RemoteNotifications::RequestedTypes());
    port::Settings::Set("push_token", "0123abcd");
    RemoteNotifications::RegisterForRemoteNotificationTypes(RemoteNotifications::kBadge | RemoteNotifications::kSound |
                                                            RemoteNotifications::kAlert);
    EXPECT_EQ(7, RemoteNotifications::RequestedTypes());
    Register();
    port::MainThreadQueue::RunPending();
    EXPECT_EQ((std::vector<std::string>{"<0123abcd>"}), m_tokens);
}

} // namespace
