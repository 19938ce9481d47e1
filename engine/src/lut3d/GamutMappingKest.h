#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// A scaler-independent gamut mapping on the dynamic matrices, offered besides
// the scaler drivers.
namespace tintor {

// Reads full red, green, blue and white (no black), maps the panel onto the
// colour space's primaries with a D65 white (0.333, 0.334 for DCI-P3, ids 5
// and 11) without row-sum scaling, and with writeFlag 1 sends it in Q10 words
// with 14-bit negatives (the unit matrix for the native gamut). Returns 0,
// kGamutReadingFailed, kGamutMatrixRejected or kGamutMappingFailed (readings
// or targets without a matrix, a monitor that never applies it).
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_GamutMapping_Kest(std::int32_t writeFlag, stAPIColorPatchType patch,
                                                                  stColorSpace colorSpace);

}  // namespace tintor
