#pragma once

#include <cstdint>

// The i1Pro3 framework's calls, as the i1Pro3 class makes them. Every call
// answers 0 on success, except I1PRO3_GetOption (below).
using I1PRO3_DeviceHandle = std::uintptr_t;
using I1PRO3_ResultType = std::int32_t;
// Message codes: 1 button pressed, 17 device attached, 18 device removed.
using I1PRO3_DeviceEventHandler = void (*)(std::uint32_t message, I1PRO3_DeviceHandle device, void* context);

inline constexpr I1PRO3_ResultType I1PRO3_OK = 0;
inline constexpr I1PRO3_ResultType I1PRO3_INVALID_ARGUMENT = 2;
inline constexpr I1PRO3_ResultType I1PRO3_DEVICE_NOT_CONNECTED = 10;
inline constexpr I1PRO3_ResultType I1PRO3_DEVICE_NOT_OPEN = 11;
inline constexpr I1PRO3_ResultType I1PRO3_CALIBRATION_FAILED = 14;
inline constexpr I1PRO3_ResultType I1PRO3_NO_DATA_AVAILABLE = 52;
inline constexpr I1PRO3_ResultType I1PRO3_MEASUREMENT_FAILED = 60;

// The list stays the kit's until the next call.
I1PRO3_ResultType I1PRO3_GetDevices(I1PRO3_DeviceHandle** devices, std::uint32_t* count);
I1PRO3_ResultType I1PRO3_OpenDevice(I1PRO3_DeviceHandle device);
// A null handler unregisters.
I1PRO3_ResultType I1PRO3_RegisterDeviceEventHandler(I1PRO3_DeviceEventHandler handler, void* context);
// Writes the option's text, terminated, into `buffer` of `*bufferSize` bytes
// and answers its length; 0 when the option is unknown or does not fit (then
// `*bufferSize` tells the room it needs).
std::uint32_t I1PRO3_GetOption(I1PRO3_DeviceHandle device, const char* key, char* buffer, std::uint32_t* bufferSize);
I1PRO3_ResultType I1PRO3_SetOption(I1PRO3_DeviceHandle device, const char* key, const char* value);
I1PRO3_ResultType I1PRO3_Calibrate(I1PRO3_DeviceHandle device);
I1PRO3_ResultType I1PRO3_TriggerMeasurement(I1PRO3_DeviceHandle device);
I1PRO3_ResultType I1PRO3_GetTriStimulus(I1PRO3_DeviceHandle device, float tristimulus[3], std::int32_t index);
I1PRO3_ResultType I1PRO3_CloseDevice(I1PRO3_DeviceHandle device);
