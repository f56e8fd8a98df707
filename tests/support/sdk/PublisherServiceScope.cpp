#include "tests/support/sdk/PublisherServiceScope.h"

#include "tests/support/sdk/SdkFixtures.h"

#include <string>

namespace testsupport {

namespace {

constexpr int kUnavailable = 503;

} // namespace

PublisherServiceScope::PublisherServiceScope()
{
    // The SDK's own log stays off, as in a release build.
    SdkEnvironment::Configure(std::string("corvanes"), false);
}

void PublisherServiceScope::RefuseNextStart()
{
    FakeReplyOptions unavailable;
    unavailable.status = kUnavailable;
    m_sdk.Publisher().QueueConfigurationReply(SdkFixtures::kChannel, "", unavailable);
}

} // namespace testsupport
