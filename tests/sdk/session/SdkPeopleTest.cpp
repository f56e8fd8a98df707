/*
 * Puts the community and talk services of the publisher fake behind the session fixture, and
 * supplies the helpers that parse JSON, let the main loop run and fetch the latest community
 * request.
 */
#include "tests/sdk/session/SdkPeopleTest.h"

#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>
#include <json/reader.h>

namespace sessiontest {

Json::Value Parsed(const std::string& text)
{
    Json::Value value;
    EXPECT_TRUE(Json::Reader().parse(text, value)) << text;
    return value;
}

void RunTurns(double seconds)
{
    // The condition never holds, so the loop runs for the whole time given and the outcome is
    // ignored.
    testsupport::ReplyPump::Until([] { return false; }, nullptr, seconds);
}

void SdkPeopleTest::SetUp()
{
    SessionTest::SetUp();
    m_publisher.Community().SetCipher(testsupport::publisher_vectors::kKeyHex, testsupport::publisher_vectors::kIvHex);
    // Starts from the session's base configuration and adds only the talk address, so the other
    // entries stay available.
    Json::Value configuration = RemoteConfiguration();
    configuration["talk_url"] = testsupport::FakeCommunityService::ConfigurationWithTalk()["talk_url"];
    m_publisher.SetCommonCs(testsupport::SdkFixtures::kChannel, ListOf(configuration));
}

void SdkPeopleTest::AddPlayerProfile()
{
    m_publisher.Community().AddProfile(Parsed(R"({"cn": "1001", "nickname": "Neo", "profileImage": "http://img/1.png",
        "profileThumbnailImage": "http://img/1s.png", "introduceText": "hello", "displayCn": "P-1001"})"));
}

testsupport::FakeCommunityCall SdkPeopleTest::LastCommunityCall() const
{
    const std::vector<testsupport::FakeCommunityCall> calls = m_publisher.Community().Calls();
    // Having no calls gives an empty record, since back() needs an element.
    return calls.empty() ? testsupport::FakeCommunityCall() : calls.back();
}

} // namespace sessiontest
