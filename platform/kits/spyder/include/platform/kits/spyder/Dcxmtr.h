#pragma once

#include "platform/kits/spyder/SpyderTypes.h"

// dcxmtr, the SpyderX's library, as the SpyderX classes call it.
DC_RESULT DCX_Startup(DC_STARTUP_RECORD* record, std::uint16_t startupValue);
DC_RESULT DCX_GetDetailedError(std::uint8_t* error);
DC_RESULT DCX_UseCalibration(std::uint8_t index);
DC_RESULT DCX_GetXYZ(std::uint16_t cycles, std::int64_t* X, std::int64_t* Y, std::int64_t* Z);
DC_RESULT DCX_Shutdown();
DC_RESULT DCX_ReadAmbientLightLevel(std::uint16_t* level);
