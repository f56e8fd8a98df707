/*
 * Reduces the platform's printed push token to its bare characters and keeps them in a fixed
 * buffer inside a singleton. DeviceToken_Get hands out a pointer into that buffer, so a later
 * accepted token changes the text under a pointer already held.
 */
#include "engine/platform/VtNotificationManager.h"

#include "engine/platform/VtDebug.h"

#include <cstring>
#include <string>

namespace {

bool IsBracket(char c) { return c == '<' || c == '>'; }

// "<0a1b 2c3d>" becomes "0a1b2c3d"; a bracket between other characters stays.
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
    static VtNotificationManager* instance = new VtNotificationManager();
    return instance;
}

void VtNotificationManager::DeviceToken_Set(const char* description)
{
    if (!description) {
        VtDebug_Log("VtNotificationManager : no device token given");
        return;
    }
    std::string token = TokenText(description);
    // The last byte is kept for the terminator, so 127 characters fit; a refused token leaves the
    // earlier one in place.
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
