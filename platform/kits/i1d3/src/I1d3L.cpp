/*
 * Exposes the i1d3L calls as free functions over the Display3Kit state of Kit::LKit, which is
 * separate from the state behind the i1d3 calls. Each one passes its arguments on and returns the
 * kit's answer unchanged. A measurement leaves its XYZ in the kit, where i1d3LGetLastMeasurement
 * can read it later.
 */
#include "platform/kits/i1d3/I1d3L.h"

#include "Display3Kit.h"
#include "platform/kits/KitScript.h"

using platform::kits::arguments;
using platform::kits::i1d3::Kit;

namespace {

// Every call below must go through here: asking for Kit::Framework in one of them would mix this
// kit's open devices and calibration with the other's.
platform::kits::i1d3::Display3Kit& i1d3LKit() { return platform::kits::i1d3::kitState(Kit::LKit); }

}  // namespace

i1d3Status i1d3LInitialize() { return i1d3LKit().initialize(); }
i1d3Status i1d3LDestroy() { return i1d3LKit().destroy(); }
i1d3Status i1d3LGetToolkitVersion(char (&version)[i1d3TextSize]) { return i1d3LKit().toolkitVersion(version); }
std::int32_t i1d3LGetNumberOfDevices() { return i1d3LKit().numberOfDevices(); }
i1d3Status i1d3LGetDeviceHandle(std::int32_t index, i1d3Handle* device) { return i1d3LKit().deviceHandle(index, device); }
i1d3Status i1d3LDeviceOpen(i1d3Handle device) { return i1d3LKit().open(device); }
i1d3Status i1d3LDeviceClose(i1d3Handle device) { return i1d3LKit().close(device); }
i1d3Status i1d3LGetCalibrationList(i1d3Handle device, std::int32_t* count, i1d3CALIBRATION_ENTRY** list) {
    return i1d3LKit().calibrationList(device, count, list);
}
i1d3Status i1d3LGetCalibration(i1d3Handle device, i1d3CALIBRATION_ENTRY* calibration) {
    return i1d3LKit().calibration(device, calibration);
}
i1d3Status i1d3LSetCalibration(i1d3Handle device, const i1d3CALIBRATION_ENTRY* calibration) {
    return i1d3LKit().setCalibration(device, calibration);
}
i1d3Status i1d3LGetSerialNumber(i1d3Handle device, char (&serialNumber)[i1d3TextSize]) {
    return i1d3LKit().serialNumber(device, serialNumber);
}
// The null stands for the Yxy result, which this call does not offer; the reading goes to xyz
// instead.
i1d3Status i1d3LMeasureXYZ(i1d3Handle device, std::int32_t parameter, double xyz[3]) {
    return i1d3LKit().measure("MeasureXYZ", arguments(parameter), device, nullptr, xyz);
}
i1d3Status i1d3LGetLastMeasurement(i1d3Handle device, std::int32_t kind, double xyz[3]) {
    return i1d3LKit().lastMeasurement(arguments(kind), device, xyz);
}
i1d3Status i1d3LGetLastError(i1d3Handle device, char* text, std::int32_t* length) {
    return i1d3LKit().lastError(device, text, length);
}
