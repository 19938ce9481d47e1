/*
 * Supplies SpyderCalibrator with the dcxmtr functions, names and result codes for this model; the
 * constructor passes on the profile and all other behaviour comes from the base class.
 */
#include "devices/CSpyderX.h"

#include "platform/kits/spyder/Dcxmtr.h"

namespace {

const metrova::devices::SpyderProfile kSpyderXProfile{
    {DCX_Startup, DCX_GetDetailedError, DCX_UseCalibration, DCX_GetXYZ, DCX_Shutdown, DCX_ReadAmbientLightLevel,
     DCX_GetDetailedError},
    "CSpyderX", "SpyderX",
    CSpyderX::kSuccess, CSpyderX::kNotOpen, CSpyderX::kKitFailure, CSpyderX::kStartupFailed, CSpyderX::kAlreadyOpen,
    0x0A00, 2, true,
};

}  // namespace

CSpyderX::CSpyderX() : SpyderCalibrator(kSpyderXProfile) {}
