#pragma once
// The machine's network interface addresses as the system lists them (getifaddrs): one
// entry per interface and address, in the system's order, loop-back included. Tests may
// replace the list. Callable from any thread.

#include <optional>
#include <string>
#include <vector>

namespace port {

struct InterfaceAddress {
    enum class Family { None, IPv4, IPv6, Other };

    std::string name;
    Family family = Family::None;
    // The address as text (dotted decimal for IPv4); empty without an address.
    std::string address;
};

class NetworkInterfaces {
  public:
    // The override if set, else the system's list; empty when it cannot be read.
    static std::vector<InterfaceAddress> List();
    // Replaces the answer of List(); std::nullopt restores the system's list.
    static void SetOverride(std::optional<std::vector<InterfaceAddress>> list);
};

} // namespace port
