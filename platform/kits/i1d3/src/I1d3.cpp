#include "platform/kits/i1d3/I1d3.h"

#include "Display3Kit.h"
#include "platform/kits/KitScript.h"

using platform::kits::arguments;
using platform::kits::i1d3::Kit;

namespace {

platform::kits::i1d3::Display3Kit& kit() { return platform::kits::i1d3::kitState(Kit::Framework); }

}  // namespace

i1d3Status i1d3Initialize() { return kit().initialize(); }
i1d3Status i1d3Destroy() { return kit().destroy(); }
i1d3Status i1d3GetToolkitVersion(char (&version)[i1d3TextSize]) { return kit().toolkitVersion(version); }
std::int32_t i1d3GetNumberOfDevices() { return kit().numberOfDevices(); }
i1d3Status i1d3GetDeviceHandle(std::int32_t index, i1d3Handle* device) { return kit().deviceHandle(index, device); }
i1d3Status i1d3DeviceOpen(i1d3Handle device) { return kit().open(device); }
i1d3Status i1d3DeviceClose(i1d3Handle device) { return kit().close(device); }
i1d3Status i1d3SetSupportFilePath(i1d3Handle device, const char* path) { return kit().setSupportFilePath(device, path); }
i1d3Status i1d3GetCalibrationList(i1d3Handle device, std::int32_t* count, i1d3CALIBRATION_ENTRY** list) {
    return kit().calibrationList(device, count, list);
}
i1d3Status i1d3GetCalibration(i1d3Handle device, i1d3CALIBRATION_ENTRY* calibration) {
    return kit().calibration(device, calibration);
}
i1d3Status i1d3SetCalibration(i1d3Handle device, const i1d3CALIBRATION_ENTRY* calibration) {
    return kit().setCalibration(device, calibration);
}
i1d3Status i1d3GetSerialNumber(i1d3Handle device, char (&serialNumber)[i1d3TextSize]) {
    return kit().serialNumber(device, serialNumber);
}
i1d3Status i1d3SetIntegrationTime(i1d3Handle device, double seconds) { return kit().setIntegrationTime(device, seconds); }
i1d3Status i1d3SetTargetLCDTime(i1d3Handle device, double seconds) { return kit().setTargetLcdTime(device, seconds); }
i1d3Status i1d3SetMeasurementMode(i1d3Handle device, std::int32_t mode) { return kit().setMeasurementMode(device, mode); }
i1d3Status i1d3Measure(i1d3Handle device, std::int32_t parameter, std::int32_t mode, i1d3Yxy* result) {
    return kit().measure("Measure", arguments(parameter, mode), device, result);
}
i1d3Status i1d3GetLastMeasurement(i1d3Handle device, std::int32_t first, std::int32_t second, double xyz[3]) {
    return kit().lastMeasurement(arguments(first, second), device, xyz);
}
i1d3Status i1d3MeasureAmbient(i1d3Handle device, i1d3AMBIENT* result) { return kit().measureAmbient(device, result); }
i1d3Status i1d3SetLEDControl(i1d3Handle device, std::int32_t mode, std::int32_t count, double onTime, double offTime) {
    return kit().setLedControl(device, mode, count, onTime, offTime);
}
i1d3Status i1d3ReadDiffuserPosition(i1d3Handle device, unsigned char* position) {
    return kit().readDiffuserPosition(device, position);
}
