#include "platform/kits/i1pro/I1Pro3.h"

#include "SpotKit.h"

using platform::kits::i1pro::SpotKit;

namespace {

SpotKit& kit() {
    static SpotKit instance("I1PRO3_", "i1Pro3");
    return instance;
}

}  // namespace

I1PRO3_ResultType I1PRO3_GetDevices(I1PRO3_DeviceHandle** devices, std::uint32_t* count) { return kit().getDevices(devices, count); }
I1PRO3_ResultType I1PRO3_OpenDevice(I1PRO3_DeviceHandle device) { return kit().openDevice(device); }
I1PRO3_ResultType I1PRO3_RegisterDeviceEventHandler(I1PRO3_DeviceEventHandler handler, void* context) {
    return kit().registerEventHandler(handler, context);
}
std::uint32_t I1PRO3_GetOption(I1PRO3_DeviceHandle device, const char* key, char* buffer, std::uint32_t* bufferSize) {
    return kit().getOption(device, key, buffer, bufferSize);
}
I1PRO3_ResultType I1PRO3_SetOption(I1PRO3_DeviceHandle device, const char* key, const char* value) {
    return kit().setOption(device, key, value);
}
I1PRO3_ResultType I1PRO3_Calibrate(I1PRO3_DeviceHandle device) { return kit().calibrate(device); }
I1PRO3_ResultType I1PRO3_TriggerMeasurement(I1PRO3_DeviceHandle device) { return kit().triggerMeasurement(device); }
I1PRO3_ResultType I1PRO3_GetTriStimulus(I1PRO3_DeviceHandle device, float tristimulus[3], std::int32_t) {
    return kit().getTriStimulus(device, tristimulus);
}
I1PRO3_ResultType I1PRO3_CloseDevice(I1PRO3_DeviceHandle device) { return kit().closeDevice(device); }
