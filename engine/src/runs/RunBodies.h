#pragma once

#include "tintor/TintorExport.h"

// Bodies of the engine's run threads. Each reports through the status slot and
// releases the engine on its way out.
namespace tintor {

extern "C" TINTOR_EXPORT void* StartCalibration(void* unused);
extern "C" TINTOR_EXPORT void* StartValidation(void* unused);
extern "C" TINTOR_EXPORT void* CheckCalibratorPosition(void* unused);

}  // namespace tintor
