/*
 * Supplies SpyderCalibrator with a profile drawn from two kit libraries: dcx2mtr for startup,
 * calibration, XYZ and shutdown, and dcxmtr for the ambient level and the error function listed
 * after it.
 */
#include "devices/CSpyderX2.h"

#include "platform/kits/spyder/Dcx2mtr.h"
#include "platform/kits/spyder/Dcxmtr.h"

namespace {

const metrova::devices::SpyderProfile kSpyderX2Profile{
    {DCX2_Startup, DCX2_GetDetailedError, DCX2_UseCalibration, DCX2_GetXYZ, DCX2_Shutdown, DCX_ReadAmbientLightLevel,
     DCX_GetDetailedError},
    "CSpyderX2", "SpyderX2",
    CSpyderX2::kSuccess, CSpyderX2::kNotOpen, CSpyderX2::kKitFailure, CSpyderX2::kStartupFailed,
    CSpyderX2::kAlreadyOpen,
    0x0A0A, 2, true,
};

}  // namespace

CSpyderX2::CSpyderX2() : SpyderCalibrator(kSpyderX2Profile) {}
