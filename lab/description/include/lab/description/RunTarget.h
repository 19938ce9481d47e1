#pragma once

#include <vector>

#include "lab/description/Colorimetry.h"

// What a calibration on a lab aims at: the optional "target" of a lab
// description. Without it: SDR, 6500 K, gamma 2.2, 120 cd/m^2.
namespace lab {

enum class HdrTarget {
    None,          // SDR
    Pq,            // PQ, clipping and HDR-signal curves
    PqSignalOnly,  // PQ, HDR-signal curves only
    Hlg,
};

struct RunTarget {
    // The white is always D65 (6500 K).
    static constexpr int kColourTemperature = 6500;
    static constexpr Chromaticity kWhite{0.3127, 0.3290};
    static constexpr double kDerivedSystemGamma = 100.0;

    HdrTarget hdr = HdrTarget::None;
    double gamma = 2.2;    // SDR tone curve exponent
    int luminance = 120;   // SDR: white, cd/m^2
    // HDR only.
    int peakLuminance = 1000;                  // cd/m^2; 1000 asks for the panel's top level
    int curveOption = 0;                       // 0..5, selects the MaxCLL choices
    std::vector<float> kneePercentages;        // PQ: the knee of each MaxCLL choice's HDR-signal curve
    float systemGamma = kDerivedSystemGamma;   // HLG: 100 derives it from the peak

    bool isHdr() const { return hdr != HdrTarget::None; }
};

// The knee percentages of a PQ target that names none.
inline const std::vector<float>& defaultKneePercentages() {
    static const std::vector<float> knees{100.0F, 50.0F, 45.0F, 40.0F, 35.0F};
    return knees;
}

}  // namespace lab
