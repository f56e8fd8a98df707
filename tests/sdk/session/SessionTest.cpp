/*
 * Implements the shared steps of the session suites: starting the SDK, signing in, and reading
 * what reached the publisher fake. The fake's records only accumulate, so StartWithToken and the
 * readers work with totals: take the count, act, then wait for a higher one. The readers do not
 * fail when too few entries arrive, so tests check the size before indexing.
 */
#include "tests/sdk/session/SessionTest.h"

#include "port/net/CookieStore.h"
#include "port/plist/UserDefaults.h"
#include "sdk/core/net/CVResult.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/PublisherVectors.h"

namespace sessiontest {

using testsupport::PublisherLogRecord;
using testsupport::PublisherLogRecords;

void SessionTest::SetUp()
{
    ManagerTest::SetUp();
    m_publisher.Accounts().SetCipher(testsupport::publisher_vectors::kKeyHex, testsupport::publisher_vectors::kIvHex);
}

std::string SessionTest::Stored(const char* key)
{
    return port::UserDefaults::Text(key).value_or("(absent)");
}

void SessionTest::SetCookie(const std::string& name, const std::string& value, const std::string& domain)
{
    port::Cookie cookie;
    cookie.name = name;
    cookie.value = value;
    cookie.domain = domain;
    port::CookieStore::Set(cookie);
}

// The expected totals are taken before Start, as its records could otherwise already be counted.
// With one earlier game start, the wait is for two.
void SessionTest::StartWithToken(const std::optional<std::string>& auth)
{
    WriteConfiguration(auth);
    Manager().setDeviceToken(std::string(kDeviceToken));
    // Without a stored push id the start-up is a first launch, which registers the token;
    // the registration's record follows its reply.
    const bool firstLaunch = port::UserDefaults::Text(CVManager::kPushIdKey).value_or("").empty();
    const size_t registered = EventsSoFar(kPushLog, kRegistered).size() + (firstLaunch ? 1 : 0);
    const size_t gameStarts = EventsSoFar(3, 1).size() + 1;
    Start(std::nullopt);
    Events(3, 1, gameStarts);
    if (firstLaunch)
        Events(kPushLog, kRegistered, registered);
}

std::vector<PublisherLogRecord> SessionTest::Events(int logId, int detailId, size_t count)
{
    // At least zero records would be true at once, so an expected absence is given a fixed time to
    // prove wrong.
    if (count == 0)
        PublisherLogRecords::Settled(m_publisher, kSettleSeconds);
    else
        testsupport::ReplyPump::Until([&] { return EventsSoFar(logId, detailId).size() >= count; }, nullptr);
    return EventsSoFar(logId, detailId);
}

std::vector<PublisherLogRecord> SessionTest::EventsSoFar(int logId, int detailId) const
{
    std::vector<PublisherLogRecord> found;
    for (const PublisherLogRecord& record : PublisherLogRecords::Read(m_publisher))
        if (record.logId == logId && record.detailId == detailId)
            found.push_back(record);
    return found;
}

std::vector<Json::Value> SessionTest::Registrations(size_t count)
{
    if (count == 0)
        PublisherLogRecords::Settled(m_publisher, kSettleSeconds);
    else
        testsupport::ReplyPump::Until([&] { return m_publisher.Push().Registrations().size() >= count; }, nullptr);
    std::vector<Json::Value> bodies;
    for (const testsupport::FakePushRegistration& registration : m_publisher.Push().Registrations()) {
        // Copies the push information and adds the request's cookie to it, so one value shows
        // both.
        Json::Value body = registration.body["pushInformation"];
        body["Cookie"] = registration.cookie;
        bodies.push_back(body);
    }
    return bodies;
}

// Waits for an answer, not for a success, so tests of failing sign-ins can use it too.
SignInRecorder SessionTest::SignIn()
{
    SignInRecorder signedIn;
    Manager().signIn(signedIn.Block());
    EXPECT_TRUE(signedIn.WaitFor());
    return signedIn;
}

} // namespace sessiontest
