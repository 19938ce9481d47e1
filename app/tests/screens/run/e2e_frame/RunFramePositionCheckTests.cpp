#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPalette>

#include <gtest/gtest.h>

#include "ProgramHarness.h"
#include "ProgramOnItsOwnDisplay.h"
#include "RunFrameLabKit.h"
#include "facade/OrbelEngine.h"
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "lab/instruments/VirtualInstrument.h"
#include "platform/Clock.h"
#include "screens/run/CalibrationProcessViewController.h"
#include "screens/run/RunStepTable.h"
#include "screens/run/RunWizardView.h"
#include "screens/validation/ValidationProcessViewController.h"
#include "shell/window/MainWindowController.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/Localiser.h"

namespace {

using namespace std::chrono_literals;
using run_frame_e2e::PatchViewRecorder;
using run_frame_e2e::pressable;
using run_frame_e2e::pressNextUntil;
using screen_test::ProgramHarness;

// What the instrument looked at for each reading from `from` on.
std::vector<lab::MeasuredScreen> readingsFrom(lab::LabApplication& lab, std::size_t from) {
    std::vector<lab::MeasuredScreen> log = lab.instrument().measurementLog();
    if (from >= log.size()) return {};
    return {log.begin() + static_cast<long>(from), log.end()};
}

// One of the two run screens, as the test looks at it.
struct RunScreenProbe {
    std::string name;  // its object name, as the patch recorder reports it
    std::function<QWidget*()> view;
    std::function<app::run::RunWizardView*()> frame;
    std::function<std::optional<std::int32_t>()> subState;

    bool isIn(std::int32_t state) const { return subState() == std::optional<std::int32_t>(state); }
};

RunScreenProbe calibrationScreen() {
    return {"CalibrationProcessViewController", run_frame_e2e::calibrationRunView,
            []() -> app::run::RunWizardView* {
                auto* screen = ProgramHarness::calibrationRunScreen();
                return screen != nullptr ? &screen->frame() : nullptr;
            },
            []() -> std::optional<std::int32_t> {
                auto* screen = ProgramHarness::calibrationRunScreen();
                return screen != nullptr ? std::optional<std::int32_t>(screen->subState()) : std::nullopt;
            }};
}

app::validation::ValidationProcessViewController* validationRunScreen() {
    app::window::MainWindowController* window = ProgramHarness::mainWindow();
    return window != nullptr ? dynamic_cast<app::validation::ValidationProcessViewController*>(window->validationProcess())
                             : nullptr;
}

RunScreenProbe validationScreen() {
    return {"ValidationProcessViewController",
            []() -> QWidget* {
                auto* screen = validationRunScreen();
                return screen != nullptr ? screen->view() : nullptr;
            },
            []() -> app::run::RunWizardView* {
                auto* screen = validationRunScreen();
                return screen != nullptr ? &screen->frame() : nullptr;
            },
            []() -> std::optional<std::int32_t> {
                auto* screen = validationRunScreen();
                return screen != nullptr ? std::optional<std::int32_t>(screen->subState()) : std::nullopt;
            }};
}

// The default lab, its instrument seeing the room's light when it is off the
// screen (enough for a reading), on an X server of the test's own when there is one.
class PositionCheckE2E : public screen_test::ProgramWithASessionProfile {
protected:
    void beforeStart() override {
        ProgramWithASessionProfile::beforeStart();
        QFile shipped(QString::fromStdString((lab::labDataFolder() / "default.json").string()));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        QJsonObject description = QJsonDocument::fromJson(shipped.readAll()).object();
        QJsonObject instrument = description.value(QStringLiteral("instrument")).toObject();
        instrument.insert(QStringLiteral("ambientLuminance"), 5.0);
        description.insert(QStringLiteral("instrument"), instrument);
        const std::filesystem::path lit = home() / "lit-room.json";
        writeText(lit, QJsonDocument(description).toJson().toStdString());
        setVariable("LUMIVANE_LAB", lit.string());
    }

    void startOnTheLab() {
        ASSERT_NE(harness->lab(), nullptr);
        std::string why;
        ASSERT_TRUE(run_frame_e2e::readyForARun(&why)) << why;
    }

    // The first two readings from `from` are the check's white and black
    // placement patches, each held by the screen's patch view when it painted.
    void expectThePlacementPatchesRead(std::size_t from, bool offScreen, const PatchViewRecorder& recorder,
                                       const RunScreenProbe& screen) {
        const std::vector<lab::MeasuredScreen> read = readingsFrom(*harness->lab(), from);
        ASSERT_GE(read.size(), 2U) << "the check read a white and a black patch";
        const std::vector<run_frame_e2e::Patch> placement = {{read[0].red, read[0].green, read[0].blue},
                                                             {read[1].red, read[1].green, read[1].blue}};
        EXPECT_TRUE(run_frame_e2e::samePatch(placement[0], {255, 255, 255})) << run_frame_e2e::describe(placement[0]);
        EXPECT_TRUE(run_frame_e2e::samePatch(placement[1], {0, 0, 0})) << run_frame_e2e::describe(placement[1]);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_FALSE(read[i].internalPattern) << "the run screen draws the placement patch";
            EXPECT_EQ(read[i].offScreen, offScreen);
        }
        EXPECT_EQ(run_frame_e2e::firstUnpaintedMeasurement(placement, recorder.painted()), std::string())
            << "a placement patch read but never painted";
        EXPECT_GE(recorder.paintedBy(screen.name), 2U) << "painted by " << screen.name;
    }

