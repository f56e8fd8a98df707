/*
 * Seeds the files and keychain items that a test wants in place before the SDK reads them. The
 * file writers turn JSON values into XML property lists and differ in the target: the bundle, the
 * caches folder or the user-defaults file. The keychain seed goes through the port's own keychain
 * interface instead.
 */
#include "tests/support/sdk/SdkFixtures.h"

#include "port/core/Paths.h"
#include "port/keychain/KeychainItems.h"
#include "port/plist/UserDefaults.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/net/publisher/PublisherConfiguration.h"
#include "tests/support/sdk/PlistXmlWriter.h"

#include <stdexcept>

namespace testsupport {

Json::Value SdkFixtures::ConfigurationList(const std::string& div2Url, const std::optional<std::string>& auth,
                                           const std::optional<bool>& useLog)
{
    return SdkConfigurationList::Of(div2Url, auth, useLog);
}

Json::Value SdkFixtures::CommonCsList(std::initializer_list<std::pair<const char*, std::string>> pairs)
{
    // Starting from an array value makes an empty set of pairs an empty list rather than null.
    Json::Value list(Json::arrayValue);
    for (const auto& pair : pairs)
        PublisherConfiguration::AddEntry(list, pair.first, pair.second);
    return list;
}

void SdkFixtures::WriteConfigurationList(const std::string& name, const Json::Value& list)
{
    TestRoots::WriteFile(port::Paths::Bundle() + "/" + name + ".plist", PlistXmlWriter::Document(list));
}

std::string SdkFixtures::SaveFilePath(const std::string& name)
{
    // WriteSaveFile builds its path here too, so a test can look up exactly the file that was
    // seeded.
    return port::Paths::Caches() + "/" + name + ".save";
}

void SdkFixtures::WriteSaveFile(const std::string& name, const Json::Value& contents)
{
    TestRoots::WriteFile(SaveFilePath(name), PlistXmlWriter::Document(contents));
}

void SdkFixtures::SeedUserDefaults(const Json::Value& values)
{
    TestRoots::WriteFile(port::UserDefaults::FilePath(), PlistXmlWriter::Document(values));
}

void SdkFixtures::SeedKeychainItem(const std::string& generic, const std::string& accessGroup,
                                   const std::string& account, const std::string& value)
{
    port::KeychainItem item;
    item.generic = generic;
    item.accessGroup = accessGroup;
    item.account = account;
    item.value = value;
    // Any status but success throws, so a test stops at the failed seed and does not go on without
    // the item.
    if (port::KeychainItems::Add(&item) != port::KeychainItems::kSuccess)
        throw std::runtime_error("SdkFixtures: the keychain seed was not added");
}

} // namespace testsupport
