#pragma once

#include <string_view>

namespace app::settings::updates {

// An up, usable default route in the kernel's IPv4 routing table text
// ("/proc/net/route"): destination and mask 0, on an interface other than "lo".
bool hasDefaultIPv4Route(std::string_view routeTable);

// The same in the IPv6 table text ("/proc/net/ipv6_route"): destination ::/0,
// up, not a reject route, not on "lo".
bool hasDefaultIPv6Route(std::string_view routeTable);

// The machine has a default route in either table.
bool hasDefaultRoute();

}  // namespace app::settings::updates
