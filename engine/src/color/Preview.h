#pragma once

#include <cstdint>

#include "tintor/RunRecords.h"
#include "tintor/TintorExport.h"

namespace tintor {

// Kest_VEDU_Preview refused the image or the settings.
inline constexpr std::int32_t kPreviewRefused = -1;

// Renders `input` as it would look under `target` when it shows `reference`:
// per-channel ramps from the brightness and colour-temperature differences,
// then the gamma ratio. Pixels are packed blue, green, red (then bytes left
// alone) with bitsPerPixel / 8 bytes each and no row padding; `output` has the
// same layout and may be `input`. 0 when rendered; kPreviewRefused, output
// untouched, for a null buffer, fewer than 24 bits per pixel, a width or height
// below 1, an image of more than INT32_MAX bytes, or a setting that is not a
// number or whose gamma ratio is not finite.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_Preview(unsigned char* input, unsigned char* output, int width,
                                                        int height, int bitsPerPixel, _SMOCAParamSet target,
                                                        _SMOCAParamSet reference);

}  // namespace tintor
