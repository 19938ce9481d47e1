#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

// OSD lock and validation-state messages. Novatek (18) skips most of them.
namespace tintor {

extern "C" {
// Detects the scaler again before locking the menu.
TINTOR_EXPORT std::int32_t Kest_VEDU_EnableLockOSDMenu();
TINTOR_EXPORT std::int32_t Kest_VEDU_DisableLockOSDMenu();
TINTOR_EXPORT std::int32_t Kest_VEDU_SetStartValidation();
TINTOR_EXPORT std::int32_t Kest_VEDU_SetStopValidation();
TINTOR_EXPORT std::int32_t Kest_VEDU_GetCalibrationDataStarted();
TINTOR_EXPORT std::int32_t Kest_VEDU_GetCalibrationDataCompleted();
TINTOR_EXPORT std::int32_t Kest_VEDU_SDRValidationStarted();
TINTOR_EXPORT std::int32_t Kest_VEDU_SDRValidationCompleted();
TINTOR_EXPORT std::int32_t Kest_VEDU_HDRValidationStarted();
TINTOR_EXPORT std::int32_t Kest_VEDU_HDRValidationCompleted();
}

}  // namespace tintor
