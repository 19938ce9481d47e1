/*
 * Passes each DC_ call on to the one kit that dccmtr() returns, so state set by one call is seen
 * by the next. Arguments go through unchecked, null pointers included, because the kit tests them.
 * DC_Startup and then DC_UseCalibration must succeed before DC_GetXYZ can measure.
 */
#include "platform/kits/spyder/Dccmtr.h"

#include "SpyderKit.h"

using platform::kits::spyder::dccmtr;

DC_RESULT DC_Startup(DC_STARTUP_RECORD* record, std::uint16_t startupValue) {
    return dccmtr().startup(record, startupValue);
}
DC_RESULT DC_GetDetailedError(std::uint8_t* error) { return dccmtr().detailedError(error); }
DC_RESULT DC_UseCalibration(std::uint8_t index) { return dccmtr().useCalibration(index); }
DC_RESULT DC_GetXYZ(std::uint16_t cycles, std::int64_t* X, std::int64_t* Y, std::int64_t* Z) {
    return dccmtr().getXyz(cycles, X, Y, Z);
}
DC_RESULT DC_Shutdown() { return dccmtr().shutdown(); }
DC_RESULT DC_SetLED(std::uint8_t mode, std::uint8_t brightness) { return dccmtr().setLed(mode, brightness); }
DC_RESULT DC_WriteAmbientLightControlRegVal(std::uint8_t value) { return dccmtr().writeAmbientLightControl(value); }
DC_RESULT DC_ReadAmbientLightLevel(std::uint16_t* level) { return dccmtr().readAmbientLightLevel(level); }
