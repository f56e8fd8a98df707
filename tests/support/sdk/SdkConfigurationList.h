#pragma once
// The SDK's configuration list as the game ships it in its bundle: "div2" (the
// configuration service's address), "channel", "locale" "ko_KR", "zone" "live",
// "version" "3", "gamecode", and "auth" and "useLog" only when given.

#include <json/value.h>

#include <optional>
#include <string>

namespace testsupport {

class SdkConfigurationList {
  public:
    static constexpr const char* kListName = "corvanes_configuration";
    static constexpr const char* kChannel = "CVTEST01";
    static constexpr const char* kGameCode = "GFK01";

    static Json::Value Of(const std::string& div2Url, const std::optional<std::string>& auth = {},
                          const std::optional<bool>& useLog = {});
    // Writes "<bundle folder>/<name>.plist" as an XML property list; false when it cannot.
    static bool Write(const std::string& bundleFolder, const std::string& name, const Json::Value& list);
    // The sample bundle's list: the configuration service at `div2Url`, the SDK's own sign-in
    // channel type (the publisher's accounts) and its log off.
    static bool WriteSample(const std::string& bundleFolder, const std::string& div2Url);
};

} // namespace testsupport
