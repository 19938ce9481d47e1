#pragma once

#include <array>
#include <functional>
#include <optional>

namespace lab {
class LabApplication;
}

namespace screen_test {

// One reading of the instrument: XYZ with Y in cd/m^2.
struct Reading {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    double x() const { return X / (X + Y + Z); }
    double y() const { return Y / (X + Y + Z); }
};

inline constexpr int kGreySteps = 21;

// What the monitor shows after a run, read through the instrument: white, the
// three primaries and a grey ramp of 21 steps from code 0 to 255 (code
// round(255 i / 20) at step i). Nothing when a reading fails.
struct AfterRunMeasurements {
    Reading white;
    Reading red;
    Reading green;
    Reading blue;
    std::array<Reading, kGreySteps> greys;
};

// How a patch is shown (8-bit codes) and how it is read.
struct MeasuringPorts {
    std::function<void(int red, int green, int blue)> showPatch;
    std::function<std::optional<Reading>()> measure;
};
std::optional<AfterRunMeasurements> measureAfterRun(const MeasuringPorts& ports);

// The ports of a virtual lab: its host patch (with the monitor's own pattern
// generator switched off first) and its instrument.
MeasuringPorts labMeasuringPorts(lab::LabApplication& lab);

}  // namespace screen_test
