/*
 * Supplies what the community tests share: clients aimed at the fake publisher, a session cookie,
 * and helpers that turn results and user lists into short strings for comparison. The constructor
 * gives the fake the same key and vector that Client sets, so the two can read each other's
 * messages. Tests of the case without a key start from KeylessClient.
 */
#include "tests/sdk/community/CommunityTest.h"

#include "port/net/CookieStore.h"
#include "sdk/community/CVProfile.h"
#include "tests/support/net/publisher/FakeAccountService.h"
#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>

namespace communitytest {

namespace vectors = testsupport::publisher_vectors;

Json::Value Parsed(const std::string& json)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    // A parse failure is recorded but does not stop the test, and the offending text is printed
    // with it.
    EXPECT_TRUE(reader->parse(json.data(), json.data() + json.size(), &value, nullptr)) << json;
    return value;
}

std::string Outcome(const std::shared_ptr<CVResult>& result)
{
    if (!result)
        return "(no result)";
    // A success without details reads "0 Success", and an absent message shows as "(null)".
    return std::to_string(result->response()) + " " + result->message().value_or("(null)");
}

std::string Keys(const std::optional<CVUserList>& users)
{
    // An absent list must stay distinct from an empty one, which gives "[]".
    if (!users)
        return "(absent)";
    std::string text;
    for (const std::shared_ptr<CVUser>& user : *users) {
        const std::shared_ptr<CVProfile>& profile = user->profile();
        // Two users might read "[1/A 2/(no profile)]": a missing profile is told apart from a
        // profile without a nickname.
        text += (text.empty() ? "" : " ") + user->userKey().value_or("(null)") + "/" +
                (profile ? profile->nickname().value_or("(null)") : "(no profile)");
    }
    return "[" + text + "]";
}

CommunityTest::CommunityTest()
{
    m_publisher.Community().SetCipher(vectors::kKeyHex, vectors::kIvHex);
}

std::shared_ptr<CVCommunity> CommunityTest::Client()
{
    std::shared_ptr<CVCommunity> client = KeylessClient();
    client->setCryptoOption_initVector(std::string(vectors::kKeyHex), std::string(vectors::kIvHex));
    return client;
}

std::shared_ptr<CVCommunity> CommunityTest::KeylessClient()
{
    return CVCommunity::initWithDictionary_gameCode(testsupport::FakeCommunityService::Configuration(),
                                                    std::string(testsupport::SdkFixtures::kGameCode));
}

void CommunityTest::SetSessionCookie()
{
    port::Cookie cookie;
    cookie.name = "PublicToken";
    cookie.value = kPublicToken;
    // By cookie convention the leading dot extends the cookie to hosts below the domain.
    cookie.domain = std::string(".") + testsupport::FakeAccountService::kCookieDomain;
    port::CookieStore::Set(cookie);
}

std::string CommunityTest::Enciphered(const std::string& plain) const
{
    return m_publisher.Community().Encipher(plain);
}

testsupport::FakeCommunityCall CommunityTest::LastCall() const
{
    const std::vector<testsupport::FakeCommunityCall> calls = m_publisher.Community().Calls();
    EXPECT_FALSE(calls.empty());
    // An empty call is returned when nothing was kept, as back() on an empty vector is undefined.
    return calls.empty() ? testsupport::FakeCommunityCall() : calls.back();
}

void RunTurns(double seconds)
{
    // The condition never holds, so the pump keeps running for the time given.
    testsupport::ReplyPump::Until([] { return false; }, nullptr, seconds);
}

} // namespace communitytest
