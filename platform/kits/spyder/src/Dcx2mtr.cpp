/*
 * Forwards each DCX2_ call unchanged to the single kit from dcx2mtr(), which checks arguments and
 * keeps the started state, calibration and last error between calls.
 */
#include "platform/kits/spyder/Dcx2mtr.h"

#include "SpyderKit.h"

using platform::kits::spyder::dcx2mtr;

DC_RESULT DCX2_Startup(DC_STARTUP_RECORD* record, std::uint16_t startupValue) {
    return dcx2mtr().startup(record, startupValue);
}
DC_RESULT DCX2_GetDetailedError(std::uint8_t* error) { return dcx2mtr().detailedError(error); }
DC_RESULT DCX2_UseCalibration(std::uint8_t index) { return dcx2mtr().useCalibration(index); }
DC_RESULT DCX2_GetXYZ(std::uint16_t cycles, std::int64_t* X, std::int64_t* Y, std::int64_t* Z) {
    return dcx2mtr().getXyz(cycles, X, Y, Z);
}
DC_RESULT DCX2_Shutdown() { return dcx2mtr().shutdown(); }
