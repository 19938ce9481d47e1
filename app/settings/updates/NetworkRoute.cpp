/*
 * Decides from the kernel's routing tables whether the machine has a default route. Each table is
 * read whole, cut into lines and fields, and searched until one line passes the test for its
 * format. The IPv6 table is read only when the IPv4 one has no match. A table that cannot be
 * opened or is too large becomes an empty text, which counts as no route.
 */
#include "updates/NetworkRoute.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace app::settings::updates {
namespace {

constexpr std::uint32_t kRouteUp = 0x0001;
constexpr std::uint32_t kRouteReject = 0x0200;
// Routing tables are small; a larger file is not one.
constexpr std::size_t kMaximumTableBytes = 4 * 1024 * 1024;

std::vector<std::string_view> fieldsOf(std::string_view line) {
    // The fields are views into the line, and a run of blanks separates them without giving empty
    // fields.
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

bool readHex(std::string_view text, std::uint32_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The whole field must be hexadecimal: an empty field, a trailing character or a value beyond
    // 32 bits is refused.
    return error == std::errc() && end == text.data() + text.size();
}

bool allZeros(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c != '0') return false;
    }
    return true;
}

template <class IsDefault>
bool anyLine(std::string_view table, IsDefault isDefault) {
    std::size_t start = 0;
    while (start < table.size()) {
        std::size_t end = table.find('\n', start);
        // The last line counts even without a line end.
        if (end == std::string_view::npos) end = table.size();
        if (isDefault(fieldsOf(table.substr(start, end - start)))) return true;
        start = end + 1;
    }
    return false;
}

std::string readTable(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    // Files under /proc report no useful size, so one byte more than the limit is requested to
    // notice a table that exceeds it.
    std::string text(kMaximumTableBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    const auto count = static_cast<std::size_t>(file.gcount());
    if (count > kMaximumTableBytes) return {};
    text.resize(count);
    return text;
}

}  // namespace

bool hasDefaultIPv4Route(std::string_view routeTable) {
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
    return anyLine(routeTable, [](const std::vector<std::string_view>& f) {
        std::uint32_t flags = 0;
        // The heading line fails because its second field is a word. "eth0 00000000 0101A8C0 0003
        // 0 0 100 00000000" passes: flags 3 have the up bit and not the reject bit.
        return f.size() >= 8 && f[0] != "lo" && f[1] == "00000000" && f[7] == "00000000" && readHex(f[3], flags) &&
               (flags & kRouteUp) != 0 && (flags & kRouteReject) == 0;
    });
}

bool hasDefaultIPv6Route(std::string_view routeTable) {
    // destination prefix-length source prefix-length next-hop metric refcount use flags interface
    return anyLine(routeTable, [](const std::vector<std::string_view>& f) {
        std::uint32_t flags = 0;
        return f.size() >= 10 && f[0].size() == 32 && allZeros(f[0]) && f[1] == "00" && f[9] != "lo" &&
               readHex(f[8], flags) && (flags & kRouteUp) != 0 && (flags & kRouteReject) == 0;
    });
}

bool hasDefaultRoute() {
    return hasDefaultIPv4Route(readTable("/proc/net/route")) || hasDefaultIPv6Route(readTable("/proc/net/ipv6_route"));
}

}  // namespace app::settings::updates
