#pragma once
// Notifications by name: observers register a callback under a name; a post reaches
// the observers registered when it is delivered, on the main thread through the
// main-thread queue (never inside the call that posts). The application events and the
// screen turn post the platform's notification names below.

#include "port/app/AppEvent.h"

#include <functional>
#include <string>

namespace port {
namespace ui {

class NotificationCenter {
  public:
    static constexpr const char* kDidEnterBackground = "UIApplicationDidEnterBackgroundNotification";
    static constexpr const char* kDidBecomeActive = "UIApplicationDidBecomeActiveNotification";
    static constexpr const char* kStatusBarOrientationDidChange =
        "UIApplicationDidChangeStatusBarOrientationNotification";
    static constexpr const char* kDeviceOrientationDidChange = "UIDeviceOrientationDidChangeNotification";

    using Observer = std::function<void()>;

    // The observer's token for RemoveObserver (never 0).
    static int AddObserver(const std::string& name, Observer observer);
    static void RemoveObserver(int token);
    static void Post(const std::string& name);
    // Posts the notification an application event stands for, if any.
    static void PostAppEvent(AppEvent event);
    // Forgets every observer (tests).
    static void Reset();
};

} // namespace ui
} // namespace port
