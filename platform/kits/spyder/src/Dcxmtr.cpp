/*
 * Forwards each DCX_ call unchanged to the single kit from dcxmtr(). Start-up, calibration and
 * last error live there, apart from those of the other two Spyder libraries, which have their own
 * kits.
 */
#include "platform/kits/spyder/Dcxmtr.h"

#include "SpyderKit.h"

using platform::kits::spyder::dcxmtr;

DC_RESULT DCX_Startup(DC_STARTUP_RECORD* record, std::uint16_t startupValue) {
    return dcxmtr().startup(record, startupValue);
}
DC_RESULT DCX_GetDetailedError(std::uint8_t* error) { return dcxmtr().detailedError(error); }
DC_RESULT DCX_UseCalibration(std::uint8_t index) { return dcxmtr().useCalibration(index); }
DC_RESULT DCX_GetXYZ(std::uint16_t cycles, std::int64_t* X, std::int64_t* Y, std::int64_t* Z) {
    return dcxmtr().getXyz(cycles, X, Y, Z);
}
DC_RESULT DCX_Shutdown() { return dcxmtr().shutdown(); }
DC_RESULT DCX_ReadAmbientLightLevel(std::uint16_t* level) { return dcxmtr().readAmbientLightLevel(level); }
