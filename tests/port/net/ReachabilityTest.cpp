/*
 * Checks how the state of the network is read from routing tables in the text form Linux gives
 * them under /proc/net. The tests write small IPv4 and IPv6 tables to files, pass both paths to
 * FromRouteTables and look at the flags it returns; the last test replaces the machine's answer
 * with a scripted one.
 */
#include "port/net/Reachability.h"

#include "tests/support/app/TestRoots.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The IPv4 table opens with this line of titles; alone it stands for a table without routes. The
// IPv6 table has no such line.
const std::string kIpv4Titles = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// Destination and flags are hexadecimal text. A destination of zeros is the default route, and the
// lowest flag bit means the route is up.
std::string Ipv4Route(const char* destination, const char* flags)
{
    return std::string("eth0\t") + destination + "\t0102A8C0\t" + flags + "\t0\t0\t100\t00000000\t0\t0\t0\n";
}

// The destination is zeros in each row made here, so the prefix length decides: "00" is a default
// route, "40" (64 bits) is not.
std::string Ipv6Route(const char* prefix, const char* flags, const char* iface)
{
    return std::string(32, '0') + " " + prefix + " " + std::string(32, '0') + " 00 " + std::string(32, '0') +
           " 00000400 00000001 00000000 " + flags + " " + iface + "\n";
}

TEST(Reachability, DefaultRouteDecidesReachable)
{
    struct Case {
        const char* label;
        std::string ipv4;
        std::string ipv6;
        bool reachable;
    };
    // 0003 has the up bit and 0002 lacks it. 00200201 is up but also has the reject bit 0200, so
    // it leads nowhere. Lines that do not parse are passed over and leave the table readable.
    const Case cases[] = {
        {"ipv4 default up", kIpv4Titles + Ipv4Route("00000000", "0003"), "", true},
        {"ipv4 default down", kIpv4Titles + Ipv4Route("00000000", "0002"), "", false},
        {"ipv4 subnet only", kIpv4Titles + Ipv4Route("0002A8C0", "0001"), "", false},
        {"ipv6 default up", kIpv4Titles, Ipv6Route("00", "00000003", "eth0"), true},
        {"ipv6 reject on loopback", kIpv4Titles, Ipv6Route("00", "00200201", "lo"), false},
        {"ipv6 not a default", kIpv4Titles, Ipv6Route("40", "00000001", "eth0"), false},
        {"garbage lines", kIpv4Titles + "eth0 zz\n\n", "short line\n", false},
    };
    testsupport::TestRoots roots;
    for (const Case& c : cases) {
        std::string ipv4 = roots.Base() + "/route";
        std::string ipv6 = roots.Base() + "/ipv6_route";
        testsupport::TestRoots::WriteFile(ipv4, c.ipv4);
        testsupport::TestRoots::WriteFile(ipv6, c.ipv6);
        port::ReachabilityFlags flags = port::Reachability::FromRouteTables(ipv4, ipv6);
        EXPECT_TRUE(flags.readable) << c.label;
        EXPECT_EQ(c.reachable, flags.reachable) << c.label;
        EXPECT_FALSE(flags.connectionRequired || flags.onDemand || flags.interventionRequired || flags.cellular)
            << c.label;
    }
}

TEST(Reachability, NoReadableTableIsNotReadable)
{
    // With neither file there is no answer at all, which differs from a table that was read and
    // has no default route.
    port::ReachabilityFlags flags = port::Reachability::FromRouteTables("/nonexistent/route", "/nonexistent/ipv6");
    EXPECT_FALSE(flags.readable);
    EXPECT_FALSE(flags.reachable);
}

TEST(Reachability, OverrideReplacesTheMachinesAnswerUntilCleared)
{
    port::ReachabilityFlags scripted;
    scripted.readable = true;
    // The route tables above do not yield this flag, so its presence shows that the override is in
    // force and its absence that it is gone.
    scripted.connectionRequired = true;
    port::Reachability::SetOverride(scripted);
    EXPECT_TRUE(port::Reachability::Current().connectionRequired);
    port::Reachability::SetOverride(std::nullopt);
    EXPECT_FALSE(port::Reachability::Current().connectionRequired);
}

} // namespace
