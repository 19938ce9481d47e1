#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// The gamut-mapping drivers of the MStar, Realtek and ST scalers. Each reads
// white, red, green, blue and black, fixes the target white and primaries,
// computes the matrix and, with writeFlag 1, sends it in its scaler's format.
// Each returns 0 once the matrix is applied (or computed, without writeFlag 1);
// kGamutReadingFailed when a reading failed; kGamutMatrixRejected when the
// monitor did not take the matrix; kGamutMappingFailed for every other failure
// (a silent monitor, a failed target white, readings or targets without a
// matrix, a status that never reports the matrix applied).
namespace tintor {

// MStar (5, 6, 20, 21): a manual white (either coordinate not -1) replaces the
// computed target white; with isQuarnetPanelTypeFour the diagonal is kept and
// the target white is the panel's own; the native gamut (id 4) gets the unit
// matrix unless isPanelTypeFive. Q10 words, 13-bit negatives by the monitor's
// matrix type.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_GamutMapping_MStar_Kest(
    double colorTemperature, double manualWhiteX, double manualWhiteY, double gamma, double brightness,
    float systemGamma, bool isPanelTypeFive, bool isQuarnetPanelTypeFour, std::int32_t writeFlag,
    stAPIColorPatchType patch, stColorSpace colorSpace);

// Realtek (9): the native gamut gets zero deltas; eighteen bytes of deltas.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_GamutMapping_Realtek_Kest(std::int32_t writeFlag,
                                                                          stAPIColorPatchType patch,
                                                                          stColorSpace colorSpace,
                                                                          double colorTemperature, double gamma,
                                                                          double brightness, float systemGamma);

// ST (13): the target white is D65 (0.333, 0.334 for DCI-P3, ids 5 and 11)
// once the target white point has been computed; id 6 is sRGB; the native
// gamut gets the unit matrix; unsigned Q10 words.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_GamutMapping_ST_Kest(std::int32_t writeFlag, stAPIColorPatchType patch,
                                                                     stColorSpace colorSpace, double colorTemperature,
                                                                     double gamma, double brightness,
                                                                     float systemGamma);

}  // namespace tintor
