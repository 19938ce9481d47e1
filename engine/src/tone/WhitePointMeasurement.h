#pragma once

#include <cstdint>
#include <optional>

#include "monitor/PatchTypes.h"

// A full-white reading as the white-point and brightness searches use it.
namespace tintor {

struct WhiteReading {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double cct = 0.0;
};

// Measures the patch on the screen; nothing when the measurement was rejected
// or the reading has no chromaticity (all components zero).
std::optional<WhiteReading> measureWhite();

// Target chromaticity of a colour temperature; nothing when the temperature
// has no daylight chromaticity.
struct TargetChromaticity {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
std::optional<TargetChromaticity> targetChromaticityFor(double temperatureKelvin);

}  // namespace tintor
