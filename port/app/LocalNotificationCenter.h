#pragma once
// The application's local notifications and icon badge. Notifications are recorded and
// listed, never fired: this machine has no notification centre the game could rely on.
// Contract: callable from any thread (one lock); Schedule writes one log line.

#include <map>
#include <string>
#include <vector>

namespace port {

struct LocalNotification {
    std::map<std::string, std::string> userInfo;
    double fireTime = 0; // real clock, seconds since 1970
    std::string body;
    int badgeNumber = 0;
    bool defaultSound = false;
};

class LocalNotificationCenter {
  public:
    static void Schedule(const LocalNotification& notification);
    // In scheduling order.
    static std::vector<LocalNotification> Scheduled();
    // Cancels the scheduled notification at that position of Scheduled(); false when none.
    static bool Cancel(size_t index);
    static void CancelAll();

    static int ApplicationBadgeNumber();
    static void SetApplicationBadgeNumber(int number);
};

} // namespace port
