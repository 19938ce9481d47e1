#pragma once

#include <cmath>
#include <memory>
#include <span>

#include "tintor/ResultRecords.h"
#include "tintor/ValidationPatches.h"

namespace validation_graphs_test {

inline constexpr int kGreyLevels[21] = {0,   12,  25,  38,  51,  63,  76,  89,  102, 114, 127,
                                        140, 153, 165, 178, 191, 204, 216, 229, 242, 255};

// A validation result as the engine leaves it: the patches of `list` in their
// drive codes, each with colour difference 0.1 + i / 20; a grey ramp of gamma
// `measuredGamma` from 0.2 cd/m2 to `white`; the rest of the patch entries zero.
inline std::unique_ptr<ValidationResultInfo> measuredRecord(std::span<const ValidationPatchCode> list,
                                                            std::int32_t target, float targetGamma, float white,
                                                            double measuredGamma) {
    auto result = std::make_unique<ValidationResultInfo>();
    result->fTargetBrightness = target;
    result->fResultBrightness = white;
    result->fTargetGamma = targetGamma;
    for (std::size_t i = 0; i < list.size(); ++i) {
        RGBValue& patch = result->stValidationColorPatchesInfo[i];
        patch.iRed = list[i].iRed;
        patch.iGreen = list[i].iGreen;
        patch.iBlue = list[i].iBlue;
        patch.fdEValue = 0.1F + static_cast<float>(i) / 20.0F;
    }
    for (int step = 0; step < 21; ++step) {
        result->fGray_Y[step] =
            0.2F + (white - 0.2F) * static_cast<float>(std::pow(kGreyLevels[step] / 255.0, measuredGamma));
    }
    return result;
}

inline std::unique_ptr<ValidationResultInfo> basicRecord(float targetGamma = 2.2F, double measuredGamma = 2.2) {
    return measuredRecord(tintor::kBasicValidationPatches, 160, targetGamma, 160.0F, measuredGamma);
}

// An HDR check of 33 points in codes of depth `top` (255 or 1023), ΔITP 0.5 + i / 10.
inline std::unique_ptr<sHDRValidation> hdrTable(int top) {
    auto table = std::make_unique<sHDRValidation>();
    for (int i = 0; i < 33; ++i) {
        table->nInputCodeValue[i] = (top * i + 16) / 32;
        table->dTargetBrightness[i] = 1000.0 * std::pow(i / 32.0, 2.4);
        table->dMeasuredBrightness[i] = 980.0 * std::pow(i / 32.0, 2.35);
        table->dDeltaITP[i] = 0.5 + i / 10.0;
    }
    return table;
}

}  // namespace validation_graphs_test
