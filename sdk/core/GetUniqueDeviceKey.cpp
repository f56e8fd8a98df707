/*
 * Yields one identifier for the device: the key stored in the keychain if there is one, otherwise
 * a fresh UUID without its hyphens, which it then tries to store. Each lookup first works out the
 * keychain access group from the prefix found through a small probe item. If storing fails, a
 * process-wide variable keeps the new key, so later calls in the run return it instead of making
 * another.
 */
#include "sdk/core/GetUniqueDeviceKey.h"

#include "engine/platform/device/VtDevice.h"
#include "port/core/PlatformLog.h"
#include "port/core/Settings.h"
#include "port/keychain/KeychainItems.h"
#include "sdk/core/CVDebugLog.h"
#include "sdk/core/CVKeychainItem.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kDeviceKeyName = "cvdid";
constexpr const char* kSeedProbeAccount = "bundleSeedID";

// A key the keychain would not keep, so it stays the same for the rest of the run.
std::optional<std::string> g_unstoredKey;

// The suffix brings its own leading dot, so seed "AB12" with the default gives
// "AB12.example.corvane.shared".
std::optional<std::string> DeviceKeyGroup()
{
    std::optional<std::string> seed = GetUniqueDeviceKey::bundleSeedID();
    if (!seed) {
        CVDebugLog("GetUniqueDeviceKey", __LINE__, "No bundle seed identifier; the device key has no access group");
        return std::nullopt;
    }
    return *seed + port::Settings::GetString("sdk_device_id_group_suffix", ".example.corvane.shared");
}

} // namespace

std::string GetUniqueDeviceKey::makeUuid()
{
    char* uuid = VtDevice_CreateUUID();
    std::string text = uuid ? uuid : "";
    free(uuid);
    return text;
}

std::string GetUniqueDeviceKey::generateUuid()
{
    std::string uuid = makeUuid();
    uuid.erase(std::remove(uuid.begin(), uuid.end(), '-'), uuid.end());
    return uuid;
}

// The probe item exists only so that its access group can be read; a first call adds it, later
// ones find it. "AB12.com.game" yields "AB12"; without a dot, find gives npos and substr keeps the
// whole text.
std::optional<std::string> GetUniqueDeviceKey::bundleSeedID()
{
    port::KeychainQuery probe;
    probe.account = kSeedProbeAccount;
    probe.service = "";
    port::KeychainItem item;
    port::KeychainItems::Status status = port::KeychainItems::Find(probe, &item);
    if (status == port::KeychainItems::kItemNotFound) {
        item = port::KeychainItem();
        item.account = kSeedProbeAccount;
        status = port::KeychainItems::Add(&item);
    }
    if (status != port::KeychainItems::kSuccess)
        return std::nullopt;
    return item.accessGroup.substr(0, item.accessGroup.find('.'));
}

std::string GetUniqueDeviceKey::getUniqueDeviceKey()
{
    std::shared_ptr<CVKeychainItem> keychain =
        CVKeychainItem::initWithIdentifier_accessGroup(kDeviceKeyName, DeviceKeyGroup());
    const Json::Value data = keychain->load()["data"];
    // The object test comes first because jsoncpp rejects a text index on a value such as a string
    // or array.
    const Json::Value stored = data.isObject() ? data[kDeviceKeyName] : Json::Value();
    if (stored.isString() && !stored.asString().empty())
        return stored.asString();
    if (g_unstoredKey)
        return *g_unstoredKey;
    const std::string key = generateUuid();
    Json::Value fresh(Json::objectValue);
    fresh[kDeviceKeyName] = key;
    if (!keychain->save_data(std::string(kDeviceKeyName), fresh)) {
        port::PlatformLog::Write("GetUniqueDeviceKey : the keychain refused the device key; it is kept for this run");
        g_unstoredKey = key;
    }
    return key;
}
