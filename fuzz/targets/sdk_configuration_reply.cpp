// The replies of the SDK's configuration service: the body is served by the loopback
// publisher fake as the answer to the remote-configuration request (with and without the
// saved list) and to the security request, each read by the SDK's own call.
#include "fuzz/FuzzEnvironment.h"
#include "sdk/core/DIV2Controller.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/FakePublisher.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <memory>
#include <string>

namespace {

using testsupport::FakePublisher;
using testsupport::SdkFixtures;

FakePublisher& Publisher()
{
    static FakePublisher* publisher = [] {
        FuzzEnvironment::Get();
        auto* made = new FakePublisher();
        SdkFixtures::WriteConfigurationList(
            SdkFixtures::kListName,
            SdkFixtures::ConfigurationList(FakePublisher::HttpUrl(FakePublisher::kConfigurationPath)));
        return made;
    }();
    return *publisher;
}

void Wait(const std::shared_ptr<bool>& answered)
{
    testsupport::ReplyPump::Until([answered] { return *answered; }, nullptr);
}

void ReadList(const std::string& body, bool isSave)
{
    DIV2Controller::clearCommonCs([](bool) {});
    Publisher().QueueConfigurationReply(SdkFixtures::kChannel, body);
    auto answered = std::make_shared<bool>(false);
    DIV2Controller::getCommonCs_isSave_completion(SdkFixtures::kListName, isSave,
                                                  [answered](bool, const Json::Value&) { *answered = true; });
    Wait(answered);
}

void ReadSecurity(const std::string& body)
{
    DIV2Controller::clearCommonCs([](bool) {});
    Publisher().QueueConfigurationReply("security", body);
    auto answered = std::make_shared<bool>(false);
    DIV2Controller::getSecurity_completion(
        SdkFixtures::kListName, [answered](bool, DIV2Controller::Text, DIV2Controller::Text) { *answered = true; });
    Wait(answered);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    ReadList(body, true);
    ReadList(body, false);
    ReadSecurity(body);
    return 0;
}
