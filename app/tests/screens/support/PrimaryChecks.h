#pragma once

#include <gtest/gtest.h>

#include "LabMeasurements.h"
#include "tintor/RunRecords.h"

namespace screen_test {

// Expects red, green and blue measured after a run at the chromaticities
// `expected` (a run's reported primaries or a target's), each x and y within `tolerance`.
inline void expectPrimariesNear(const AfterRunMeasurements& measured, const ClrSpaceTraiangleCoords& expected,
                                double tolerance) {
    const struct {
        const char* name;
        const Reading& reading;
        double x;
        double y;
    } primaries[] = {
        {"red", measured.red, expected.RedX1, expected.RedY1},
        {"green", measured.green, expected.GreenX2, expected.GreenY2},
        {"blue", measured.blue, expected.BlueX3, expected.BlueY3},
    };
    for (const auto& primary : primaries) {
        EXPECT_NEAR(primary.reading.x(), primary.x, tolerance) << primary.name;
        EXPECT_NEAR(primary.reading.y(), primary.y, tolerance) << primary.name;
    }
}

}  // namespace screen_test
