/*
 * Lists the desktop's displays by joining three views of them: Qt's screens, the DRM connectors in
 * sysfs and, on X11, the XRandR outputs. The screens decide which displays exist and in what
 * order; the other two only add EDIDs and signs of mirroring. Each listing reads all three again,
 * and only a failed screen query makes it fail.
 */
#include "displays/LinuxDisplaySource.h"

#include <QGuiApplication>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "displays/DisplayId.h"
#include "displays/SysfsConnectors.h"

namespace app::displays {

namespace {

using platform::screens::XrandrOutput;

// Names of the connected outputs that show the picture of another output.
std::set<std::string> mirroredOutputs(const std::vector<XrandrOutput>& outputs) {
    // Two groupings are needed because mirrored outputs may share one CRTC or use two CRTCs that
    // show the same area. Two outputs at 0,0 sized 1920 by 1080 land in one geometry group, so
    // both names are returned.
    std::map<std::uint64_t, std::vector<std::string>> byCrtc;
    std::map<std::tuple<int, int, unsigned, unsigned>, std::vector<std::string>> byGeometry;
    for (const XrandrOutput& output : outputs) {
        // CRTC 0 means the output is driven by none. Without this skip, idle outputs would all
        // share key 0 and be taken for mirrors of each other.
        if (!output.connected || output.crtc == 0) continue;
        byCrtc[output.crtc].push_back(output.name);
        byGeometry[{output.x, output.y, output.width, output.height}].push_back(output.name);
    }
    std::set<std::string> mirrored;
    const auto addGroups = [&mirrored](const auto& groups) {
        for (const auto& [key, names] : groups) {
            if (names.size() > 1) mirrored.insert(names.begin(), names.end());
        }
    };
    addGroups(byCrtc);
    addGroups(byGeometry);
    return mirrored;
}

}  // namespace

XrandrReader xrandrWhenOnX11() {
    return []() -> std::optional<std::vector<XrandrOutput>> {
        // Checked at each call, not when the reader is made.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
        return platform::screens::readXrandrOutputs();
    };
}

LinuxDisplaySource::LinuxDisplaySource(const IScreenList& screens, std::filesystem::path drmRoot,
                                       XrandrReader xrandr)
    : m_screens(screens), m_drmRoot(std::move(drmRoot)), m_xrandr(std::move(xrandr)) {}

DisplayListing LinuxDisplaySource::listDisplays() {
    DisplayListing listing;
    const auto screens = m_screens.screens();
    if (!screens) {
        listing.ok = false;
        return listing;
    }
    const std::vector<SysfsConnector> connectors = readSysfsConnectors(m_drmRoot);
    // A missing reader and a reader that answers nothing both give an empty list; mirroring then
    // rests on screen geometry alone and the EDID on sysfs alone.
    const std::vector<XrandrOutput> outputs = m_xrandr ? m_xrandr().value_or(std::vector<XrandrOutput>{})
                                                       : std::vector<XrandrOutput>{};
    const std::set<std::string> mirrored = mirroredOutputs(outputs);

    for (const ScreenSnapshot& screen : *screens) {
        OnlineDisplay display;
        display.connectorName = screen.name;
        display.displayId = displayIdForConnector(screen.name);

        // The count includes the screen itself, so 1 means that no other screen has this geometry.
        const auto sameGeometry = std::count_if(screens->begin(), screens->end(), [&](const ScreenSnapshot& other) {
            return other.geometry == screen.geometry;
        });
        display.inMirrorSet = sameGeometry > 1 || std::any_of(mirrored.begin(), mirrored.end(), [&](const auto& name) {
                                  return sameConnector(screen.name, name);
                              });

        // A connector with an empty EDID is passed over so that the XRandR output below gets its
        // turn.
        const auto connector = std::find_if(connectors.begin(), connectors.end(), [&](const SysfsConnector& c) {
            return c.connected && !c.edid.empty() && sameConnector(screen.name, c.name);
        });
        if (connector != connectors.end()) {
            display.edid = connector->edid;
        } else {
            // If no output matches either, the display is still listed, with an empty EDID.
            const auto output = std::find_if(outputs.begin(), outputs.end(), [&](const XrandrOutput& o) {
                return o.connected && o.name == screen.name;
            });
            if (output != outputs.end()) display.edid = output->edid;
        }
        listing.displays.push_back(std::move(display));
    }
    return listing;
}

}  // namespace app::displays
