/*
 * Answers a push registration from a setting and delivers the answer through the main-thread
 * queue, so no callback runs inside Register itself. Describe doubles as the validity check: its
 * empty result sends Register down the failure path. The registered flag and the type mask are
 * atomics shared by the static methods.
 */
#include "port/app/RemoteNotifications.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/Settings.h"

#include <atomic>
#include <cctype>

namespace port {
namespace {

constexpr size_t kGroupLength = 8;

std::atomic<bool> g_registered{false};
std::atomic<int> g_requestedTypes{0};

bool IsHex(const std::string& text)
{
    if (text.empty())
        return false;
    // The unsigned char matters: isxdigit is undefined for negative values other than EOF.
    for (unsigned char c : text)
        if (!std::isxdigit(c))
            return false;
    return true;
}

} // namespace

std::string RemoteNotifications::Describe(const std::string& hexToken)
{
    if (!IsHex(hexToken))
        return "";
    std::string description = "<";
    // The last group may be shorter: 20 digits give groups of 8, 8 and 4.
    for (size_t i = 0; i < hexToken.size(); i += kGroupLength) {
        if (i > 0)
            description += ' ';
        description += hexToken.substr(i, kGroupLength);
    }
    return description + ">";
}

void RemoteNotifications::Register(TokenCallback onToken, FailureCallback onFailure)
{
    // The exchange tests and sets in one step, so of two threads registering at once just one goes
    // on.
    if (g_registered.exchange(true))
        return;
    const std::string token = Settings::GetString("push_token", "");
    const std::string description = Describe(token);
    if (!description.empty()) {
        // The task runs after Register has returned, so it captures copies.
        MainThreadQueue::Post([onToken, description] {
            if (onToken)
                onToken(description);
        });
        return;
    }
    const std::string reason = token.empty() ? "no push service on this machine" : "push_token is not hexadecimal";
    MainThreadQueue::Post([onFailure, reason] {
        if (onFailure)
            onFailure(reason);
    });
}

void RemoteNotifications::RegisterForRemoteNotificationTypes(int types)
{
    g_requestedTypes = types;
}

int RemoteNotifications::RequestedTypes()
{
    return g_requestedTypes;
}

void RemoteNotifications::Unregister()
{
    // Clears the flag only; a callback already posted stays in the queue.
    g_registered = false;
    g_requestedTypes = 0;
}

} // namespace port
