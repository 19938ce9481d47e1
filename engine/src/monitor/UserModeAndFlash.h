#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

// The user-mode register and, on Novatek USB (19), its flash-block erase.
namespace tintor {

extern "C" {
// Kind 1 sets the user calibration mode, any other kind the user mode: 0 or -5.
TINTOR_EXPORT std::int32_t Kest_VEDU_ConfirmCalibration(std::int32_t kind);
TINTOR_EXPORT std::int32_t Kest_VEDU_SetUserCalibrationMode();
TINTOR_EXPORT std::int32_t Kest_VEDU_SetUserMode();
// Only scaler 19 erases; other known scalers succeed without a write.
TINTOR_EXPORT std::int32_t Kest_VEDU_SetEraseFlashblock(std::int32_t block);
TINTOR_EXPORT std::int32_t Kest_VEDU_GetEraseFlashblock(std::uint32_t* value);
}

}  // namespace tintor
