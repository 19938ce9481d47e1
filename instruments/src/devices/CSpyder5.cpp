/*
 * Connects the shared SpyderCalibrator to the dccmtr library through a profile of kit functions,
 * names and result codes, and adds LED and ambient-register control. Both setters need an open
 * instrument and record the requested value before calling the kit, so the recorded value is the
 * last one asked for, even if the kit refused it.
 */
#include "devices/CSpyder5.h"

#include "platform/kits/spyder/Dccmtr.h"

namespace {

const metrova::devices::SpyderProfile kSpyder5Profile{
    {DC_Startup, DC_GetDetailedError, DC_UseCalibration, DC_GetXYZ, DC_Shutdown, DC_ReadAmbientLightLevel,
     DC_GetDetailedError},
    "CSpyder5", "Spyder5",
    CSpyder5::kSuccess, CSpyder5::kNotOpen, CSpyder5::kKitFailure, CSpyder5::kStartupFailed, CSpyder5::kAlreadyOpen,
    0x0500, 4, false,
};

}  // namespace

CSpyder5::CSpyder5() : SpyderCalibrator(kSpyder5Profile) {}

// 2 lights the LED fully, 0 sets it to mode 2, 1 turns it off; any other value fails.
int CSpyder5::SetLEDControl(int value) {
    if (!isOpen()) return kNotOpen;
    m_nLedValue = value;
    // Starting from failure sends a value outside 0 to 2 to failWith without DC_SetLED being
    // called.
    DC_RESULT result = DC_FAILURE;
    if (value == 2) result = DC_SetLED(1, 255);
    if (value == 0) result = DC_SetLED(2, 255);
    if (value == 1) result = DC_SetLED(0, 0);
    return result == DC_SUCCESS ? kSuccess : failWith(kKitFailure, DC_GetDetailedError);
}

// 0 writes register value 3, 1 writes 0; other values change nothing.
int CSpyder5::SetAmbientLightControlReg(int value) {
    if (!isOpen()) return kNotOpen;
    m_nAmbientControl = value;
    if (value != 0 && value != 1) return kSuccess;
    return DC_WriteAmbientLightControlRegVal(value == 0 ? 3 : 0) == DC_SUCCESS ? kSuccess
                                                                              : failWith(kKitFailure, DC_GetDetailedError);
}
