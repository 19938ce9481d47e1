#pragma once

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "lab/description/LabDescription.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"

namespace metrova::testing {

// The default lab's virtual monitor with a virtual instrument on one of its
// spots: what a simulated instrument reads is what this instrument measures.
struct LabBench {
    explicit LabBench(int spot = 0) {
        const auto load = lab::loadLabDescription(lab::labDataFolder() / "default.json");
        if (!load) ADD_FAILURE() << load.error;
        description = load ? *load.description : lab::LabDescription{};
        if (spot != 0) description.instrument.position = spot;
        monitor = std::make_shared<lab::VirtualMonitor>(description);
        instrument = std::make_shared<lab::VirtualInstrument>(monitor, description.instrument);
    }

    // What the monitor emits on the instrument's spot, without noise.
    lab::Xyz truth() const { return monitor->emissionAt(description.instrument.position); }

    // Five standard deviations of the lab's noise, plus what the instrument's
    // reporting may round away.
    double tolerance(double value, double rounding) const {
        return 5.0 * (description.instrument.relativeNoise * std::abs(value) + description.instrument.absoluteNoise) +
               rounding;
    }

    void expectNear(const lab::Xyz& reading, double X, double Y, double Z, double rounding) const {
        EXPECT_NEAR(X, reading.X, tolerance(reading.X, rounding));
        EXPECT_NEAR(Y, reading.Y, tolerance(reading.Y, rounding));
        EXPECT_NEAR(Z, reading.Z, tolerance(reading.Z, rounding));
    }

    lab::LabDescription description;
    std::shared_ptr<lab::VirtualMonitor> monitor;
    std::shared_ptr<lab::VirtualInstrument> instrument;
};

}  // namespace metrova::testing
