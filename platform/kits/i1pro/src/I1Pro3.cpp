/*
 * Exposes the I1PRO3_ calls as free functions over a SpotKit of their own, so handles, options and
 * measurements are not shared with the I1_ calls. The order of use is the same: list, open,
 * trigger, read, close.
 */
#include "platform/kits/i1pro/I1Pro3.h"

#include "SpotKit.h"

using platform::kits::i1pro::SpotKit;

namespace {

SpotKit& i1Pro3Kit() {
    static SpotKit instance("I1PRO3_", "i1Pro3");
    return instance;
}

}  // namespace

// SpotKit answers with the I1_ codes. They pass through untranslated because the I1PRO3_ constants
// have the same numbers, for example 10 for a device that is not connected; the two sets must stay
// equal.
I1PRO3_ResultType I1PRO3_GetDevices(I1PRO3_DeviceHandle** devices, std::uint32_t* count) { return i1Pro3Kit().getDevices(devices, count); }
I1PRO3_ResultType I1PRO3_OpenDevice(I1PRO3_DeviceHandle device) { return i1Pro3Kit().openDevice(device); }
I1PRO3_ResultType I1PRO3_RegisterDeviceEventHandler(I1PRO3_DeviceEventHandler handler, void* context) {
    return i1Pro3Kit().registerEventHandler(handler, context);
}
std::uint32_t I1PRO3_GetOption(I1PRO3_DeviceHandle device, const char* key, char* buffer, std::uint32_t* bufferSize) {
    return i1Pro3Kit().getOption(device, key, buffer, bufferSize);
}
I1PRO3_ResultType I1PRO3_SetOption(I1PRO3_DeviceHandle device, const char* key, const char* value) {
    return i1Pro3Kit().setOption(device, key, value);
}
I1PRO3_ResultType I1PRO3_Calibrate(I1PRO3_DeviceHandle device) { return i1Pro3Kit().calibrate(device); }
I1PRO3_ResultType I1PRO3_TriggerMeasurement(I1PRO3_DeviceHandle device) { return i1Pro3Kit().triggerMeasurement(device); }
// The index is ignored, since only the latest measurement is kept.
I1PRO3_ResultType I1PRO3_GetTriStimulus(I1PRO3_DeviceHandle device, float tristimulus[3], std::int32_t) {
    return i1Pro3Kit().getTriStimulus(device, tristimulus);
}
I1PRO3_ResultType I1PRO3_CloseDevice(I1PRO3_DeviceHandle device) { return i1Pro3Kit().closeDevice(device); }
