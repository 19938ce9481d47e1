#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace app::displays {

// One connector of a DRM card, e.g. /sys/class/drm/card0-HDMI-A-1.
struct SysfsConnector {
    std::string name;  // without the card prefix: "HDMI-A-1"
    bool connected = false;
    std::vector<std::uint8_t> edid;  // empty when the connector has none or it could not be read
};

inline constexpr const char* kDrmClassFolder = "/sys/class/drm";

// The connectors under `root` (entries "card<N>-<connector>"), sorted by entry
// name. A missing root gives an empty list. An EDID longer than 256 blocks is
// not read.
std::vector<SysfsConnector> readSysfsConnectors(const std::filesystem::path& root = kDrmClassFolder);

// Whether a Qt screen or X output name and a DRM connector name denote the same
// connector: equal, or equal once the DRM "HDMI-A"/"HDMI-B" type is written
// "HDMI" as the X modesetting driver does.
bool sameConnector(const std::string& screenName, const std::string& drmName);

}  // namespace app::displays
