#pragma once

#include "platform/kits/spyder/SpyderTypes.h"

// dccmtr, the Spyder5's library, as the Spyder5 class calls it.
DC_RESULT DC_Startup(DC_STARTUP_RECORD* record, std::uint16_t startupValue);
DC_RESULT DC_GetDetailedError(std::uint8_t* error);
DC_RESULT DC_UseCalibration(std::uint8_t index);
// X, Y and Z in thousandths, integrated over `cycles` display refresh cycles.
DC_RESULT DC_GetXYZ(std::uint16_t cycles, std::int64_t* X, std::int64_t* Y, std::int64_t* Z);
DC_RESULT DC_Shutdown();
DC_RESULT DC_SetLED(std::uint8_t mode, std::uint8_t brightness);
DC_RESULT DC_WriteAmbientLightControlRegVal(std::uint8_t value);
DC_RESULT DC_ReadAmbientLightLevel(std::uint16_t* level);
