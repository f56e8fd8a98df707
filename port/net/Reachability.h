#pragma once
// Network reachability of this machine. Reachable means a default route exists:
// "00000000" up in /proc/net/route, or an up ::/0 route (not a reject route, not on
// the loopback) in /proc/net/ipv6_route. "Readable" is false when neither table can
// be read; the other flags are never set on Linux. Tests may override the answer.
// Callable from any thread.

#include <optional>
#include <string>

namespace port {

struct ReachabilityFlags {
    bool readable = false;
    bool reachable = false;
    bool connectionRequired = false;
    bool onDemand = false;
    bool interventionRequired = false;
    bool cellular = false;
};

class Reachability {
  public:
    // The override if set, else the route tables of this machine.
    static ReachabilityFlags Current();
    static ReachabilityFlags FromRouteTables(const std::string& ipv4Path, const std::string& ipv6Path);
    // Replaces the answer of Current(); std::nullopt restores the route tables.
    static void SetOverride(std::optional<ReachabilityFlags> flags);
};

} // namespace port
