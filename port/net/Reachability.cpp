/*
 * Judges reachability from the kernel's route tables, without sending anything. Current returns
 * the override if one is set; otherwise it has both tables parsed line by line until a usable
 * default route turns up. The files are opened anew on each such call, so the answer follows route
 * changes.
 */
#include "port/net/Reachability.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

namespace port {
namespace {

constexpr unsigned long kRouteUp = 0x0001;
constexpr unsigned long kRouteReject = 0x0200;

std::mutex g_flagsOverrideMutex;
std::optional<ReachabilityFlags> g_flagsOverride;

bool HasIpv4DefaultRoute(std::istream& table)
{
    std::string line;
    std::getline(table, line); // column titles
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        if (!(fields >> iface >> destination >> gateway >> flags))
            continue;
        // The flags column is hexadecimal text: "0003" has the up bit 0x0001 set and counts,
        // "0002" does not.
        if (destination == "00000000" && (std::strtoul(flags.c_str(), nullptr, 16) & kRouteUp))
            return true;
    }
    return false;
}

// Unlike the IPv4 table, this one has no title line, so reading starts with the first line as
// data.
bool HasIpv6DefaultRoute(std::istream& table)
{
    const std::string anyAddress(32, '0');
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refs, use, flags, iface;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refs >> use >> flags >>
              iface))
            continue;
        unsigned long bits = std::strtoul(flags.c_str(), nullptr, 16);
        // Up alone is not enough here: flags "00000201" are up but carry the reject bit 0x0200, so
        // that route is passed over.
        if (destination == anyAddress && prefix == "00" && (bits & kRouteUp) && !(bits & kRouteReject) && iface != "lo")
            return true;
    }
    return false;
}

} // namespace

ReachabilityFlags Reachability::FromRouteTables(const std::string& ipv4Path, const std::string& ipv6Path)
{
    ReachabilityFlags flags;
    std::ifstream ipv4(ipv4Path);
    std::ifstream ipv6(ipv6Path);
    flags.readable = ipv4.is_open() || ipv6.is_open();
    // The IPv6 table is searched only when the IPv4 one gives no default route. With neither file
    // open, both flags are false.
    flags.reachable = (ipv4.is_open() && HasIpv4DefaultRoute(ipv4)) || (ipv6.is_open() && HasIpv6DefaultRoute(ipv6));
    return flags;
}

ReachabilityFlags Reachability::Current()
{
    {
        std::lock_guard<std::mutex> lock(g_flagsOverrideMutex);
        if (g_flagsOverride)
            return *g_flagsOverride;
    }
    return FromRouteTables("/proc/net/route", "/proc/net/ipv6_route");
}

void Reachability::SetOverride(std::optional<ReachabilityFlags> flags)
{
    std::lock_guard<std::mutex> lock(g_flagsOverrideMutex);
    g_flagsOverride = flags;
}

} // namespace port
