#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

// Colour-engine block switches (gamma blocks, colour matrix, 3D LUT) and the
// frame around gamut mapping. Each answers 0, -2 for the first failed write, or
// -3 without touching the monitor on an unrecognised scaler.
namespace tintor {

extern "C" {
TINTOR_EXPORT std::int32_t Kest_VEDU_PrepareGamutMapping(std::int32_t withMatrix);
TINTOR_EXPORT std::int32_t Kest_VEDU_FinishGamutMapping(std::int32_t withMatrix);
TINTOR_EXPORT std::int32_t Kest_VEDU_GammaDisable();
TINTOR_EXPORT std::int32_t Kest_VEDU_GammaDisableAll();
TINTOR_EXPORT std::int32_t Kest_VEDU_GammaEnable();
TINTOR_EXPORT std::int32_t Kest_VEDU_GammaEnable_RTK_DICOM();
TINTOR_EXPORT std::int32_t Kest_VEDU_GammaEnableAll();
TINTOR_EXPORT std::int32_t Kest_VEDU_ColorMatrixDisable();
TINTOR_EXPORT std::int32_t Kest_VEDU_ColorMatrixEnable();
TINTOR_EXPORT std::int32_t Kest_VEDU_3DLUTDisable();
// Options 3 and 4 then switch the grey handling of the 1D LUT on, 1 and 2 off.
TINTOR_EXPORT std::int32_t Kest_VEDU_3DLUTEnable(std::int32_t option);
TINTOR_EXPORT std::int32_t Kest_VEDU_EnableGrayFor1DLUTwith3DLUT();
TINTOR_EXPORT std::int32_t Kest_VEDU_DisableGrayFor1DLUTwith3DLUT();
TINTOR_EXPORT std::int32_t Kest_VEDU_3DLUT_Initialize_Zero();
}

}  // namespace tintor
