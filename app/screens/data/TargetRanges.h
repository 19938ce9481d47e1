#pragma once

#include <cstdint>

// The values a calibration target can hold as the set-up tabs make it: the
// ranges of their sliders, pop-ups and entry fields and the codes of their
// tables. A target from outside (a test program's request, a stored target)
// with a value beyond them asks for something no tab could have set.
namespace target_ranges {

template <class T>
struct Range {
    T minimum;
    T maximum;
    // False for NaN.
    constexpr bool contains(T value) const { return value >= minimum && value <= maximum; }
};

// cd/m2: the lowest any brightness slider reports to 1000, the "Max" value.
inline constexpr Range<std::int32_t> kBrightness{40, 1000};
// K: the widest colour-temperature slider, the span the engine has white points for.
inline constexpr Range<std::int32_t> kColorTemperature{4000, 25000};
// The gamma slider, the tone-curve codes 3.3 (sRGB) and 3.4 (BT.1886) included.
inline constexpr Range<float> kGamma{1.0F, 3.4F};
// The HLG system-gamma pop-up: 0.9 stands for its automatic entry, then 1.0 to 1.5.
inline constexpr Range<float> kSystemGamma{0.9F, 1.5F};
// Knee points: how many a target uses (its list holds ten) and each in percent of the peak.
inline constexpr Range<std::int32_t> kKneePointCount{0, 10};
inline constexpr Range<float> kKneePoint{0.0F, 100.0F};
// "E_3DLUTMode": 0 fast, 1 accurate.
inline constexpr Range<std::int32_t> k3DLUTMode{0, 1};
// The HDR option: 0 none, 1 and 3 PQ, 2 and 4 HLG.
inline constexpr Range<std::int32_t> kInputHDROption{0, 4};
// The peak-brightness level 1 to 5; 0 where the target has none.
inline constexpr Range<std::int32_t> kPeakBrightnessOption{0, 5};
// A chromaticity coordinate.
inline constexpr Range<double> kChromaticity{0.0, 1.0};

// A system gamma a target may hold: none (0, the tabs other than HDR) or one of the pop-up's.
constexpr bool isSystemGamma(float value) { return value == 0.0F || kSystemGamma.contains(value); }

}  // namespace target_ranges
