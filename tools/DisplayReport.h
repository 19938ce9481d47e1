#pragma once

#include <optional>

#include "ReadingColorimetry.h"
#include "lab/description/RunTarget.h"

namespace lab {
class LabApplication;
}

// What the driver measures of the display itself, through the virtual
// instrument, and what it prints of it and of the engine's result record.
namespace driver {

// What the measured white is compared with: the runs' white, D65.
struct DisplayTarget {
    lab::Chromaticity white = lab::RunTarget::kWhite;
};

// Full white and a grey ramp as the instrument reads them.
struct DisplayReading {
    std::optional<lab::Xyz> white;
    std::optional<GreyRamp> ramp;
};

DisplayReading measureDisplay(lab::LabApplication& application);

// "<when>: white ... (to target: ...)" and the ramp's gamma.
void printDisplay(const char* when, const DisplayReading& reading, const DisplayTarget& target);

// The flags of the last calibration result record delivered.
void printResultFlags(const lab::LabApplication& application);

}  // namespace driver
