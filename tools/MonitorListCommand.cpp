/*
 * Prints the monitors that can be reached and turns the outcome into an exit status. The backend
 * chosen from the environment decides the path: a virtual lab is loaded and its single monitor
 * queried through the SDK, otherwise the system's monitors are listed. Both paths end in the same
 * MonitorListing and the same formatter.
 */
#include "MonitorListCommand.h"

#include <cstdio>
#include <memory>

#include "MonitorList.h"
#include "lab/description/LabDescription.h"
#include "lab/monitor/VirtualMonitor.h"
#include "lab/monitor/VirtualMonitorBackend.h"
#include "platform/panelink/BackendChoice.h"
#include "platform/panelink/Panelink.h"

namespace driver {

namespace {

using platform::panelink::DdcResult;
using platform::panelink::ListedMonitor;
using platform::panelink::MonitorListing;

constexpr int kNoMonitor = 1;
constexpr int kLabUnusable = 2;

// The lab's monitor, asked through the monitor-control SDK as a real one is.
MonitorListing labListing(const lab::LabDescription& description) {
    // Shared with the backend, so the EDID can be read straight from the monitor the SDK talks to.
    auto monitor = std::make_shared<lab::VirtualMonitor>(description);
    CPanelink sdk(std::make_shared<lab::VirtualMonitorBackend>(monitor));
    const std::uint32_t opcodes[] = {eOpcodeScalerType};
    ListedMonitor listed;
    listed.edid = monitor->edid();
    listed.answersDdc = sdk.InitializeSDK(u"Lumivane", 0, opcodes, 1, false, false) == kPanelinkSuccess;
    std::uint16_t current = 0;
    std::uint16_t maximum = 0;
    // The property is read only after a successful initialisation. Otherwise the communication
    // error stands in for the read and becomes NoAnswer below.
    const int read = listed.answersDdc ? sdk.GetProperty(eOpcodeScalerType, current, maximum)
                                       : kPanelinkCommunicationError;
    listed.scalerRead = read == kPanelinkSuccess ? DdcResult::Ok
                        : read == kPanelinkRefused ? DdcResult::Unsupported
                                                   : DdcResult::NoAnswer;
    // Set only after a successful read; otherwise the 0 that current starts with would be listed
    // as a real scaler type.
    if (read == kPanelinkSuccess) listed.scalerType = current;
    MonitorListing listing;
    listing.monitors.push_back(listed);
    return listing;
}

}  // namespace

int listMonitors() {
    if (platform::panelink::chooseBackendFromEnvironment() == platform::panelink::BackendKind::VirtualLab) {
        const auto load = lab::loadLabDescriptionFromEnvironment();
        // Two failures meet here: no load result at all, which gets the fixed text, and a result
        // that failed, which brings its own error.
        if (!load || !*load) {
            std::fprintf(stderr, "Lumivane: %s\n", load ? load->error.c_str() : "no lab description");
            return kLabUnusable;
        }
        std::printf("The virtual lab \"%s\" (LUMIVANE_LAB is set; without it real monitors are listed):\n%s",
                    load->description->name.c_str(), formatMonitorList(labListing(*load->description)).c_str());
        return 0;
    }
    const MonitorListing listing = platform::panelink::listSystemMonitors();
    // The list is printed even if none of its monitors answers; the exit status depends on
    // anyAnswers(), not on the list being non-empty.
    if (!listing.monitors.empty()) std::printf("Displays found over DDC/CI:\n%s", formatMonitorList(listing).c_str());
    // Standard output may be buffered when redirected, so it is flushed to keep the list ahead of
    // the message on standard error.
    std::fflush(stdout);
    if (!listing.anyAnswers()) {
        std::fprintf(stderr, "Lumivane: no monitor found over DDC/CI: %s\n", listing.whyNone.c_str());
        return kNoMonitor;
    }
    return 0;
}

}  // namespace driver
