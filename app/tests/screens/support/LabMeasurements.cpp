/*
 * Measures what a monitor shows after a calibration: the white and primary patches first, then the
 * grey ramp from black upwards, each shown and read through a pair of ports. The virtual lab
 * supplies one such pair. A single failed reading drops the whole result.
 */
#include "LabMeasurements.h"

#include <cmath>

#include "lab/harness/LabApplication.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"

namespace screen_test {

namespace {

std::optional<Reading> readPatch(const MeasuringPorts& ports, int red, int green, int blue) {
    ports.showPatch(red, green, blue);
    return ports.measure();
}

}  // namespace

std::optional<AfterRunMeasurements> measureAfterRun(const MeasuringPorts& ports) {
    // Calling an empty std::function would throw, so a missing port counts as a failed
    // measurement.
    if (!ports.showPatch || !ports.measure) return std::nullopt;
    AfterRunMeasurements result;
    struct Patch {
        Reading* into;
        int red, green, blue;
    };
    const Patch patches[] = {{&result.white, 255, 255, 255},
                             {&result.red, 255, 0, 0},
                             {&result.green, 0, 255, 0},
                             {&result.blue, 0, 0, 255}};
    for (const Patch& patch : patches) {
        const auto reading = readPatch(ports, patch.red, patch.green, patch.blue);
        if (!reading) return std::nullopt;
        *patch.into = *reading;
    }
    for (int step = 0; step < kGreySteps; ++step) {
        // Dividing by one less than the step count puts the last step on 255; step 10 gives 127.5,
        // which lround takes to 128.
        const int code = static_cast<int>(std::lround(255.0 * step / (kGreySteps - 1)));
        const auto reading = readPatch(ports, code, code, code);
        if (!reading) return std::nullopt;
        result.greys[static_cast<std::size_t>(step)] = *reading;
    }
    return result;
}

MeasuringPorts labMeasuringPorts(lab::LabApplication& lab) {
    // Both functions hold the lab by reference, so it has to outlive the ports.
    return {[&lab](int red, int green, int blue) {
                // A pattern the monitor's own generator still shows would hide the patch.
                lab.monitor().clearInternalPattern();
                lab.showHostPatch(red, green, blue);
            },
            [&lab]() -> std::optional<Reading> {
                const auto xyz = lab.instrument().measure();
                if (!xyz) return std::nullopt;
                return Reading{xyz->X, xyz->Y, xyz->Z};
            }};
}

}  // namespace screen_test
