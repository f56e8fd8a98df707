/*
 * Holds the push token as compact text and maps integer ids onto the platform's local
 * notifications. The id travels as text in each notification's userInfo, so scheduling and
 * cancelling find earlier ones by searching the platform's own list, and no second list is kept
 * here. The single instance is created on first use and can be created again after deletion.
 */
#include "engine/platform/device/VtNotificationManager.h"

#include "engine/platform/system/VtDebug.h"
#include "port/app/LocalNotificationCenter.h"
#include "port/core/Clock.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

VtNotificationManager* g_notificationManager = nullptr;

constexpr const char* kNotificationIdKey = "notificationID";

bool HasId(const port::LocalNotification& notification, int id)
{
    auto found = notification.userInfo.find(kNotificationIdKey);
    return found != notification.userInfo.end() && std::atoi(found->second.c_str()) == id;
}

bool IsBracket(char c)
{
    return c == '<' || c == '>';
}

// Trims brackets from both ends, then drops the spaces: "<0a1b 2c3d>" becomes "0a1b2c3d". A
// bracket in the middle would stay.
std::string TokenText(const char* description)
{
    std::string text(description);
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBracket(text[begin]))
        ++begin;
    while (end > begin && IsBracket(text[end - 1]))
        --end;
    std::string token;
    for (size_t i = begin; i < end; ++i)
        if (text[i] != ' ')
            token += text[i];
    return token;
}

} // namespace

VtNotificationManager* VtNotificationManager::GetInstance()
{
    if (!g_notificationManager)
        g_notificationManager = new VtNotificationManager();
    return g_notificationManager;
}

void VtNotificationManager::DeleteInstance()
{
    delete g_notificationManager;
    g_notificationManager = nullptr;
}

void VtNotificationManager::DeviceToken_Set(const char* description)
{
    if (!description) {
        VtDebug_Log("VtNotificationManager : no device token given");
        return;
    }
    std::string token = TokenText(description);
    // A token of exactly 128 characters is refused too, because one byte must remain for the
    // terminating zero; 127 is the longest kept.
    if (token.size() >= sizeof m_deviceToken) {
        VtDebug_Log("VtNotificationManager : device token of %zu characters refused", token.size());
        return;
    }
    std::memset(m_deviceToken, 0, sizeof m_deviceToken);
    std::memcpy(m_deviceToken, token.data(), token.size());
}

const char* VtNotificationManager::DeviceToken_Get() const
{
    return m_deviceToken[0] ? m_deviceToken : nullptr;
}

void VtNotificationManager::LocalNotification_Schedule(int id, double seconds, const char* text)
{
    // Cancelling first keeps one notification per id when the same id is scheduled again.
    LocalNotification_Cancel(id);
    port::LocalNotification notification;
    notification.userInfo[kNotificationIdKey] = std::to_string(id);
    notification.fireTime = port::Clock::RealTime() + seconds;
    notification.body = text ? text : "";
    notification.badgeNumber = port::LocalNotificationCenter::ApplicationBadgeNumber() + 1;
    notification.defaultSound = true;
    port::LocalNotificationCenter::Schedule(notification);
}

void VtNotificationManager::LocalNotification_Cancel(int id)
{
    const std::vector<port::LocalNotification> scheduled = port::LocalNotificationCenter::Scheduled();
    for (size_t i = 0; i < scheduled.size(); ++i) {
        if (HasId(scheduled[i], id)) {
            // The index counts within the list fetched above, so the search ends here instead of
            // using that list after the change.
            port::LocalNotificationCenter::Cancel(i);
            return;
        }
    }
}
