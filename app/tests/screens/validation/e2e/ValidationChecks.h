#pragma once

#include <gtest/gtest.h>

#include "LabMeasurements.h"
#include "LabTestSupport.h"
#include "PrimaryChecks.h"
#include "ProgramE2ETest.h"
#include "tintor/ResultRecords.h"

namespace validation_e2e {

// Expects a validation's decoded figures to be those of the monitor measured
// afterwards: white (brightness and colour temperature arrive as whole
// numbers) and the primaries.
inline void expectResultAgreesWithTheMonitor(const ValidationResultInfo& result,
                                             const screen_test::AfterRunMeasurements& measured) {
    const screen_test::Reading& white = measured.white;
    EXPECT_NEAR(result.fResultBrightness, white.Y, 0.01 * white.Y + 1.0);
    const double cct = lab::testing::mccamyCct({white.X, white.Y, white.Z});
    EXPECT_NEAR(result.fResultColorTemp, cct, 0.01 * cct + 1.0);
    EXPECT_NEAR(result.fWhitePointX, white.x(), 0.002);
    EXPECT_NEAR(result.fWhitePointY, white.y(), 0.002);
    screen_test::expectPrimariesNear(measured, result.stPrimaries, 0.003);
}

}  // namespace validation_e2e

// One fixture for the whole test program.
using E2E = screen_test::ProgramE2ETest;
