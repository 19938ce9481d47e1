/*
 * Binds the automated test's engine ports to the engine facade and the instrument list. The
 * functions capture both by reference, so the two objects must outlive the returned ports.
 */
#include "autotest/FacadeAutoTestPorts.h"

#include "displays/FacadeCapabilities.h"
#include "facade/OrbelEngine.h"
#include "manager/DIRIAppManager.h"
#include "metrova/CalibratorTypes.h"
#include "usb/InstrumentList.h"

namespace app::autotest {
namespace {

using lumivane::manager::DIRIAppManager;

// Any value but 0 would do: makeAutoTestTarget takes only 0 as success and then refuses the
// request.
constexpr int kNoManager = -1;

}  // namespace

AutoTestEnginePorts facadeAutoTestPorts(facade::OrbelEngine& engine, usb::InstrumentList& instruments) {
    AutoTestEnginePorts ports;
    ports.isCalibrationInProgress = [&engine] { return engine.isCalibrationInProgress(); };
    ports.whitePointFromCct = [&engine](float kelvin, double* x, double* y) {
        // Fetched anew on each call, so a manager that appears later is found.
        DIRIAppManager* manager = engine.m_ptrObjMCCAppManager();
        return manager != nullptr ? manager->GetWhitePointFromCCT(kelvin, x, y) : kNoManager;
    };
    ports.isHDRSupportedMonitor = [&engine] {
        return engine.capability([](const displays::FacadeCapabilities& monitor) { return monitor.isHDRSupportedMonitor(); });
    };
    ports.isRequestedCalibratorConnected = [&instruments](int type) {
        // "No calibrator" is answered with no, without asking the list.
        return type != e_CALIBRATOR_NONE && instruments.isRequestedCalibratorConnected(type);
    };
    ports.setSelectedCalibrator = [&instruments](const std::string& displayName) {
        return instruments.setSelectedCalibrator(displayName);
    };
    return ports;
}

}  // namespace app::autotest
