#pragma once

#include <cstdint>

#include <QString>

namespace app::values {

// Gamma option of its label: "GAMMA_OPTION_POWER" (localised) 0, "sRGB" 1,
// "BT.1886" 2; 0 when no label matches.
std::int32_t gammaOptionEnumForString(const QString& label);

// Label of a contrast-ratio option 0 to 7; "Maximum" for any other value.
QString findStringForContrastRatioOption(std::int32_t option);

// Peak-brightness option of the raw peak-brightness value a monitor reports
// for a picture mode: 0, 1, 256, 257, 258 give options 1 to 5, others 0.
std::int32_t peakBrightnessOptionForRawValue(std::uint16_t rawValue);

// The HDR option actually used for a requested one, given the model's
// supported HDR feature code.
std::int32_t actualHDROption(std::int32_t requestedOption, std::int32_t supportedHDRFeature);

}  // namespace app::values
