/*
 * Exposes the I1_ calls as free functions over one SpotKit, which keeps the handles, options and
 * last measurement between calls. A caller lists the devices before opening one, and triggers a
 * measurement before reading its tristimulus values.
 */
#include "platform/kits/i1pro/I1Pro.h"

#include "SpotKit.h"

using platform::kits::i1pro::SpotKit;

namespace {

// Built on first use; the language makes that initialization happen once even when several threads
// call at the same time.
SpotKit& i1ProKit() {
    static SpotKit instance("I1_", "i1Pro2");
    return instance;
}

}  // namespace

I1_ResultType I1_GetDevices(I1_DeviceHandle** devices, std::uint32_t* count) { return i1ProKit().getDevices(devices, count); }
I1_ResultType I1_OpenDevice(I1_DeviceHandle device) { return i1ProKit().openDevice(device); }
I1_ResultType I1_RegisterDeviceEventHandler(I1_DeviceEventHandler handler, void* context) {
    return i1ProKit().registerEventHandler(handler, context);
}
std::uint32_t I1_GetOption(I1_DeviceHandle device, const char* key, char* buffer, std::uint32_t* bufferSize) {
    return i1ProKit().getOption(device, key, buffer, bufferSize);
}
I1_ResultType I1_SetOption(I1_DeviceHandle device, const char* key, const char* value) {
    return i1ProKit().setOption(device, key, value);
}
I1_ResultType I1_Calibrate(I1_DeviceHandle device) { return i1ProKit().calibrate(device); }
I1_ResultType I1_TriggerMeasurement(I1_DeviceHandle device) { return i1ProKit().triggerMeasurement(device); }
// The index is ignored: the kit keeps a single measurement, so every index reads the same values.
I1_ResultType I1_GetTriStimulus(I1_DeviceHandle device, float tristimulus[3], std::int32_t) {
    return i1ProKit().getTriStimulus(device, tristimulus);
}
I1_ResultType I1_CloseDevice(I1_DeviceHandle device) { return i1ProKit().closeDevice(device); }
