#pragma once

#include <cstdint>

// The i1Pro framework's calls, as the i1Pro class makes them. Every call
// answers 0 on success, except I1_GetOption (below).
using I1_DeviceHandle = std::uintptr_t;
using I1_ResultType = std::int32_t;
// Message codes: 1 button pressed, 11 device attached, 12 device removed.
using I1_DeviceEventHandler = void (*)(std::uint32_t message, I1_DeviceHandle device, void* context);

inline constexpr I1_ResultType I1_OK = 0;
inline constexpr I1_ResultType I1_INVALID_ARGUMENT = 2;
inline constexpr I1_ResultType I1_DEVICE_NOT_CONNECTED = 10;
inline constexpr I1_ResultType I1_DEVICE_NOT_OPEN = 11;
inline constexpr I1_ResultType I1_CALIBRATION_FAILED = 14;
inline constexpr I1_ResultType I1_NO_DATA_AVAILABLE = 52;
inline constexpr I1_ResultType I1_MEASUREMENT_FAILED = 60;

// The list stays the kit's until the next call.
I1_ResultType I1_GetDevices(I1_DeviceHandle** devices, std::uint32_t* count);
I1_ResultType I1_OpenDevice(I1_DeviceHandle device);
// A null handler unregisters.
I1_ResultType I1_RegisterDeviceEventHandler(I1_DeviceEventHandler handler, void* context);
// Writes the option's text, terminated, into `buffer` of `*bufferSize` bytes
// and answers its length; 0 when the option is unknown or does not fit (then
// `*bufferSize` tells the room it needs).
std::uint32_t I1_GetOption(I1_DeviceHandle device, const char* key, char* buffer, std::uint32_t* bufferSize);
I1_ResultType I1_SetOption(I1_DeviceHandle device, const char* key, const char* value);
I1_ResultType I1_Calibrate(I1_DeviceHandle device);
I1_ResultType I1_TriggerMeasurement(I1_DeviceHandle device);
I1_ResultType I1_GetTriStimulus(I1_DeviceHandle device, float tristimulus[3], std::int32_t index);
I1_ResultType I1_CloseDevice(I1_DeviceHandle device);
