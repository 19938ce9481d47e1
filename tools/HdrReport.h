#pragma once

#include <optional>
#include <string>

#include "lab/description/RunTarget.h"
#include "tintor/ResultRecords.h"

namespace lab {
class LabApplication;
}

// What the driver prints of an HDR run: its own reading of the HDR white and
// black through the virtual instrument, and the HDR figures of the engine's
// calibration and validation results.
namespace driver {

// The light of the monitor's HDR pattern of the target's curve (PQ: the
// HDR-signal curve for MaxCLL 10000; HLG) at full signal and at 0, 10-bit codes.
struct HdrReading {
    std::optional<double> white;  // cd/m^2
    std::optional<double> black;
};

HdrReading measureHdrDisplay(lab::LabApplication& application, lab::HdrTarget target);

// "HDR measured: white 998.2 cd/m2, black 0.052 cd/m2 (PQ signal, MaxCLL 10000)"
std::string formatHdrReading(const HdrReading& reading, lab::HdrTarget target);

// "peak 998.2 cd/m2, black 0.052 cd/m2, mean dE ITP 1.23, curve checks passed" for a calibration;
// "mean dE ITP 1.23, curve checks failed" for a validation.
std::string formatHdrResult(const CalibrationResultInfo& result);
std::string formatHdrResult(const ValidationResultInfo& result);

}  // namespace driver
