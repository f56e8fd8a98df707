/*
 * Waits for a recorded completion and starts the SDK through its interface, with configuration and
 * device token in place beforehand.
 */
#include "tests/sdk/session/PublicApiTest.h"

#include "tests/support/sdk/SdkEnvironment.h"

namespace sessiontest {

bool Outcome::Wait() const
{
    return testsupport::ReplyPump::Until([this] { return calls > 0; }, nullptr);
}

std::string PublicApiTest::StartThroughInterface(const std::optional<std::string>& auth, bool useLog)
{
    testsupport::SdkEnvironment::Configure(auth, useLog);
    Manager().setDeviceToken(std::string(kDeviceToken));
    auto started = std::make_shared<Outcome>();
    MobilePlatform::initialize_completion(kListName, Into<>(started));
    // ASSERT needs a void function, so without an answer this goes on and returns "(no
    // completion)".
    EXPECT_TRUE(started->Wait());
    return started->text;
}

} // namespace sessiontest
