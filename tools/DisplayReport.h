#pragma once

#include <optional>

#include "ReadingColorimetry.h"

namespace lab {
class LabApplication;
}

// What the driver measures of the display itself, through the virtual
// instrument, and what it prints of it and of the engine's result record.
namespace driver {

struct DisplayTarget {
    int colourTemperature = 6500;
    lab::Chromaticity white{0.3127, 0.3290};
    float gamma = 2.2F;
    int luminance = 120;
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
