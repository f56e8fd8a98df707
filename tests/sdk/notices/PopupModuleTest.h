#pragma once
// The notice and popup module's tests' fixture, over the web-overlay fixture: the SDK
// configuration list "corvanes_configuration" in the bundle (debug lines on), the notice
// modules' remote configuration, the board's list page, the security key and vector and
// the account report's services on the fake publisher, and a device of known system
// version and model.

#include "tests/sdk/notices/OverlayTest.h"

#include <json/value.h>

#include <memory>
#include <string>
#include <vector>

class CVModalView;
class CVPopupView;

namespace noticetest {

class PopupModuleTest : public OverlayTest {
  public:
    static constexpr const char* kConfiguration = "corvanes_configuration";

  protected:
    void SetUp() override;

    // "channel" and "clientId" as the dispatcher fills them, and "locType" when >= 0.
    static Json::Value Parameters(int channel, int locType = -1);
    // Channel 1 with the extra data.
    static Json::Value KakaoParameters(const Json::Value& extraData, int locType = -1);
    // "appId", "sdkVersion" and "accessToken", all set.
    static Json::Value ExtraData();

    // The remote configuration of the notice modules without one of its keys.
    void RemoveCommonCsKey(const std::string& key);
    // The configuration service answers the next list request with an error page.
    void FailRemoteConfiguration();

    // The overlays added over the root view, oldest first.
    std::vector<std::shared_ptr<::CVModalView>> Boards() const;
    std::vector<std::shared_ptr<::CVPopupView>> PopupViews() const;
    // Main-loop turns until `count` codes came (5 s at most).
    bool AwaitCodes(size_t count = 1);
    // An inner value of the last account report, deciphered.
    std::string ReportValue(const char* key) const;
};

} // namespace noticetest