    // Next at the sensor placement with the sensor off the screen: the engine's
    // run checks the position on the screen's white and black placement patches,
    // rejects it and ends there; the screen says so in red and lets the user
    // place the sensor again. Next then starts a new run, whose check on the
    // painted patches accepts the position and takes the screen to its
    // measuring; the rejected run's thread was reaped by then.
    void rejectThenRetry(const RunScreenProbe& screen, const std::function<void()>& open) {
        lab::LabApplication& lab = *harness->lab();
        auto* engine = app::facade::OrbelEngine::sharedManager();
        PatchViewRecorder recorder([&lab] { return lab.instrument().measurementLog().size(); });
        lab.instrument().setOffScreen(true);
        const std::size_t before = lab.instrument().measurementLog().size();
        open();
        ASSERT_TRUE(pressNextUntil([&screen] { return screen.isIn(app::run::kSubStateCalibratorError); }, 1min,
                                   screen.view))
            << "no rejected position";

        app::run::RunWizardView& frame = *screen.frame();
        EXPECT_EQ(frame.info->text(), app::widgets::localizedString(QStringLiteral("T_DEVICE_NOT_ATTACHED_TO_SCREEN")));
        EXPECT_EQ(frame.info->palette().color(QPalette::WindowText), QColor(Qt::red)) << "in red";
        EXPECT_TRUE(frame.button(app::run::RunWizardView::kNextRow)->mbIsEnabled());
        EXPECT_TRUE(frame.button(app::run::RunWizardView::kBackRow)->mbIsEnabled());
        expectThePlacementPatchesRead(before, true, recorder, screen);
        EXPECT_EQ(readingsFrom(lab, before).size(), 2U) << "the run ended at its check";
        const EngineThreadHandle rejected = engine->readAlgorithmThread();

        lab.instrument().setOffScreen(false);
        const std::size_t retried = lab.instrument().measurementLog().size();
        ASSERT_TRUE(pressNextUntil([&screen] { return screen.isIn(app::run::kSubStateMeasuring); }, 1min, screen.view))
            << "the second try did not reach the measuring";
        expectThePlacementPatchesRead(retried, false, recorder, screen);
        EXPECT_NE(engine->readAlgorithmThread(), rejected) << "a new run";
        EXPECT_EQ(run_frame_e2e::joinRunThreadWithin(rejected, 20s), std::optional<int>(ESRCH))
            << "the rejected run's thread had ended and was joined";
        ASSERT_NO_FATAL_FAILURE(cancelAndExpectTheRunGone(screen));
    }

    // The user's Cancel in the measuring phase closes the screen; the engine's
    // run was stopped and joined by the program, and the instrument reads no more.
    void cancelAndExpectTheRunGone(const RunScreenProbe& screen) {
        auto* engine = app::facade::OrbelEngine::sharedManager();
        const EngineThreadHandle run = engine->readAlgorithmThread();
        ASSERT_NE(run, 0U);
        app::widgets::PaintedButton* cancel = nullptr;
        ASSERT_TRUE(ProgramHarness::waitFor(
            [&cancel, &screen] { return (cancel = pressable("m_objBtnCancel", screen.view)) != nullptr; }, 10s));
        ASSERT_TRUE(ProgramHarness::press(
            *cancel, [engine, &screen] { return screen.view() == nullptr && !engine->isCalibrationInProgress(); }, 1min))
            << "the cancelled run screen stayed";
        EXPECT_EQ(run_frame_e2e::joinRunThreadWithin(run, 20s), std::optional<int>(ESRCH))
            << "the program has joined the run's thread (none running, none left to join)";
        const int readings = harness->lab()->instrument().measurementCount();
        ProgramHarness::waitFor([] { return false; }, 500ms);
        EXPECT_EQ(harness->lab()->instrument().measurementCount(), readings) << "the engine's run still measures";
    }
};

TEST_F(PositionCheckE2E, RunFrameCalibrationChecksTheSensorOnItsPaintedPatchesAndRetries) {
    ASSERT_NO_FATAL_FAILURE(startOnTheLab());
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    rejectThenRetry(calibrationScreen(), [] { ProgramHarness::mainWindow()->launchCalibrationProcessViewController(); });
}

// The validation of a calibration, opened from its result screen, takes the same road.
TEST_F(PositionCheckE2E, RunFrameValidationChecksTheSensorOnItsPaintedPatchesAndRetries) {
    ASSERT_NO_FATAL_FAILURE(startOnTheLab());
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    std::string why;
    ASSERT_TRUE(ProgramHarness::calibrateToResult(3min, &why)) << why;
    rejectThenRetry(validationScreen(), [] { ProgramHarness::mainWindow()->launchValidationProcessViewController(2); });
}

}  // namespace
