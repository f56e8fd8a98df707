/*
 * Lists interface addresses by turning each getifaddrs entry into a name, a family and a text
 * address. A list set as override is returned instead, and a mutex guards it because callers may
 * be on different threads.
 */
#include "port/net/NetworkInterfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <mutex>
#include <netinet/in.h>
#include <utility>

namespace port {

namespace {

std::mutex g_overrideMutex;
std::optional<std::vector<InterfaceAddress>> g_override;

InterfaceAddress EntryOf(const ifaddrs& entry)
{
    InterfaceAddress address;
    address.name = entry.ifa_name ? entry.ifa_name : "";
    // An interface can be listed without an address; it stays in the list with its name and
    // Family::None.
    if (!entry.ifa_addr)
        return address;
    // Sized for the longest IPv6 text, so it also holds IPv4. If inet_ntop fails, the family is
    // still set and the address stays empty.
    char text[INET6_ADDRSTRLEN] = {};
    switch (entry.ifa_addr->sa_family) {
    case AF_INET:
        address.family = InterfaceAddress::Family::IPv4;
        if (inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry.ifa_addr)->sin_addr, text, sizeof text))
            address.address = text;
        break;
    case AF_INET6:
        address.family = InterfaceAddress::Family::IPv6;
        if (inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(entry.ifa_addr)->sin6_addr, text, sizeof text))
            address.address = text;
        break;
    default:
        address.family = InterfaceAddress::Family::Other;
        break;
    }
    return address;
}

std::vector<InterfaceAddress> SystemList()
{
    std::vector<InterfaceAddress> list;
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0)
        return list;
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next)
        list.push_back(EntryOf(*entry));
    // The entries hold copies of the names and addresses, so the system's list can be freed here.
    freeifaddrs(first);
    return list;
}

} // namespace

std::vector<InterfaceAddress> NetworkInterfaces::List()
{
    {
        std::lock_guard<std::mutex> lock(g_overrideMutex);
        if (g_override)
            return *g_override;
    }
    return SystemList();
}

void NetworkInterfaces::SetOverride(std::optional<std::vector<InterfaceAddress>> list)
{
    std::lock_guard<std::mutex> lock(g_overrideMutex);
    g_override = std::move(list);
}

} // namespace port
