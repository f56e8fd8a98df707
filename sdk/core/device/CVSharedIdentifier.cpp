/*
 * Finds an identifier in three steps: the keychain item first, then the map of ids the keychain
 * refused, and last a newly generated id that it tries to save.
 */
#include "sdk/core/device/CVSharedIdentifier.h"

#include "port/core/PlatformLog.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/device/CVKeychainItem.h"
#include "sdk/core/device/GetUniqueDeviceKey.h"

#include <map>

namespace {

// Ids the keychain would not keep, by item name, so they stay the same for the run.
std::map<std::string, std::string> g_unstored;

} // namespace

std::string CVSharedIdentifier::loadOrMake(const std::string& name)
{
    std::shared_ptr<CVKeychainItem> keychain =
        CVKeychainItem::initWithIdentifier_accessGroup(name, GetUniqueDeviceKey::sharedAccessGroup());
    const Json::Value data = keychain->load()["data"];
    const std::string stored = CVJson::MemberText(data, name.c_str()).value_or("");
    if (!stored.empty())
        return stored;
    // A remembered id is returned as it is, without another attempt to save it.
    auto unstored = g_unstored.find(name);
    if (unstored != g_unstored.end())
        return unstored->second;
    const std::string id = GetUniqueDeviceKey::generateUuid();
    Json::Value fresh(Json::objectValue);
    fresh[name] = id;
    if (!keychain->save_data(name, fresh)) {
        port::PlatformLog::Write(
            ("CVSharedIdentifier : the keychain refused [" + name + "]; it is kept for this run").c_str());
        // Without this entry the next call would generate a different id, as nothing was stored.
        g_unstored[name] = id;
    }
    return id;
}

void CVSharedIdentifier::forgetUnstored()
{
    g_unstored.clear();
}
