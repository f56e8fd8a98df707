#pragma once
// Fixture writers for the publisher SDK: configuration lists in the application bundle,
// "<name>.save" files in the caches folder, user-defaults and keychain seeds. Lists and
// save files are written as XML property lists by PlistXmlWriter.

#include "tests/support/sdk/SdkConfigurationList.h"

#include <json/value.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace testsupport {

class SdkFixtures {
  public:
    static constexpr const char* kListName = SdkConfigurationList::kListName;
    static constexpr const char* kChannel = SdkConfigurationList::kChannel;
    static constexpr const char* kGameCode = SdkConfigurationList::kGameCode;
    // The shared group of the device key under the default settings.
    static constexpr const char* kDeviceKeyGroup = "GLIMMERFOLK.example.corvane.shared";

    // SdkConfigurationList::Of.
    static Json::Value ConfigurationList(const std::string& div2Url, const std::optional<std::string>& auth = {},
                                         const std::optional<bool>& useLog = {});
    // A remote configuration as the configuration service lists it: {"key", "value"} objects.
    static Json::Value CommonCsList(std::initializer_list<std::pair<const char*, std::string>> pairs);
    // Writes "<bundle>/<name>.plist".
    static void WriteConfigurationList(const std::string& name, const Json::Value& list);
    static std::string SaveFilePath(const std::string& name);
    static void WriteSaveFile(const std::string& name, const Json::Value& contents);
    // Writes the user-defaults file with these values.
    static void SeedUserDefaults(const Json::Value& values);
    // Adds a generic-password item to the keychain.
    static void SeedKeychainItem(const std::string& generic, const std::string& accessGroup, const std::string& account,
                                 const std::string& value);
};

} // namespace testsupport
