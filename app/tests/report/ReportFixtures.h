#pragma once

#include <cmath>
#include <memory>

#include "screens/data/MainViewData.h"
#include "tintor/ResultRecords.h"

namespace app::report::testing {

// A validation of a gamma 2.2 target at 120 cd/m2 whose grey patches follow
// the target exactly, with measured primaries near sRGB and a D65 white.
inline std::unique_ptr<ValidationResultInfo> gammaResult() {
    auto result = std::make_unique<ValidationResultInfo>();
    result->fTargetBrightness = 120;
    result->fResultBrightness = 120.0F;
    result->fTargetGamma = 2.2F;
    for (int patch = 0; patch < 21; ++patch) {
        const double level = (patch * 255 / 20) / 255.0;
        result->fGray_Y[patch] = static_cast<float>(120.0 * std::pow(level, 2.2));
    }
    result->stPrimaries = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
    result->fWhitePointX = 0.3127F;
    result->fWhitePointY = 0.3290F;
    return result;
}

inline MainViewData targetWithBlack(double blackLuminance, std::int32_t brightness = 120) {
    MainViewData target;
    target.brightness = brightness;
    target.dTargetBlackBrightness = blackLuminance;
    return target;
}

}  // namespace app::report::testing
