/*
 * Makes new ids and works out the name of the shared keychain group. The group name starts with
 * the prefix of the access group found on a probe item and ends with a configurable suffix.
 * CVSharedIdentifier calls back into this class for both while it loads the device key.
 */
#include "sdk/core/device/GetUniqueDeviceKey.h"

#include "engine/platform/device/VtDevice.h"
#include "port/core/Settings.h"
#include "port/keychain/KeychainItems.h"
#include "sdk/core/device/CVSharedIdentifier.h"
#include "sdk/core/log/CVDebugLog.h"

#include <algorithm>

#include <cstdlib>

namespace {

constexpr const char* kDeviceKeyName = "cvdid";
constexpr const char* kSeedProbeAccount = "bundleSeedID";

} // namespace

std::string GetUniqueDeviceKey::makeUuid()
{
    char* uuid = VtDevice_CreateUUID();
    std::string text = uuid ? uuid : "";
    // The C string belongs to this function once created; free also accepts null.
    free(uuid);
    return text;
}

std::string GetUniqueDeviceKey::generateUuid()
{
    std::string uuid = makeUuid();
    uuid.erase(std::remove(uuid.begin(), uuid.end(), '-'), uuid.end());
    return uuid;
}

std::optional<std::string> GetUniqueDeviceKey::bundleSeedID()
{
    port::KeychainQuery probe;
    probe.account = kSeedProbeAccount;
    probe.service = "";
    port::KeychainItem item;
    port::KeychainItems::Status status = port::KeychainItems::Find(probe, &item);
    if (status == port::KeychainItems::kItemNotFound) {
        // A missing probe item is added so that its access group can be read below.
        item = port::KeychainItem();
        item.account = kSeedProbeAccount;
        status = port::KeychainItems::Add(&item);
    }
    if (status != port::KeychainItems::kSuccess)
        return std::nullopt;
    // "AB12.group" gives "AB12"; without a dot, find returns npos and the whole text is kept.
    return item.accessGroup.substr(0, item.accessGroup.find('.'));
}

std::optional<std::string> GetUniqueDeviceKey::sharedAccessGroup()
{
    std::optional<std::string> seed = bundleSeedID();
    if (!seed) {
        CVDebugLog("GetUniqueDeviceKey", __LINE__, "No bundle seed identifier; the shared items have no access group");
        return std::nullopt;
    }
    return *seed + port::Settings::GetString("sdk_device_id_group_suffix", ".example.corvane.shared");
}

std::string GetUniqueDeviceKey::getUniqueDeviceKey()
{
    return CVSharedIdentifier::loadOrMake(kDeviceKeyName);
}
