/*
 * Provides a display source with exactly one display and a fixed EDID, and chooses between it and
 * the Linux desktop source. The screens are asked again at each listing, so the connector name and
 * the id hashed from it follow the first screen, while the EDID stays as given at construction.
 */
#include "displays/LabDisplaySource.h"

#include "displays/DisplayId.h"
#include "displays/LinuxDisplaySource.h"
#include "displays/SysfsConnectors.h"
#include "lab/description/LabDescription.h"
#include "lab/monitor/EdidBlock.h"
#include "platform/Logger.h"

namespace app::displays {

LabDisplaySource::LabDisplaySource(const IScreenList& screens, std::vector<std::uint8_t> edid)
    : m_screens(screens), m_edid(std::move(edid)) {}

DisplayListing LabDisplaySource::listDisplays() {
    const auto screens = m_screens.screens();
    OnlineDisplay display;
    // A failed screen query and an empty screen list both lead to the fixed name, so the listing
    // stays `ok` with one display.
    display.connectorName = screens && !screens->empty() ? screens->front().name : kHeadlessConnector;
    display.displayId = displayIdForConnector(display.connectorName);
    display.edid = m_edid;
    DisplayListing listing;
    listing.displays.push_back(std::move(display));
    return listing;
}

std::unique_ptr<IDisplaySource> makeDisplaySourceFromEnvironment(const IScreenList& screens) {
    const auto lab = lab::loadLabDescriptionFromEnvironment();
    // The source keeps a reference to `screens`, so the screen list must outlive whichever source
    // is returned.
    if (!lab) return std::make_unique<LinuxDisplaySource>(screens, kDrmClassFolder, xrandrWhenOnX11());
    if (!lab->description) {
        LV_LOG("Lab description not loaded, so the lab monitor has no EDID: %s", lab->error.c_str());
        return std::make_unique<LabDisplaySource>(screens, std::vector<std::uint8_t>{});
    }
    const auto edid = lab::buildEdid(*lab->description);
    return std::make_unique<LabDisplaySource>(screens, std::vector<std::uint8_t>(edid.begin(), edid.end()));
}

}  // namespace app::displays
