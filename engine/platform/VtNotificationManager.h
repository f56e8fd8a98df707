#pragma once
// Keeps what the game needs of the platform's notification services: the push device
// token as plain hexadecimal text and the callback that receives platform notifications
// (the scene manager's event handler). Used from the main thread or from the frame
// thread while the other leaves it alone; no lock.

#include "engine/platform/VtClassCallback.h"

class VtNotificationData;

using VtNotification_Callback_Type = int;
using VtNotificationCallback = VtClassCallback<VtNotification_Callback_Type, VtNotificationData>;

class VtNotificationManager {
public:
    static VtNotificationManager* GetInstance();

    void Callback_Set(VtNotificationCallback* callback) { m_pCallback = callback; }
    VtNotificationCallback* Callback_Get() const { return m_pCallback; }

    // Takes the platform's description of the token ("<0a1b 2c3d ...>"): strips the angle
    // brackets at both ends and every space. A text that does not fit is refused.
    void DeviceToken_Set(const char* description);
    // The token text, or null while none has arrived.
    const char* DeviceToken_Get() const;

private:
    VtNotificationManager() = default;

    VtNotificationCallback* m_pCallback = nullptr;
    char m_deviceToken[128] = {};
};
