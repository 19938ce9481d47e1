#include "autotest/FacadeAutoTestPorts.h"

#include "displays/FacadeCapabilities.h"
#include "facade/OrbelEngine.h"
#include "facade/StartStates.h"
#include "manager/DIRIAppManager.h"
#include "usb/InstrumentIdentity.h"

namespace app::autotest {
namespace {

using lumivane::manager::DIRIAppManager;

constexpr int kNoManager = -1;

DIRIAppManager* startedManager(const facade::OrbelEngine& engine) {
    if (engine.readPellInitializationStatus() != facade::kStateInitialised) return nullptr;
    return engine.m_ptrObjMCCAppManager();
}

}  // namespace

std::function<bool(int)> instrumentAttachedCheck(AttachedDevices attached) {
    return [attached = std::move(attached)](int type) {
        if (type == 0 || !attached) return false;
        for (const platform::usb::UsbDevice& device : attached()) {
            if (static_cast<int>(usb::readCalibratorTypeForIds(device.productId, device.vendorId)) == type) return true;
        }
        return false;
    };
}

AutoTestEnginePorts facadeAutoTestPorts(facade::OrbelEngine& engine, AttachedDevices attached) {
    AutoTestEnginePorts ports;
    ports.isCalibrationInProgress = [&engine] { return engine.isCalibrationInProgress(); };
    ports.whitePointFromCct = [&engine](float kelvin, double* x, double* y) {
        DIRIAppManager* manager = engine.m_ptrObjMCCAppManager();
        return manager != nullptr ? manager->GetWhitePointFromCCT(kelvin, x, y) : kNoManager;
    };
    ports.isHDRSupportedMonitor = [&engine] {
        return engine.capability([](const displays::FacadeCapabilities& monitor) { return monitor.isHDRSupportedMonitor(); });
    };
    ports.isRequestedCalibratorConnected = instrumentAttachedCheck(std::move(attached));
    // The instrument of that name, selected unless it is the active one already.
    ports.setSelectedCalibrator = [&engine](const std::string& displayName) {
        DIRIAppManager* manager = startedManager(engine);
        if (manager == nullptr) return kNoManager;
        const eCalibratorType type = usb::readCalibratorTypeForName(displayName);
        if (manager->GetActiveCalibrator() == type) return 0;
        return manager->SetActiveCalibrator(type, usb::calibrationModeForType(static_cast<int>(type)), {});
    };
    return ports;
}

}  // namespace app::autotest
