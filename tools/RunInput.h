#pragma once

#include <optional>
#include <string>

#include "lab/description/RunTarget.h"
#include "tintor/RunRecords.h"

// The run request the driver hands the engine for a lab's target.
namespace driver {

// The black and peak luminance an HDR calibration found (cd/m^2); its
// validation judges the curves between them.
struct HdrLuminanceRange {
    double black = 0.0;
    double peak = 0.0;
};

// SDR: white D65 at 6500 K, the target's gamma and luminance, no gamut
// mapping, host-drawn patches. HDR: eHDROption 1 (PQ), 3 (PQ HDR-signal
// curves only) or 2 (HLG); the peak as target brightness; the curve option;
// for PQ the knee list, for HLG the system gamma (100 derives it from the
// peak; PQ sends 1.2 as the application does); the monitor's internal
// patterns when it has them; the HDR range for a validation when given.
AlgorithmInput runInput(const lab::RunTarget& target, bool hasInternalPatterns,
                        const std::optional<HdrLuminanceRange>& hdrRange = std::nullopt);

// "6500 K (x 0.3127 y 0.3290), gamma 2.2, 120 cd/m2" for SDR;
// "HDR PQ, clipping and HDR-signal curves, peak 1000 cd/m2, 6500 K (...), curve option 0,
//  knees 100/50/45/40/35 %" for HDR.
std::string describeTarget(const lab::RunTarget& target);

}  // namespace driver
