/*
 * Sets up a fake publisher service and starts the SDK against it. The constructor loads the fake
 * with its configuration and one shared key and vector; Start then writes the bundle's list, calls
 * the SDK's initialiser and pumps replies until the completion has run. Construct the object
 * before starting, because the SDK is pointed at the address the fake answers on.
 */
#include "tests/support/sdk/SdkEnvironment.h"

#include "sdk/core/MobilePlatform.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/FakeAccountService.h"
#include "tests/support/net/publisher/FakeCommunityService.h"
#include "tests/support/net/publisher/PublisherConfiguration.h"
#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/sdk/SdkFixtures.h"

namespace testsupport {

namespace vectors = publisher_vectors;

SdkEnvironment::SdkEnvironment()
{
    m_publisher.SetCommonCs(SdkFixtures::kChannel, ListOf(RemoteConfiguration()));
    m_publisher.SetSecurity(std::string(vectors::kKeyHex), std::string(vectors::kIvHex));
    m_publisher.Push().SetCipher(vectors::kKeyHex, vectors::kIvHex);
    m_publisher.Accounts().SetCipher(vectors::kKeyHex, vectors::kIvHex);
}

Json::Value SdkEnvironment::RemoteConfiguration()
{
    Json::Value configuration = FakeAccountService::Configuration();
    const Json::Value community = FakeCommunityService::Configuration();
    // Community entries replace account entries of the same name, and the two addresses set below
    // replace either.
    for (const std::string& key : community.getMemberNames())
        configuration[key] = community[key];
    configuration["push_url"] = FakePublisher::HttpUrl("");
    configuration["game_log_url"] = FakePublisher::GameLogUrl();
    return configuration;
}

Json::Value SdkEnvironment::ListOf(const Json::Value& configuration)
{
    return PublisherConfiguration::EntryList(configuration);
}

void SdkEnvironment::Configure(const std::optional<std::string>& auth, bool useLog)
{
    SdkFixtures::WriteConfigurationList(
        kListName,
        SdkFixtures::ConfigurationList(FakePublisher::HttpUrl(FakePublisher::kConfigurationPath), auth, useLog));
}

std::shared_ptr<CVResult> SdkEnvironment::Start(const std::optional<std::string>& auth, bool useLog)
{
    Configure(auth, useLog);
    // The completion shares ownership of both values, so it can still run after the wait has given
    // up and this function has returned.
    auto answer = std::make_shared<std::shared_ptr<CVResult>>();
    // A flag of its own tells an answer that carries a null result from no answer yet.
    auto answered = std::make_shared<bool>(false);
    MobilePlatform::initialize_pushRegistrationId_completion(
        kListName, std::nullopt, [answer, answered](const std::shared_ptr<CVResult>& result) {
            *answer = result;
            *answered = true;
        });
    ReplyPump::Until([answered] { return *answered; }, nullptr);
    return *answer;
}

} // namespace testsupport
