#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// Gamut mapping as the calibration run calls it.
namespace tintor {

// Maps the panel onto the target colour space through the scaler's colour
// matrix, by the scaler driver (MStar 5, 6, 20, 21; Realtek 9; ST 13); the
// Novatek scalers (18, 19) return 0 at once, their road is the white-point loop
// below. `one` 1 sends the matrix. Returns 0; kGamutReadingFailed (-41) when a
// reading failed; kGamutMatrixRejected (-43) when the monitor did not take the
// matrix; kGamutMappingFailed (-42) for every other failure and any other
// scaler type.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_GamutMapping(double colorTemperature, double manualWhiteX,
                                                             double manualWhiteY, double gamma, double targetBrightness,
                                                             float systemGamma, bool isPanelTypeFive,
                                                             bool isQuarnetPanelTypeFour, std::int32_t one,
                                                             stAPIColorPatchType patch, stColorSpace colorSpace);

constexpr std::size_t kGamutWorkBufferBytes = 8 * 1024;
struct GamutWorkBuffers {
    unsigned char buffers[6][kGamutWorkBufferBytes];
};

// Novatek USB (19): writes a gamut-mapping matrix, measures the white and,
// while its colour temperature misses the target by 50 K or more, asks for the
// next white with every error so far added (held to 4000..25000 K), up to nine
// matrices. The colour engine is put into its matrix-writing state around each
// matrix and each target white, and left in its normal state. Returns 0 once
// the white is within 50 K, and after the ninth matrix whatever its white;
// kGamutReadingFailed when a white reading failed; kGamutMappingFailed when a
// command, a target white or a matrix failed, or on any other scaler. `work`
// is not used.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_GamutMapping_With_Whitepoint_Calibration(
    double colorTemperature, double gamma, double targetBrightness, float systemGamma, GamutWorkBuffers& work,
    stColorSpace colorSpace, std::int32_t one, stAPIColorPatchType patch);

}  // namespace tintor
