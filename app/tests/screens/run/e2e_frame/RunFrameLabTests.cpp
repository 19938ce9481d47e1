#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QJsonDocument>

#include <gtest/gtest.h>

#include "AutoTestDriver.h"
#include "LabMeasurements.h"
#include "ProgramHarness.h"
#include "ProgramOnItsOwnDisplay.h"
#include "RunFrameLabKit.h"
#include "facade/OrbelEngine.h"
#include "lab/harness/LabApplication.h"
#include "lab/instruments/VirtualInstrument.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "profiles/DefaultProfileFolders.h"
#include "screens/run/CalibrationProcessViewController.h"
#include "screens/run/RunStepTable.h"
#include "screens/setup/CalibrationViewController.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/ScreenControllers.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestSlider.h"
#include "widgets/PaintedButton.h"

namespace {

using namespace std::chrono_literals;
using run_frame_e2e::PatchViewRecorder;
using run_frame_e2e::pressable;
using run_frame_e2e::pressNextUntil;
using screen_test::AutoTestDriver;
using screen_test::DriverRun;
using screen_test::fileBytes;
using screen_test::ProgramHarness;

constexpr int kRequestBoundSeconds = 120;
const QString kDriver = QStringLiteral(LUMIVANE_AUTOTEST_DRIVER);
const std::string kRunScreen = "CalibrationProcessViewController";

// The request's targets and the tolerances the run is held to.
constexpr double kTargetBrightness = 120.0;
constexpr double kBrightnessTolerance = 3.0;
constexpr double kTargetKelvin = 6500.0;
constexpr double kKelvinTolerance = 100.0;
constexpr double kTargetGamma = 2.2;
constexpr double kGammaTolerance = 0.05;

constexpr auto mainWindow = &ProgramHarness::mainWindow;
constexpr auto runScreen = &ProgramHarness::calibrationRunScreen;

// What the monitor shows after the run meets the targets within the request's tolerances.
void expectTheTargetsMet(lab::LabApplication& lab, double brightness = kTargetBrightness,
                         double kelvin = kTargetKelvin, double gamma = kTargetGamma) {
    const std::optional<screen_test::AfterRunMeasurements> measured =
        screen_test::measureAfterRun(screen_test::labMeasuringPorts(lab));
    ASSERT_TRUE(measured.has_value());
    EXPECT_NEAR(measured->white.Y, brightness, kBrightnessTolerance);
    EXPECT_NEAR(run_frame_e2e::correlatedColourTemperature(measured->white), kelvin, kKelvinTolerance);
    EXPECT_NEAR(run_frame_e2e::fittedGamma(*measured), gamma, kGammaTolerance);
}

// Every patch the lab's instrument measured from `from` until a validation
// began was a colour the patch view held when it painted, in the order
// measured; the calibration run screen painted the run's patches.
void expectMeasuredPatchesWerePainted(lab::LabApplication& lab, std::size_t from, const PatchViewRecorder& recorder) {
    const std::vector<lab::MeasuredScreen> log = lab.instrument().measurementLog();
    const std::vector<run_frame_e2e::Patch> measured =
        run_frame_e2e::measuredHostPatches(log, from, recorder.readingsBeforeValidation().value_or(log.size()));
    EXPECT_GE(measured.size(), 20U) << "the run measured host-drawn patches";
    EXPECT_GE(recorder.paintedBy(kRunScreen), 20U) << "the calibration run screen painted the patches";
    EXPECT_EQ(run_frame_e2e::firstUnpaintedMeasurement(measured, recorder.painted()), std::string())
        << "measured but never held by a patch view (" << measured.size() << " measured, "
        << recorder.painted().size() << " painted)";
}

// The program on an X server of the test's own (when Xvfb is installed),
// whose root window carries a profile of the session's before the program
// starts: the display profile the program sets is read back from it.
using E2E = screen_test::ProgramWithASessionProfile;

// The automated test's 1D LUT request runs through the calibration run screen:
// one complete reply, every patch measured was painted by the screen, and the
// monitor afterwards meets the request's targets.
TEST_F(E2E, RunFrameAutomated1DLutRequestMeasuresWhatTheScreenPaints) {
    lab::LabApplication* lab = harness->lab();
    ASSERT_NE(lab, nullptr);
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    const std::size_t before = lab->instrument().measurementLog().size();
    PatchViewRecorder recorder([lab] { return lab->instrument().measurementLog().size(); });
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    const DriverRun run = AutoTestDriver::drive(kDriver, screen_test::labLutRequest(5), kRequestBoundSeconds);
    ASSERT_EQ(run.exitCode, 0) << run.errors << run.errorText().toStdString();
    EXPECT_EQ(run.notification(), QStringLiteral("AUTO_RUN_COMPLETE_NOTIFICATION"))
        << QJsonDocument(run.reply).toJson().toStdString();
    EXPECT_FALSE(app::facade::OrbelEngine::sharedManager()->isCalibrationInProgress());

    expectMeasuredPatchesWerePainted(*lab, before, recorder);
    expectTheTargetsMet(*lab);
}

// The user's way: the 1D LUT tab's Start, then Next on the run screen as the
// pointer presses it, to the result screen.
TEST_F(E2E, RunFrameStartAndNextMeasureWhatTheScreenPaints) {
    lab::LabApplication* lab = harness->lab();
    ASSERT_NE(lab, nullptr);
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    ASSERT_TRUE(ProgramHarness::prepareWindowAndInstrument(&why)) << why;
    platform::NotificationCenter::defaultCenter().post("CalibratorListUpdated");
    // A message the start-up left open is closed as the user would.
    ASSERT_TRUE(ProgramHarness::closeShownMessages(*mainWindow()->window(), &why)) << why;
    app::window::ISetupScreenController* tab =
        ProgramHarness::openSetupTab(QStringLiteral("1DLUT"), eUIState1DLUTTab, &why);
    ASSERT_NE(tab, nullptr) << why;
    // The lab's usual target, chosen on the tab's sliders.
    auto* standard = dynamic_cast<app::setup::CalibrationViewController*>(tab);
    ASSERT_NE(standard, nullptr);
    standard->updateBrigntessSliderWithVal(static_cast<std::int32_t>(kTargetBrightness), false);
    const std::pair<const char*, int> sliders[] = {{"m_colorTempSlider", static_cast<int>(kTargetKelvin)},
                                                   {"m_gammaSlider", static_cast<int>(kTargetGamma * 100.0)}};
    for (const auto& [name, value] : sliders) {
        auto* slider = tab->view()->findChild<app::widgets::KestSlider*>(QLatin1String(name));
        ASSERT_NE(slider, nullptr) << name;
        slider->setValue(value);
    }
    auto* start = tab->view()->findChild<app::widgets::KestCustomButton*>(QStringLiteral("m_ObjCalibrationButton"));
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(ProgramHarness::waitFor([start] { return start->isVisible() && start->mbIsEnabled(); }, 20s));

    const std::size_t before = lab->instrument().measurementLog().size();
    PatchViewRecorder recorder([lab] { return lab->instrument().measurementLog().size(); });
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    UIManager& hub = UIManager::sharedManager();
    ASSERT_TRUE(ProgramHarness::press(*start, [&hub] { return hub.getCurrentUIState() == eUIStateCalibrationRun; }, 10s))
        << "Start opened no run screen";
    // The target the run takes, as the tab handed it over.
    const std::shared_ptr<MainViewData> target = hub.readCurrentCalibrationData();
    ASSERT_NE(target, nullptr);
    ASSERT_GT(target->brightness, 0);
    ASSERT_GT(target->colorTemp, 0);
    ASSERT_GT(target->gamma, 1.0F);
    ASSERT_LT(target->gamma, 3.0F) << "an exponent, not a curve code";
    ASSERT_TRUE(pressNextUntil([&hub] { return hub.getCurrentUIState() == eUIStateCalibrationResult; }, 3min))
        << "no result (UI state " << hub.getCurrentUIState() << ")";
    EXPECT_FALSE(app::facade::OrbelEngine::sharedManager()->isCalibrationInProgress());

    expectMeasuredPatchesWerePainted(*lab, before, recorder);
    expectTheTargetsMet(*lab, target->brightness, target->colorTemp, target->gamma);
}

// While the run measures, the display shows the model's reference profile; the
// user's Cancel ends the run and the display has its own profile again.
TEST_F(E2E, RunFrameCancelPutsTheOriginalProfileBack) {
    if (server == nullptr) GTEST_SKIP() << "Xvfb is not installed";
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    ASSERT_TRUE(ProgramHarness::prepareWindowAndInstrument(&why)) << why;
    ASSERT_EQ(rootProfile(), original);
    auto* engine = app::facade::OrbelEngine::sharedManager();
    const std::optional<std::filesystem::path> reference = app::profiles::findDefaultProfile(engine->getDefaultProfileName());
    ASSERT_TRUE(reference.has_value()) << engine->getDefaultProfileName();
    EXPECT_EQ(engine->getDefaultProfileName(), "QEM_27LVM10_LinearGamut_AdobeRGB.icc")
        << "the lab's model has a row of its own";

    ProgramHarness::setTarget(screen_test::labWhiteTarget());
    // Slow enough that the run is still measuring when Cancel is pressed.
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    mainWindow()->launchCalibrationProcessViewController();
    ASSERT_TRUE(pressNextUntil(
        [] {
            const auto* screen = runScreen();
            return screen != nullptr && screen->subState() == app::run::kSubStateMeasuring;
        },
        1min))
        << "the run did not reach its measuring phase";
    EXPECT_EQ(rootProfile(), fileBytes(*reference)) << "the reference profile while the run measures";

    app::widgets::PaintedButton* cancel = nullptr;
    ASSERT_TRUE(ProgramHarness::waitFor([&cancel] { return (cancel = pressable("m_objBtnCancel")) != nullptr; }, 10s));
    ASSERT_TRUE(ProgramHarness::press(
        *cancel, [engine] { return runScreen() == nullptr && !engine->isCalibrationInProgress(); }, 1min))
        << "the cancelled run screen stayed";
    EXPECT_EQ(rootProfile(), original) << "the display's own profile is back";
}

}  // namespace
