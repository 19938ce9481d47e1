#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// Gamut mapping on the Novatek scalers, closed on the white's colour temperature.
namespace tintor {

// The loop tolerance on the measured colour temperature, K.
inline constexpr double kNovatekWhiteTolerance = 50.0;
// Matrices the loop writes at most.
inline constexpr int kNovatekRounds = 9;

// Reads white, red, green, blue and black, maps the panel onto the colour
// space's primaries (id 6 NTSC; the native gamut moves only the white) with
// the target white last published, and with writeFlag 1 sends the matrix in
// Q8 words. Returns 0, kGamutReadingFailed, kGamutMatrixRejected or
// kGamutMappingFailed as the other drivers.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_GamutMapping_Novatek_Kest(std::int32_t writeFlag,
                                                                          stAPIColorPatchType patch,
                                                                          stColorSpace colorSpace);

}  // namespace tintor
