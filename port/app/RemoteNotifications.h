#pragma once
// Registration for push notifications. The token comes from the setting "push_token"
// (hexadecimal): when set, the first registration posts it to the main-thread queue in
// the platform's description form ("<" + groups of 8 hex digits separated by spaces +
// ">"); without it (or when it is not hexadecimal) the failure callback gets a reason.
// Later registrations deliver nothing: the token arrives once per run. The alert types
// an application asks for are only recorded: nothing is ever shown on this machine.

#include <functional>
#include <string>

namespace port {

class RemoteNotifications {
  public:
    using TokenCallback = std::function<void(const std::string& description)>;
    using FailureCallback = std::function<void(const std::string& reason)>;

    // The key of the launch options under which a launch from a notification finds it.
    static constexpr const char* kLaunchOptionsKey = "remoteNotification";

    // The alert types of a registration, combined as a mask.
    enum Type { kBadge = 1, kSound = 2, kAlert = 4 };

    static void Register(TokenCallback onToken, FailureCallback onFailure);
    // Records the requested types; the token still goes only to Register's callbacks.
    static void RegisterForRemoteNotificationTypes(int types);
    // The types of the last such registration; 0 before any.
    static int RequestedTypes();
    // "<0123abcd 4567ef89>" for "0123abcd4567ef89"; empty for a text that is not hex.
    static std::string Describe(const std::string& hexToken);
    // Drops the registration and the requested types: the next Register delivers the token again.
    // Nothing in the game unregisters; the test host does, so that each test starts as a new run.
    static void Unregister();
};

} // namespace port
