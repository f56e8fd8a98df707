#pragma once
// Keeps what the game needs of the platform's notification services: the push device
// token as plain hexadecimal text, local notifications by integer id (one per id), and
// the callback that receives platform notifications (the scene manager's event handler).
// Used from the main thread or from the frame thread while the other leaves it alone.

#include "engine/platform/system/VtClassCallback.h"

class VtNotificationData;

using VtNotification_Callback_Type = int;
using VtNotificationCallback = VtClassCallback<VtNotification_Callback_Type, VtNotificationData>;

class VtNotificationManager {
  public:
    static VtNotificationManager* GetInstance();
    // Frees the instance: the token and the callback are forgotten.
    static void DeleteInstance();

    void Callback_Set(VtNotificationCallback* callback) { m_pCallback = callback; }
    VtNotificationCallback* Callback_Get() const { return m_pCallback; }

    // Takes the platform's description of the token ("<0a1b 2c3d ...>"): strips the angle
    // brackets at both ends and every space. A text that does not fit is refused.
    void DeviceToken_Set(const char* description);
    // The token text, or null while none has arrived.
    const char* DeviceToken_Get() const;

    // Schedules `text` to show `seconds` from now, replacing a notification of the same
    // id; the badge becomes the application's current badge number plus 1.
    void LocalNotification_Schedule(int id, double seconds, const char* text);
    // Cancels the first notification of that id; nothing when there is none.
    void LocalNotification_Cancel(int id);

  private:
    VtNotificationManager() = default;

    VtNotificationCallback* m_pCallback = nullptr;
    char m_deviceToken[128] = {};
};
