#pragma once

#include "platform/kits/spyder/SpyderTypes.h"

// dcx2mtr, the SpyderX2's library, as the SpyderX2 class calls it.
DC_RESULT DCX2_Startup(DC_STARTUP_RECORD* record, std::uint16_t startupValue);
DC_RESULT DCX2_GetDetailedError(std::uint8_t* error);
DC_RESULT DCX2_UseCalibration(std::uint8_t index);
DC_RESULT DCX2_GetXYZ(std::uint16_t cycles, std::int64_t* X, std::int64_t* Y, std::int64_t* Z);
DC_RESULT DCX2_Shutdown();
