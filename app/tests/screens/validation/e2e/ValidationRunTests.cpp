#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

// The lab's headers first: its panel model has a member named like a Qt keyword.
#include "lab/harness/LabApplication.h"
#include "lab/instruments/VirtualInstrument.h"

#include "LabMeasurements.h"
#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "ValidationChecks.h"
#include "facade/OrbelEngine.h"
#include "platform/Clock.h"
#include "screens/run/RunStepTable.h"
#include "screens/validation/ValidationProcessViewController.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/window/MainWindowController.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestErrorPopUpViewController.h"
#include "widgets/Localiser.h"
#include "tintor/ResultRecords.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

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

// The validation run screen the main window holds; null when none is open.
app::validation::ValidationProcessViewController* validationScreen() {
    app::window::MainWindowController* window = ProgramHarness::mainWindow();
    return window != nullptr ? dynamic_cast<app::validation::ValidationProcessViewController*>(window->validationProcess())
                             : nullptr;
}

// The validation screen's button `name` when the pointer can press it now; null otherwise.
app::widgets::PaintedButton* pressable(const char* name) {
    app::validation::ValidationProcessViewController* screen = validationScreen();
    if (screen == nullptr) return nullptr;
    auto* button = screen->view()->findChild<app::widgets::PaintedButton*>(QLatin1String(name));
    if (button == nullptr || !button->isVisible() || !button->isEnabled() || !button->hoverTracking() ||
        button->height() <= 0) {
        return nullptr;
    }
    if (auto* custom = qobject_cast<app::widgets::KestCustomButton*>(button); custom != nullptr && !custom->mbIsEnabled()) {
        return nullptr;
    }
    return button;
}

// The user's Cancel while the validation measures: the program's cancel
// sequence stops the engine's run, whose readings then end, and closes the
// screen; the program is left ready, and the next validation runs to its result.
TEST_F(E2E, ValidationCancelEndsTheEnginesRunAndTheNextValidationRuns) {
    lab::LabApplication* lab = harness->lab();
    ASSERT_NE(lab, nullptr);
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    ProgramHarness::setTarget(screen_test::labWhiteTarget());
    ASSERT_TRUE(ProgramHarness::calibrateToResult(3min, &why)) << why;
    const auto* engine = app::facade::OrbelEngine::sharedManager();

    app::window::MainWindowController* window = ProgramHarness::mainWindow();
    window->launchValidationProcessViewController(2);
    ASSERT_NE(validationScreen(), nullptr);
    const int readingsBefore = lab->instrument().measurementCount();
    const bool measuring = ProgramHarness::waitFor(
        [&] {
            const auto* screen = validationScreen();
            if (screen == nullptr) return false;
            // Some patches in, so that the run is well inside its measuring.
            if (screen->subState() == app::run::kSubStateMeasuring && screen->patchNumber() >= 3) return true;
            if (app::widgets::PaintedButton* next = pressable("m_objBtnNext")) ProgramHarness::clickAsPointer(*next);
            ProgramHarness::waitFor([] { return false; }, 50ms);
            return false;
        },
        2min);
    ASSERT_TRUE(measuring) << "the validation did not reach its measuring";
    ASSERT_TRUE(engine->isCalibrationInProgress());
    ASSERT_GT(lab->instrument().measurementCount(), readingsBefore);

    app::widgets::PaintedButton* cancel = nullptr;
    ASSERT_TRUE(ProgramHarness::waitFor([&cancel] { return (cancel = pressable("m_objBtnCancel")) != nullptr; }, 10s));
    ASSERT_TRUE(ProgramHarness::press(
        *cancel, [engine] { return validationScreen() == nullptr && !engine->isCalibrationInProgress(); }, 1min))
        << "the cancelled validation screen stayed";
    EXPECT_NE(UIManager::sharedManager().getCurrentUIState(), eUIStateValidationRun);
    EXPECT_NE(UIManager::sharedManager().getCurrentUIState(), eUIStateValidationResult);

    // The engine's run has ended: the instrument takes no further reading.
    const int readingsAfterCancel = lab->instrument().measurementCount();
    ProgramHarness::waitFor([] { return false; }, 1s);
    EXPECT_EQ(lab->instrument().measurementCount(), readingsAfterCancel) << "the engine's run still measures";
    // (The main view may warn about the test display's small size.)
    for (const auto* message : window->window()->findChildren<app::widgets::KestErrorPopUpViewController*>()) {
        if (!message->isVisible()) continue;
        for (const char* key : {"T_VALIDATION_FAILED", "T_COMMUNICATION_ERROR_WITH_METER",
                                "T_COMMUNICATION_ERROR_WITH_MONITOR", "T_DEVICE_NOT_ATTACHED_TO_SCREEN"}) {
            EXPECT_NE(message->readCurrentMessage(), app::widgets::localizedString(QString::fromLatin1(key)))
                << "a cancel reports no run error";
        }
    }

    ASSERT_TRUE(ProgramHarness::validateToResult(3min, &why)) << why;
    EXPECT_EQ(UIManager::sharedManager().getCurrentUIState(), eUIStateValidationResult);
    EXPECT_FALSE(engine->isCalibrationInProgress());
}

}  // namespace
