/*
 * Walks a sysfs folder for DRM connectors: matching entries are collected and sorted first, then
 * read one by one for their status and, when connected, their EDID bytes. A failed read becomes an
 * empty string or vector, so the connector is still listed.
 */
#include "displays/SysfsConnectors.h"

#include <algorithm>
#include <regex>
#include <system_error>

#include "displays/ScreenDeviceInfo.h"
#include "platform/BoundedFile.h"
#include "platform/Logger.h"

namespace app::displays {

namespace {

std::string firstLine(const std::filesystem::path& file) {
    std::string why;
    const auto text = platform::readBoundedFile(file, 64, &why);
    if (!text) return {};
    // Without a line end this is npos, and substr then keeps the whole text.
    const auto end = text->find_first_of("\r\n");
    return text->substr(0, end);
}

std::vector<std::uint8_t> edidOf(const std::filesystem::path& file) {
    std::string why;
    const auto bytes = platform::readBoundedFile(file, kLargestEdidBytes, &why);
    if (!bytes) {
        LV_LOG("EDID not read: %s", why.c_str());
        return {};
    }
    return {bytes->begin(), bytes->end()};
}

}  // namespace

std::vector<SysfsConnector> readSysfsConnectors(const std::filesystem::path& root) {
    static const std::regex entryPattern("card[0-9]+-(.+)");
    std::vector<std::pair<std::string, std::filesystem::path>> entries;
    std::error_code error;
    for (std::filesystem::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        // The whole name has to match, so a bare "card0" or "renderD128" is skipped.
        if (std::regex_match(entry, entryPattern)) entries.emplace_back(entry, it->path());
    }
    // Directory order is unspecified. The order here is by text, so "card0-DP-10" comes before
    // "card0-DP-2".
    std::sort(entries.begin(), entries.end());

    std::vector<SysfsConnector> connectors;
    for (const auto& [entry, folder] : entries) {
        std::smatch match;
        std::regex_match(entry, match, entryPattern);
        SysfsConnector connector;
        connector.name = match[1].str();
        connector.connected = firstLine(folder / "status") == "connected";
        if (connector.connected) connector.edid = edidOf(folder / "edid");
        connectors.push_back(std::move(connector));
    }
    return connectors;
}

bool sameConnector(const std::string& screenName, const std::string& drmName) {
    if (screenName == drmName) return true;
    static const std::regex hdmiType("^HDMI-[AB]-");
    // "HDMI-A-1" becomes "HDMI-1"; other types such as "DP-1" pass through unchanged.
    return std::regex_replace(drmName, hdmiType, "HDMI-") == screenName;
}

}  // namespace app::displays
