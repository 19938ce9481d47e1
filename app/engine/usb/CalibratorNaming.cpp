/*
 * Works out a display name from the least disturbing source that has one. Ids outside the CR
 * series are answered from the table; a CR-series port is looked up in the cache first, and only
 * then is the instrument selected through the host and asked. A name read that way is stored, so
 * the next call for the port needs no selection.
 */
#include "usb/CalibratorNaming.h"

#include <chrono>

#include "metrova/MetrovaStatusCodes.h"
#include "platform/Clock.h"
#include "platform/Logger.h"
#include "usb/CrSensorNames.h"
#include "usb/InstrumentHost.h"
#include "usb/InstrumentIdentity.h"

namespace app::usb {
namespace {

constexpr auto kReleaseSettleTime = std::chrono::milliseconds(500);

// The previous selection is given up and not restored, and a successful query leaves nothing
// selected. It also blocks for at least a second, 500 ms after each release.
std::string askCrSeriesName(const std::string& comport, IInstrumentHost& host, CrSensorNames& names) {
    host.unInitCalibrator();
    platform::Clock::sleepFor(kReleaseSettleTime);
    sCalibratorExtraInitValues extra;
    extra.strPortPath = comport;
    extra.bNoReadRecovery = true;
    if (host.setActiveCalibrator(e_CALIBRATOR_CR100, calibrationModeForType(e_CALIBRATOR_CR100), extra) !=
        kHostSelected) {
        LV_LOG("Communication error at eCR100 [CR100] [%s]", comport.c_str());
        return "";
    }
    std::string name;
    if (host.getDeviceNameInfo(name) == metrova::kManagerSuccess) {
        LV_LOG("CR_NAME_> %s", name.c_str());
        // Stored only after a successful read, so a failed one is tried again on the next call.
        names.update(comport, name);
    } else {
        LV_LOG("ERROR:Failed to get [USER CALIB MODE] data from CR100");
        name.clear();
    }
    host.unInitCalibrator();
    platform::Clock::sleepFor(kReleaseSettleTime);
    return name;
}

}  // namespace

std::string fetchCalibratorName(std::uint32_t productId, std::uint32_t vendorId, const std::string& comport,
                                IInstrumentHost& host, CrSensorNames& names) {
    if (!isCrSeriesCalibrator(productId, vendorId)) return tableNameForIds(productId, vendorId);
    if (comport.empty()) return "";
    // Comes before the calibration check so that a known name is still given during a run. The
    // table name used as a stand-by below is not cached, so a later call can still ask.
    if (const auto cached = names.nameFor(comport)) return *cached;
    // Selecting the instrument now would break the run's measurements.
    if (host.isCalibrationInProgress()) return tableNameForIds(productId, vendorId);
    return askCrSeriesName(comport, host, names);
}

}  // namespace app::usb
