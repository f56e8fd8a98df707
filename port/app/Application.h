#pragma once
// The application object: it holds the application's current delegate (replaceable; not
// owned), registers for remote notifications and hands the outcome to whatever delegate
// is current when it arrives, and keeps the launch options: the notification that
// launched the application under "remoteNotification", the launch URL under "launchURL".
// Drivers deliver application events through it. Main thread.

#include "port/app/AppEvent.h"

#include <json/value.h>

#include <string>

namespace port {

class ApplicationDelegate;

class Application {
  public:
    static constexpr const char* kLaunchOptionsURLKey = "launchURL";

    static Application& sharedApplication();

    ApplicationDelegate* delegate() const { return m_delegate; }
    void setDelegate(ApplicationDelegate* delegate) { m_delegate = delegate; }

    // Records the alert types (RemoteNotifications' mask); the token or the failure goes
    // to the current delegate on a later main-loop turn.
    void registerForRemoteNotificationTypes(int types);

    const Json::Value& launchOptions() const { return m_launchOptions; }
    void setLaunchOptions(const Json::Value& options) { m_launchOptions = options; }

    // Hands a driver's event to the current delegate; nothing without one.
    void deliverAppEvent(AppEvent event);
    // A URL handed to the application; the delegate's answer, false without one.
    bool openURL(const std::string& url);

  private:
    Application() = default;

    ApplicationDelegate* m_delegate = nullptr;
    Json::Value m_launchOptions{Json::objectValue};
};

} // namespace port
