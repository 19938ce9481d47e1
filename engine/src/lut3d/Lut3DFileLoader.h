#pragma once

#include <cstdint>
#include <filesystem>

#include "color/ColorRecords.h"
#include "color/ToneCurveTables.h"
#include "lut3d/Lut3DRecords.h"
#include "lut3d/Lut3DTextFile.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// Loading a whole 3D LUT from its text file (Lut3DTextFile.h) and writing it
// into the monitor as a delta LUT.
namespace tintor {

// The loader's target tone curve for a gamma code: DICOM (30) between
// g_b_DICOM_Bright_Max and g_b_DICOM_Bright_Min, sRGB (33), BT.1886 (34, white
// = brightness, black 0), HLG (32; system gamma 100 takes that of the
// brightness) at peak = brightness and black 0; every other code, and a curve
// a builder refuses, stays all zero.
ToneCurve lut3DFileTargetCurve(std::int32_t gammaCode, double brightness, float systemGamma);

// Reads `file` whole first; a file that cannot be read or does not hold
// 14,739 values is logged with its fault and changes nothing. Then sets the grid levels of the
// cube option (gnLevelOf3DLUTInitialPoints: nine for T_E_INITIAL_CUBE_9X9X9,
// else five), builds the target curve and the target colour information (which
// may show and measure patches; the result is not used), gives every node the
// file's output codes and packs the delta words. With `writeFlag` 1 it writes
// them (writeFullDeltaLut). 0; kLut3DCalibrationFailed for a refused file, no
// working storage, or a write that failed.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_3DLUT_Load3DLUTFileWithValidation(
    stColorSpace colorSpace, double colorTemperature, double whiteX, double whiteY, double gamma, double brightness,
    std::int32_t writeFlag, _T_E_INITIAL_CUBE_SIZE cubeOption, float systemGamma, stAPIColorPatchType patch,
    const std::filesystem::path& file = kLut3DTextFileDefaultPath);

}  // namespace tintor
