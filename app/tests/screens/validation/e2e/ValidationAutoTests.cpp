// The lab's headers first: its panel model has a member named like a Qt keyword.
#include "lab/harness/LabApplication.h"
#include "lab/instruments/VirtualInstrument.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <QJsonDocument>
#include <QStringList>

#include <gtest/gtest.h>

#include "AutoTestDriver.h"
#include "LabMeasurements.h"
#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "ValidationChecks.h"
#include "facade/OrbelEngine.h"
#include "platform/Clock.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "tintor/ResultRecords.h"

namespace {

using namespace std::chrono_literals;
using screen_test::AutoTestDriver;
using screen_test::DriverRun;
using screen_test::ProgramHarness;

constexpr int kRequestBoundSeconds = 120;
const QString kDriver = QStringLiteral(LUMIVANE_AUTOTEST_DRIVER);

// No further reply arrives within a short listen.
bool noFurtherReply() {
    return AutoTestDriver::drive(kDriver, {QStringLiteral("--listen"), QStringLiteral("--expect-no-reply")}, 2).exitCode ==
           0;
}

// The program on the lab, its automated requests sent by the outside driver
// over the session bus; the run goes through the real run and result screens.
TEST_F(E2E, ValidationAutoRequestIsAnsweredOnceWithTheMonitorsFigures) {
    ASSERT_NE(harness->lab(), nullptr);
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    const DriverRun run = AutoTestDriver::drive(kDriver, screen_test::labLutRequest(7), kRequestBoundSeconds);
    ASSERT_EQ(run.exitCode, 0) << run.errors << run.errorText().toStdString();
    EXPECT_EQ(run.notification(), QStringLiteral("AUTO_RUN_COMPLETE_NOTIFICATION"));
    EXPECT_TRUE(noFurtherReply()) << "a second reply";
    EXPECT_TRUE(std::filesystem::exists((home() / "Documents") / "ValidationResult_7.png"));

    const std::shared_ptr<ValidationResultInfo> result = UIManager::sharedManager().m_ptrObjValidationResult();
    ASSERT_NE(result, nullptr) << "the validation run screen decoded the engine's result";
    const std::optional<screen_test::AfterRunMeasurements> measured =
        screen_test::measureAfterRun(screen_test::labMeasuringPorts(*harness->lab()));
    ASSERT_TRUE(measured.has_value());

    // The reply carries the figures the screen decoded; they are the monitor's.
    EXPECT_EQ(run.number("validationBrightness"), static_cast<double>(result->fResultBrightness));
    EXPECT_EQ(run.number("validationColorTemperature"), static_cast<double>(result->fResultColorTemp));
    validation_e2e::expectResultAgreesWithTheMonitor(*result, *measured);
}

TEST_F(E2E, ValidationAutoInstrumentFailureGivesOneErrorReplyAndTheNextRequestRuns) {
    lab::LabApplication* lab = harness->lab();
    ASSERT_NE(lab, nullptr);
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    const auto* engine = app::facade::OrbelEngine::sharedManager();
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    DriverRun failed;
    {
        AutoTestDriver driver(kDriver, screen_test::labLutRequest(3), kRequestBoundSeconds);
        // The calibration runs at the lab's pace; the validation's readings at real time,
        // so that its run is still measuring when the instrument stops answering.
        std::unique_ptr<platform::ScopedTimeScale> realTime;
        const bool validating = ProgramHarness::waitFor(
            [&] {
                if (!realTime && UIManager::sharedManager().getCurrentUIState() == eUIStateValidationRun) {
                    realTime = std::make_unique<platform::ScopedTimeScale>(1.0);
                }
                return realTime && engine->isCalibrationInProgress();
            },
            std::chrono::seconds(kRequestBoundSeconds));
        ASSERT_TRUE(validating) << "no automated validation started (UI state "
                                << UIManager::sharedManager().getCurrentUIState() << ")";
        lab->instrument().setFailing(true);
        failed = driver.finish();
        realTime.reset();
    }
    lab->instrument().setFailing(false);
    EXPECT_EQ(failed.exitCode, 1) << failed.errors;
    EXPECT_EQ(failed.notification(), QStringLiteral("AUTO_RUN_ERROR_NOTIFICATION"))
        << QJsonDocument(failed.reply).toJson().toStdString();
    EXPECT_FALSE(failed.errorText().isEmpty());
    EXPECT_TRUE(noFurtherReply()) << "one reply only";
    EXPECT_FALSE(std::filesystem::exists((home() / "Documents") / "ValidationResult_3.png"));
    ASSERT_TRUE(ProgramHarness::waitFor([engine] { return !engine->isCalibrationInProgress(); }, 30s))
        << "the failed run did not end";
    EXPECT_FALSE(UIManager::sharedManager().readIsAutoAppRequest());
    // The errored run's screen closes into the display-change handling: the engine restarts first.
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;

    const DriverRun next = AutoTestDriver::drive(kDriver, screen_test::labLutRequest(4), kRequestBoundSeconds);
    EXPECT_EQ(next.exitCode, 0) << next.errorText().toStdString() << next.errors;
    EXPECT_EQ(next.notification(), QStringLiteral("AUTO_RUN_COMPLETE_NOTIFICATION"));
    EXPECT_TRUE(std::filesystem::exists((home() / "Documents") / "ValidationResult_4.png"));
}

}  // namespace
