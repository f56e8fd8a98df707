#include "tests/sdk/session/SessionTest.h"

#include "port/net/CookieStore.h"
#include "port/plist/UserDefaults.h"
#include "sdk/core/CVResult.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/PublisherVectors.h"

namespace sessiontest {

using testsupport::PublisherLogRecord;
using testsupport::PublisherLogRecords;

void SessionTest::SetUp()
{
    ManagerTest::SetUp();
    m_publisher.Accounts().SetCipher(testsupport::publisher_vectors::kKeyHex,
                                     testsupport::publisher_vectors::kIvHex);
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

void SessionTest::StartWithToken(const std::optional<std::string>& auth)
{
    WriteConfiguration(auth);
    Manager().setDeviceToken(std::string(kDeviceToken));
    Start(std::nullopt);
    // The game-start record shows that start-up's own transfers are under way.
    Events(3, 1);
    PublisherLogRecords::Settled(m_publisher, 0.2);
}

std::vector<PublisherLogRecord> SessionTest::Events(int logId, int detailId, size_t count)
{
    std::vector<PublisherLogRecord> found;
    testsupport::ReplyPump::Until(
        [&] {
            found.clear();
            for (const PublisherLogRecord& record : PublisherLogRecords::Read(m_publisher))
                if (record.logId == logId && record.detailId == detailId)
                    found.push_back(record);
            return found.size() >= count;
        },
        nullptr, count > 0 ? 5 : 0.3);
    return found;
}

std::vector<Json::Value> SessionTest::Registrations(size_t count)
{
    testsupport::ReplyPump::Until([&] { return count > 0 && m_publisher.Push().Registrations().size() >= count; },
                                  nullptr, count > 0 ? 5 : 0.3);
    std::vector<Json::Value> bodies;
    for (const testsupport::FakePushRegistration& registration : m_publisher.Push().Registrations()) {
        Json::Value body = registration.body["pushInformation"];
        body["Cookie"] = registration.cookie;
        bodies.push_back(body);
    }
    return bodies;
}

SignInRecorder SessionTest::SignIn()
{
    SignInRecorder signedIn;
    Manager().signIn(signedIn.Block());
    EXPECT_TRUE(signedIn.WaitFor());
    return signedIn;
}

} // namespace sessiontest
