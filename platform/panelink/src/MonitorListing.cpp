/*
 * Lists the monitors found by DDC detection, with the scaler type of those that can be read, and a
 * reason when none answers. Detection runs first, then one DdcLink opens, reads and closes the
 * answering monitors one after another. A failure on one monitor is noted in its entry and does
 * not end the listing.
 */
#include "platform/panelink/MonitorListing.h"

#include <algorithm>
#include <utility>

#include "platform/panelink/DdcutilLibrary.h"
#include "platform/panelink/PanelinkCodes.h"

namespace platform::panelink {

bool MonitorListing::anyAnswers() const {
    return std::any_of(monitors.begin(), monitors.end(), [](const ListedMonitor& monitor) { return monitor.answersDdc; });
}

MonitorListing listDdcMonitors(std::shared_ptr<IDdcLibrary> library, const II2cEnvironment& i2c,
                               const MonitorListingOptions& options) {
    MonitorListing listing;
    DdcLink link(std::move(library), options.limits);
    std::vector<DdcDisplay> displays;
    listing.detection = link.detect(displays);
    if (listing.detection != DdcResult::Ok) {
        listing.whyNone = "display detection failed: " + std::string(describe(listing.detection));
        return listing;
    }
    std::sort(displays.begin(), displays.end(),
              [](const DdcDisplay& a, const DdcDisplay& b) { return a.busNumber < b.busNumber; });
    for (const DdcDisplay& display : displays) {
        ListedMonitor monitor;
        monitor.busNumber = display.busNumber;
        monitor.edid = display.edid;
        monitor.answersDdc = display.answersDdc;
        // A held link is not used again: the remaining answering monitors are listed as TimedOut
        // without an attempt to open them.
        if (display.answersDdc && !link.isHeld()) {
            // scalerRead holds the result of opening first and that of the read afterwards, so it
            // names the step that failed.
            monitor.scalerRead = link.open(display.busNumber);
            if (monitor.scalerRead == DdcResult::Ok) {
                VcpReading reading;
                monitor.scalerRead = retryRead(options.readAttempts, options.retryPause,
                                               [&] { return link.readRegister(eOpcodeScalerType, reading); });
                if (monitor.scalerRead == DdcResult::Ok) monitor.scalerType = reading.current;
                // Closes after a failed read as well, so the link is free to open the next bus.
                link.close();
            }
        } else if (display.answersDdc) {
            monitor.scalerRead = DdcResult::TimedOut;
        }
        listing.monitors.push_back(monitor);
    }
    // Covers an empty list as well as monitors that were detected but do not answer DDC.
    if (!listing.anyAnswers()) {
        const I2cAccessReport access = examineI2cAccess(i2c);
        listing.whyNone = access.explanation;
    }
    return listing;
}

MonitorListing listSystemMonitors() {
    MonitorListing listing = listDdcMonitors(std::make_shared<DdcutilLibrary>(), SystemI2cEnvironment());
    // Replaces the general detection text with the loader's own message.
    if (listing.detection == DdcResult::LibraryMissing) listing.whyNone = DdcutilLibrary::loadError();
    return listing;
}

}  // namespace platform::panelink
