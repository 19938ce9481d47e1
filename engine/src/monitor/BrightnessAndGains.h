#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

// Brightness and R/G/B gain commands with their clamps and per-scaler waits.
namespace tintor {

// The white-point search's current gains; a clamped request sets them to the maximum.
extern std::int32_t nCurRGain;
extern std::int32_t nCurGGain;
extern std::int32_t nCurBGain;

extern "C" {
TINTOR_EXPORT std::int32_t Kest_VEDU_GetBrightness(std::uint32_t* level);
TINTOR_EXPORT std::int32_t Kest_VEDU_SetBrightness(std::int32_t level);
TINTOR_EXPORT std::int32_t Kest_VEDU_GetMinBrightnessLevel(std::uint32_t* level);
TINTOR_EXPORT std::int32_t Kest_VEDU_SetRedGain(std::uint32_t gain);
TINTOR_EXPORT std::int32_t Kest_VEDU_SetGreenGain(std::uint32_t gain);
TINTOR_EXPORT std::int32_t Kest_VEDU_SetBlueGain(std::uint32_t gain);
TINTOR_EXPORT std::int32_t Kest_VEDU_MoveRedGain(std::int32_t delta);
TINTOR_EXPORT std::int32_t Kest_VEDU_MoveGreenGain(std::int32_t delta);
TINTOR_EXPORT std::int32_t Kest_VEDU_MoveBlueGain(std::int32_t delta);
TINTOR_EXPORT std::int32_t Kest_VEDU_GetRedGain(std::uint32_t* gain);
TINTOR_EXPORT std::int32_t Kest_VEDU_GetGreenGain(std::uint32_t* gain);
TINTOR_EXPORT std::int32_t Kest_VEDU_GetBlueGain(std::uint32_t* gain);
}

}  // namespace tintor
