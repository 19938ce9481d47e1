/*
 * Exposes the i1Display3 calls as free functions that fetch the colorimeter state of
 * Kit::Framework and forward to it. Device, calibration and measurement state lives in that
 * Display3Kit, so nothing is kept here between calls. Arguments are not checked here, and the
 * kit's statuses go back unchanged. A reading taken by i1d3Measure can be fetched afterwards as
 * XYZ with i1d3GetLastMeasurement.
 */
#include "platform/kits/i1d3/I1d3.h"

#include "Display3Kit.h"
#include "platform/kits/KitScript.h"

using platform::kits::arguments;
using platform::kits::i1d3::Kit;

namespace {

// Looks the state up on every call instead of keeping a reference. Kit::Framework is what
// separates these calls from the i1d3L ones, which ask for Kit::LKit.
platform::kits::i1d3::Display3Kit& i1d3Kit() { return platform::kits::i1d3::kitState(Kit::Framework); }

}  // namespace

i1d3Status i1d3Initialize() { return i1d3Kit().initialize(); }
i1d3Status i1d3Destroy() { return i1d3Kit().destroy(); }
// The array reference makes the compiler reject any array that is not exactly i1d3TextSize
// characters long.
i1d3Status i1d3GetToolkitVersion(char (&version)[i1d3TextSize]) { return i1d3Kit().toolkitVersion(version); }
std::int32_t i1d3GetNumberOfDevices() { return i1d3Kit().numberOfDevices(); }
i1d3Status i1d3GetDeviceHandle(std::int32_t index, i1d3Handle* device) { return i1d3Kit().deviceHandle(index, device); }
i1d3Status i1d3DeviceOpen(i1d3Handle device) { return i1d3Kit().open(device); }
i1d3Status i1d3DeviceClose(i1d3Handle device) { return i1d3Kit().close(device); }
i1d3Status i1d3SetSupportFilePath(i1d3Handle device, const char* path) { return i1d3Kit().setSupportFilePath(device, path); }
i1d3Status i1d3GetCalibrationList(i1d3Handle device, std::int32_t* count, i1d3CALIBRATION_ENTRY** list) {
    return i1d3Kit().calibrationList(device, count, list);
}
i1d3Status i1d3GetCalibration(i1d3Handle device, i1d3CALIBRATION_ENTRY* calibration) {
    return i1d3Kit().calibration(device, calibration);
}
i1d3Status i1d3SetCalibration(i1d3Handle device, const i1d3CALIBRATION_ENTRY* calibration) {
    return i1d3Kit().setCalibration(device, calibration);
}
i1d3Status i1d3GetSerialNumber(i1d3Handle device, char (&serialNumber)[i1d3TextSize]) {
    return i1d3Kit().serialNumber(device, serialNumber);
}
i1d3Status i1d3SetIntegrationTime(i1d3Handle device, double seconds) { return i1d3Kit().setIntegrationTime(device, seconds); }
i1d3Status i1d3SetTargetLCDTime(i1d3Handle device, double seconds) { return i1d3Kit().setTargetLcdTime(device, seconds); }
i1d3Status i1d3SetMeasurementMode(i1d3Handle device, std::int32_t mode) { return i1d3Kit().setMeasurementMode(device, mode); }
// Parameter and mode travel only as argument text. The kit's xyz pointer stays at its null
// default, so the caller gets Yxy here.
i1d3Status i1d3Measure(i1d3Handle device, std::int32_t parameter, std::int32_t mode, i1d3Yxy* result) {
    return i1d3Kit().measure("Measure", arguments(parameter, mode), device, result);
}
// Unlike the text buffers, xyz is a plain pointer to the compiler, so the caller must see to room
// for three doubles.
i1d3Status i1d3GetLastMeasurement(i1d3Handle device, std::int32_t first, std::int32_t second, double xyz[3]) {
    return i1d3Kit().lastMeasurement(arguments(first, second), device, xyz);
}
i1d3Status i1d3MeasureAmbient(i1d3Handle device, i1d3AMBIENT* result) { return i1d3Kit().measureAmbient(device, result); }
i1d3Status i1d3SetLEDControl(i1d3Handle device, std::int32_t mode, std::int32_t count, double onTime, double offTime) {
    return i1d3Kit().setLedControl(device, mode, count, onTime, offTime);
}
i1d3Status i1d3ReadDiffuserPosition(i1d3Handle device, unsigned char* position) {
    return i1d3Kit().readDiffuserPosition(device, position);
}
