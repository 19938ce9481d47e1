#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "LabMeasurements.h"
#include "LabTestSupport.h"
#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "facade/OrbelEngine.h"
#include "shell/hub/UIManager.h"
#include "tintor/ResultRecords.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;
using E2E = screen_test::ProgramE2ETest;

// The shared scenario through the real screens: a 1D LUT calibration, then
// its validation from the result screen's Validation button. The validation's
// figures are those of the monitor measured afterwards through the lab's instrument.
TEST_F(E2E, ValidationRunFiguresAgreeWithTheMonitorMeasuredAfterwards) {
    ASSERT_NE(harness->lab(), nullptr);
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    ProgramHarness::setTarget(screen_test::labWhiteTarget());
    ASSERT_TRUE(ProgramHarness::calibrateThenValidate(3min, &why)) << why;
    EXPECT_FALSE(app::facade::OrbelEngine::sharedManager()->isCalibrationInProgress());

    const std::shared_ptr<ValidationResultInfo> result = UIManager::sharedManager().m_ptrObjValidationResult();
    ASSERT_NE(result, nullptr) << "the screen decoded the validation's result";
    const std::optional<screen_test::AfterRunMeasurements> measured =
        screen_test::measureAfterRun(screen_test::labMeasuringPorts(*harness->lab()));
    ASSERT_TRUE(measured.has_value());

    // Brightness and colour temperature arrive truncated to whole numbers.
    const screen_test::Reading& white = measured->white;
    EXPECT_EQ(result->fTargetBrightness, 120);
    EXPECT_NEAR(result->fResultBrightness, white.Y, 0.01 * white.Y + 1.0);
    const double cct = lab::testing::mccamyCct({white.X, white.Y, white.Z});
    EXPECT_NEAR(result->fResultColorTemp, cct, 0.01 * cct + 1.0);
    EXPECT_NEAR(result->fWhitePointX, white.x(), 0.002);
    EXPECT_NEAR(result->fWhitePointY, white.y(), 0.002);

    const struct {
        const char* name;
        const screen_test::Reading& reading;
        double x;
        double y;
    } primaries[] = {
        {"red", measured->red, result->stPrimaries.RedX1, result->stPrimaries.RedY1},
        {"green", measured->green, result->stPrimaries.GreenX2, result->stPrimaries.GreenY2},
        {"blue", measured->blue, result->stPrimaries.BlueX3, result->stPrimaries.BlueY3},
    };
    for (const auto& primary : primaries) {
        EXPECT_NEAR(primary.x, primary.reading.x(), 0.003) << primary.name;
        EXPECT_NEAR(primary.y, primary.reading.y(), 0.003) << primary.name;
    }
}

}  // namespace
