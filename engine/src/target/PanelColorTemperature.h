#pragma once

#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// The colour temperature of the panel's white.
namespace tintor {

// A reading failed, or the white gave no colour temperature.
inline constexpr double kPanelColorTemperatureFailed = -51.0;

// Shows full white once, averages five readings and returns the correlated
// colour temperature (K, McCamy) of their chromaticity; kPanelColorTemperatureFailed
// when a reading fails, the white has no light, or its chromaticity gives no temperature.
extern "C" TINTOR_EXPORT double Kest_VEDU_Measure_Panel_ColorTemperature(stAPIColorPatchType patch);

}  // namespace tintor
