/*
 * Feeds routing tables in the text formats of Linux's /proc/net/route and /proc/net/ipv6_route to
 * the two default-route functions and checks whether a usable default is found. Both tables share
 * one row type, and the texts are literals, so the results do not depend on the network of the
 * machine that runs them.
 */
#include <gtest/gtest.h>

#include "updates/NetworkRoute.h"

namespace app::settings::updates {
namespace {

// Put before every IPv4 row set, so the "Empty" IPv4 case is a table with a header and no routes.
// The IPv6 format has no header, and there "Empty" is an empty string.
constexpr const char* kIPv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

struct RouteCase {
    // Also becomes the suffix of the test name, so it must be unique in its table and consist of
    // letters, digits or underscores.
    const char* name;
    const char* rows;
    bool hasDefault;
    friend void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }
};

class AutoUpdateIPv4Route : public ::testing::TestWithParam<RouteCase> {};

TEST_P(AutoUpdateIPv4Route, FindsAnUsableDefaultRoute) {
    EXPECT_EQ(hasDefaultIPv4Route(std::string(kIPv4Header) + GetParam().rows), GetParam().hasDefault);
}

// Most rows change one thing about an accepted route. RouteDown is GatewayRoute with flags 0002
// instead of 0003, so the lowest bit must be set; RejectRoute has that bit but also 0200, which
// rules it out. DirectDefault shows that a zero gateway is accepted, while a similar row on "lo"
// is not. Truncated ends after the flags, and "zz" is not a hexadecimal number.
INSTANTIATE_TEST_SUITE_P(
    Table, AutoUpdateIPv4Route,
    ::testing::Values(
        RouteCase{"GatewayRoute", "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", true},
        RouteCase{"DirectDefault", "wlan0\t00000000\t00000000\t0001\t0\t0\t600\t00000000\t0\t0\t0\n", true},
        RouteCase{"SubnetOnly", "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", false},
        RouteCase{"RouteDown", "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        RouteCase{"RejectRoute", "eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        RouteCase{"Loopback", "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        RouteCase{"Truncated", "eth0\t00000000\t010200C0\t0003\n", false},
        RouteCase{"BadFlags", "eth0\t00000000\t010200C0\tzz\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        RouteCase{"Empty", "", false}),
    [](const auto& row) { return std::string(row.param.name); });

class AutoUpdateIPv6Route : public ::testing::TestWithParam<RouteCase> {};

TEST_P(AutoUpdateIPv6Route, FindsAnUsableDefaultRoute) {
    EXPECT_EQ(hasDefaultIPv6Route(GetParam().rows), GetParam().hasDefault);
}

// The first two columns are the destination and its prefix length in hexadecimal, the last is the
// interface. UnreachableOnLoopback has the same all-zero destination and prefix as GatewayRoute,
// so those columns alone cannot decide; LinkLocalOnly fails on them.
INSTANTIATE_TEST_SUITE_P(
    Table, AutoUpdateIPv6Route,
    ::testing::Values(
        RouteCase{"GatewayRoute",
                  "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                  "fd000000000000000000000000000001 00000400 00000005 00000000 00000003     eth0\n",
                  true},
        // The kernel's "unreachable" default on hosts without IPv6.
        RouteCase{"UnreachableOnLoopback",
                  "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                  "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n",
                  false},
        RouteCase{"LinkLocalOnly",
                  "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
                  "00000000000000000000000000000000 00000100 00000002 00000000 00000001     eth0\n",
                  false},
        RouteCase{"Empty", "", false}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace app::settings::updates
