#include "autotest/FacadeAutoTestPorts.h"

#include "displays/FacadeCapabilities.h"
#include "facade/OrbelEngine.h"
#include "manager/DIRIAppManager.h"
#include "usb/InstrumentIdentity.h"
#include "usb/InstrumentList.h"

namespace app::autotest {
namespace {

using lumivane::manager::DIRIAppManager;

constexpr int kNoManager = -1;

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

AutoTestEnginePorts facadeAutoTestPorts(facade::OrbelEngine& engine, AttachedDevices attached,
                                        usb::InstrumentList& instruments) {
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
    ports.setSelectedCalibrator = [&instruments](const std::string& displayName) {
        return instruments.setSelectedCalibrator(displayName);
    };
    return ports;
}

}  // namespace app::autotest
