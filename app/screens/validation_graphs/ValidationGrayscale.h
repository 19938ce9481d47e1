#pragma once

#include <cstddef>
#include <cstdint>

#include "tintor/ValidationPatches.h"

namespace app::validation {

// The DICOM grayscale standard display function of the validation graphs.
// JND index of a luminance in cd/m2, through the engine's function with the
// published inverse coefficients: 1.0 for a luminance of 0 or below (and for
// one that is not a number), 1.0 when the polynomial falls below 0, 1023.0 when
// it rises above 1024; anything in between is returned as computed.
double luminanceToJNDIndex(double luminance);
// Luminance in cd/m2 of a JND index, with the coefficients rounded to eight
// places (index 1023 gives about 3979.61 cd/m2). An index between 0 and 1 is
// computed like any other; 0, below or not a number gives 0.
double jndIndexToLuminance(double jndIndex);

// The 45 patches of the basic validation, as the engine measures them: rows 0
// to 20 the greys trunc(n * 255 / 20), then the 24 non-grey points of
// {0, 127, 255}^3, red changing slowest.
inline constexpr const auto& validationPatchRGBTable = tintor::kBasicValidationPatches;
inline constexpr std::size_t kValidationGreySteps = tintor::kValidationGreyCount;

// Column 0 of row n (n = 0 to 20): the 8-bit level of grey step n.
constexpr std::int32_t validationGreyLevel(std::size_t step) {
    return validationPatchRGBTable[step].iRed;
}

}  // namespace app::validation
