/*
 * Turns display ids into positions and connector names. The caller supplies a connector order,
 * taken from a display source or from the X server, and the id computed from each name is compared
 * with the one sought.
 */
#include "profiles/DisplayTargets.h"

#include "displays/DisplayId.h"
#include "displays/DisplaySource.h"
#include "platform/screens/XrandrOutputs.h"

namespace app::profiles {

std::optional<platform::displayprofile::DisplayTarget> targetForDisplayId(std::uint32_t displayId,
                                                                          const std::vector<std::string>& connectors) {
    for (std::size_t position = 0; position < connectors.size(); ++position) {
        if (displays::displayIdForConnector(connectors[position]) == displayId) {
            // The position in the list becomes the target's index, so leaving out or reordering a
            // name shifts the targets after it.
            return platform::displayprofile::DisplayTarget{static_cast<std::uint32_t>(position), connectors[position]};
        }
    }
    return std::nullopt;
}

ConnectorOrder connectorOrderOf(displays::IDisplaySource& source) {
    // Holds a reference and lists the displays at each call, so the answer follows displays that
    // come and go.
    return [&source]() -> std::optional<std::vector<std::string>> {
        const displays::DisplayListing listing = source.listDisplays();
        if (!listing.ok) return std::nullopt;
        std::vector<std::string> names;
        for (const auto& display : listing.displays) names.push_back(display.connectorName);
        return names;
    };
}

std::optional<std::vector<std::string>> xrandrConnectorOrder() {
    const auto outputs = platform::screens::readXrandrOutputs();
    if (!outputs) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& output : *outputs) {
        // A connected output without a CRTC shows nothing and takes no position: if the first
        // output is dark and the second lit, the second gets index 0.
        if (output.connected && output.crtc != 0) names.push_back(output.name);
    }
    return names;
}

}  // namespace app::profiles
