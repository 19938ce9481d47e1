#pragma once

#include <cstdint>
#include <string>

// The i1Studio framework's calls, as the ColorMunki class makes them. The
// calls take no device handle; the status-returning ones answer 0 on success.
using I1STUDIO_Result = std::int32_t;
// Called on the kit's thread; message 2: the sensor dial has moved.
using I1STUDIO_MessageHandler = std::int32_t (*)(std::int32_t message, const char* text, void* context);

inline constexpr I1STUDIO_Result I1STUDIO_OK = 0;
inline constexpr I1STUDIO_Result I1STUDIO_DEVICE_NOT_CONNECTED = 2;
inline constexpr I1STUDIO_Result I1STUDIO_INVALID_ARGUMENT = 4;
inline constexpr I1STUDIO_Result I1STUDIO_CALIBRATION_FAILED = 8;
inline constexpr I1STUDIO_Result I1STUDIO_MEASUREMENT_FAILED = 9;
inline constexpr I1STUDIO_Result I1STUDIO_NO_DATA_AVAILABLE = 10;

inline constexpr std::int32_t I1STUDIO_MESSAGE_SENSOR_MOVED = 2;
// Sensor positions the kit reports.
inline constexpr std::int32_t I1STUDIO_SENSOR_POSITION_0 = 2000;
inline constexpr std::int32_t I1STUDIO_SENSOR_POSITION_1 = 2001;
inline constexpr std::int32_t I1STUDIO_SENSOR_POSITION_3 = 2002;
inline constexpr std::int32_t I1STUDIO_SENSOR_POSITION_2 = 2003;

I1STUDIO_Result I1STUDIO_IsConnected();
I1STUDIO_Result I1STUDIO_AddDeviceMessageHandler(I1STUDIO_MessageHandler handler, void* context);
I1STUDIO_Result I1STUDIO_RemoveDeviceMessageHandler(I1STUDIO_MessageHandler handler);
// The option's text; empty when the kit has none.
std::string I1STUDIO_GetOption(const char* key);
// Key "Reset" with value "All" puts every option back to the kit's own.
I1STUDIO_Result I1STUDIO_SetOption(const char* key, const char* value);
I1STUDIO_Result I1STUDIO_Calibrate();
I1STUDIO_Result I1STUDIO_TriggerMeasurement();
I1STUDIO_Result I1STUDIO_GetTriStimulus(float tristimulus[3], std::int32_t index);
std::int32_t I1STUDIO_GetSensorPosition();

namespace platform::kits::i1studio {

// The instrument's sensor dial turns to `positionCode`; the kit delivers its
// message 2 with `text` to every handler on a thread of its own and returns
// once they have run. Options can be set for tests in the script as
// "i1Studio.option.<key>".
void turnSensorDial(std::int32_t positionCode, const std::string& text = "Sensor position changed");

}  // namespace platform::kits::i1studio
