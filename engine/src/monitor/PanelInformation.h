#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

// Facts the monitor reports about its panel: the panel-information bits, the
// peak-brightness register and the gamma-LUT format.
namespace tintor {

extern "C" {
// Bits 0 to 3 of the panel information.
TINTOR_EXPORT std::int32_t Kest_VEDU_GetPanelType(std::uint32_t* type);
// Bit 8, 10 and 12 of the panel information, each as 0 or 1.
TINTOR_EXPORT std::int32_t Kest_VEDU_GetReferenceSensorValueType(std::uint32_t* type);
TINTOR_EXPORT std::int32_t Kest_VEDU_Get1DLUTRegisterCorrection(std::uint32_t* correction);
TINTOR_EXPORT std::int32_t Kest_VEDU_GetMatrixType(std::uint32_t* type);
TINTOR_EXPORT std::int32_t Kest_VEDU_SetPeakBrightness(std::uint32_t value);
TINTOR_EXPORT std::int32_t Kest_VEDU_GetPeakBrightness(std::uint32_t* value);
// Bit depth (8, 10, 12, 14) and entry count (256, 512, 1024) of the gamma LUT;
// -3 for an unrecognised scaler or an unknown format code.
TINTOR_EXPORT std::int32_t Kest_VEDU_GetGammaInfo(std::uint32_t* bitDepth, std::uint32_t* entries);
}

}  // namespace tintor
