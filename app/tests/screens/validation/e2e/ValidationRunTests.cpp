#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "LabMeasurements.h"
#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "ValidationChecks.h"
#include "facade/OrbelEngine.h"
#include "platform/Clock.h"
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
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    ProgramHarness::setTarget(screen_test::labWhiteTarget());
    ASSERT_TRUE(ProgramHarness::calibrateThenValidate(3min, &why)) << why;
    EXPECT_FALSE(app::facade::OrbelEngine::sharedManager()->isCalibrationInProgress());

    const std::shared_ptr<ValidationResultInfo> result = UIManager::sharedManager().m_ptrObjValidationResult();
    ASSERT_NE(result, nullptr) << "the screen decoded the validation's result";
    const std::optional<screen_test::AfterRunMeasurements> measured =
        screen_test::measureAfterRun(screen_test::labMeasuringPorts(*harness->lab()));
    ASSERT_TRUE(measured.has_value());

    EXPECT_EQ(result->fTargetBrightness, 120);
    validation_e2e::expectResultAgreesWithTheMonitor(*result, *measured);
}

}  // namespace
