#include <gtest/gtest.h>

#include "RunFrameTestKit.h"
#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "screens/run/RunStepTable.h"
#include "shell/PreferenceManager.h"
#include "tintor/StatusCodes.h"
#include "widgets/CalibrationProcessView.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestErrorPopUpViewController.h"
#include "widgets/Theme.h"

namespace {

using app::run::RunWizardView;
using namespace app::run;
using screen_test::colourAt;
using screen_test::renderScreen;

const QSize kScreenSize(1024, 768);

// Starts a run from the placement step; the engine then confirms the sensor position.
app::run::CalibrationProcessViewController& measuring(Screens& test) {
    auto& screen = test.openRun();
    test.pressNext();
    test.report(Screens::status(MCC_SENSOR_POSITION_CONFIRMED));
    test.settle();
    return screen;
}

TEST_F(Screens, RunFramePatchIsPaintedAsDeviceRGBAtTheCentre) {
    auto& screen = measuring(*this);
    report(patch("AlgoCalibrationPatch", {1.0, 128.0 / 255.0, 0.0, 1.0}));
    QWidget& view = *screen.view();
    const QImage render = renderAt(kScreenSize);
    EXPECT_STREQ(screen.frame().appliedLayout().name, "1024_768");
    EXPECT_EQ(colourAt(render, view, "m_ptrCalibrationPatchView"), QColor(255, 128, 0));
    EXPECT_EQ(screen.frame().patchView->m_eCalibrationState(), kSubStateMeasuring);
    EXPECT_TRUE(screen_test::saveScreenshot(render, "run-frame", "measuring"));

    // Fewer than four numbers, or more, leave the patch as it was.
    report(patch("AlgoCalibrationPatch", {0.0, 0.0}));
    report(patch("AlgoCalibrationPatch", {0.0, 0.0, 1.0, 1.0, 1.0}));
    report(patch("AlgoCalibrationPatch", {std::nan(""), 0.0, 1.0, 1.0}));
    EXPECT_EQ(colourAt(renderScreen(view, kScreenSize), view, "m_ptrCalibrationPatchView"), QColor(255, 128, 0));
}

TEST_F(Screens, RunFramePanelFrequencyBlacksOutAndSensorPositionRestores) {
    auto& screen = openRun();
    QWidget& view = *screen.view();
    report(patch("AlgoCalibrationPatchForPanelFreq", {1.0, 1.0, 1.0, 1.0}));
    QImage render = renderScreen(view, kScreenSize);
    EXPECT_EQ(colourAt(render, view, "m_ptrCalibrationPatchView"), QColor(255, 255, 255));
    EXPECT_EQ(colourAt(render, view, "leftKestView", QPoint(0, 250)), QColor(0, 0, 0));
    EXPECT_TRUE(screen.frame().button(RunWizardView::kNextRow)->isHidden());
    EXPECT_TRUE(screen.frame().button(RunWizardView::kBackRow)->isHidden());
    EXPECT_TRUE(screen.frame().info->isHidden());
    EXPECT_TRUE(screen.frame().tabView->isHidden());

    // A request without a colour still blacks out and keeps the patch.
    report({"AlgoCalibrationPatchForPanelFreq", {}, {}});
    EXPECT_EQ(colourAt(renderScreen(view, kScreenSize), view, "m_ptrCalibrationPatchView"), QColor(255, 255, 255));

    report(patch("AlgoCalibratorPosition", {0.0, 0.0, 1.0, 1.0, 0.5}));  // five numbers: the first four
    render = renderScreen(view, kScreenSize);
    EXPECT_EQ(colourAt(render, view, "m_ptrCalibrationPatchView"), QColor(0, 0, 255));
    EXPECT_NE(colourAt(render, view, "leftKestView", QPoint(0, 250)), QColor(0, 0, 0));
    EXPECT_FALSE(screen.frame().button(RunWizardView::kNextRow)->isHidden());
    EXPECT_FALSE(screen.frame().info->isHidden());
}

TEST_F(Screens, RunFrameHotKeyCancelsOncePerRun) {
    auto& screen = openRun();
    m_center.post("CANCEL_CALIBRATION_HOT_KEY_PRESSED");
    settle();
    EXPECT_FALSE(screen.isHotKeyRequested()) << "no hint shown before the run measures";

    pressNext();
    report(status(MCC_SENSOR_POSITION_CONFIRMED));
    settle();
    calls.clear();
    m_center.post("CANCEL_CALIBRATION_HOT_KEY_PRESSED");
    settle();
    m_distributed.post("AUTO_RUN_CANCEL_CALIBRATION_COMMAND_NOTIFICATION");
    settle();
    m_center.post("CANCEL_CALIBRATION_HOT_KEY_PRESSED");
    settle();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "cancel running"), 1);
    EXPECT_TRUE(screen.isHotKeyRequested());
}

// The automated test's cancel command, while its request is served: the
// request ends without a reply and the measuring run is cancelled once.
TEST_F(Screens, RunFrameAutomatedCancelCommandEndsTheRequestAndTheRun) {
    m_hub->updateIsAutoAppRequest(true);
    auto& screen = openRun();  // the automated start presses Next itself
    finishWaits();
    report(status(MCC_SENSOR_POSITION_CONFIRMED));
    ASSERT_TRUE(inProgress);
    calls.clear();
    m_distributed.post("AUTO_RUN_CANCEL_CALIBRATION_COMMAND_NOTIFICATION");
    wait(std::chrono::milliseconds(0));
    m_distributed.post("AUTO_RUN_CANCEL_CALIBRATION_COMMAND_NOTIFICATION");
    wait(std::chrono::milliseconds(0));
    EXPECT_EQ(calls, std::vector<std::string>{"cancel running"});
    EXPECT_TRUE(screen.isHotKeyRequested());
    EXPECT_FALSE(m_hub->readIsAutoAppRequest());
    EXPECT_TRUE(autoRunErrors.empty()) << "a cancelled request gets no reply";
}

// The command is the hot key's: before the run measures (no hint shown) it is
// ignored, and the request goes on being served.
TEST_F(Screens, RunFrameAutomatedCancelCommandBeforeTheRunMeasuresIsIgnored) {
    m_hub->updateIsAutoAppRequest(true);
    auto& screen = openRun();
    calls.clear();
    m_distributed.post("AUTO_RUN_CANCEL_CALIBRATION_COMMAND_NOTIFICATION");
    wait(std::chrono::milliseconds(0));
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(screen.isHotKeyRequested());
    EXPECT_TRUE(m_hub->readIsAutoAppRequest());
    EXPECT_TRUE(autoRunErrors.empty());
}

TEST_F(Screens, RunFrameTakesEngineReportsOnlyFromItsOwnProcess) {
    auto& screen = openRun();
    pressNext();
    ASSERT_EQ(screen.subState(), kSubStateStartRequested);
    // The same names on the bus (what another process could send) reach nothing.
    m_distributed.post("AlgoStatus", {{"Status", platform::Value(std::int64_t{MCC_SENSOR_POSITION_CONFIRMED})}});
    m_distributed.post("AlgoCalibrationPatch",
                       {{"Color", platform::Value(platform::Value::Array{platform::Value(1.0), platform::Value(0.0),
                                                                        platform::Value(0.0), platform::Value(1.0)})}});
    m_distributed.post("AlgoStatus", {{"Status", platform::Value(std::int64_t{MCC_CALIBRATION_SUCCEEDED})}});
    settle();
    EXPECT_EQ(screen.subState(), kSubStateStartRequested);
    EXPECT_NE(screen.frame().patchView->m_cViewFillColor(), QColor(255, 0, 0));
    EXPECT_TRUE(inProgress);
}

TEST_F(Screens, RunFrameNoSensorCheckTakesTheInstrumentErrorAndStopsTheRun) {
    auto& screen = openRun();
    pressNext();
    calls.clear();
    wait(std::chrono::seconds(CalibrationProcessViewController::kSensorCheckLimitSeconds - 1));
    EXPECT_TRUE(m_log.errors.empty());
    renderAt(kScreenSize);  // the pop-up is centred on the screen as it is then
    wait(std::chrono::seconds(1));
    ASSERT_EQ(m_log.errors.size(), 1U);
    EXPECT_EQ(QString::fromStdString(m_log.errors[0]), text("T_COMMUNICATION_ERROR_WITH_METER"));
    settle();
    // The program's pop-up over the run screen, in the render.
    QWidget& view = *screen.view();
    auto* popUp = view.findChild<app::widgets::KestErrorPopUpViewController*>();
    ASSERT_NE(popUp, nullptr) << "the pop-up lies over the run screen";
    EXPECT_TRUE(popUp->isVisibleTo(&view));
    EXPECT_EQ(popUp->readCurrentMessage(), text("T_COMMUNICATION_ERROR_WITH_METER"));
    const QImage render = renderAt(kScreenSize);
    EXPECT_STREQ(screen.frame().appliedLayout().name, "1024_768");
    EXPECT_TRUE(view.rect().contains(screen_test::rectOf(view, "errorPopUpOkButton")));
    EXPECT_TRUE(screen_test::isNearColour(colourAt(render, view, "errorPopUpOkButton", QPoint(-45, 0)),
                                          app::widgets::theme().accent, 8))
        << "the pop-up's OK button is drawn";
    EXPECT_TRUE(screen_test::saveScreenshot(render, "run-frame", "error-pop-up"));
    pressErrorOk();
    settle();
    EXPECT_EQ(calls, std::vector<std::string>{"cancel running"}) << "the engine still measured: its run is stopped";
}

// Each start has its own wait for the sensor check: a rejected position ends
// it, the start again after it waits its own 300 s, and a closed screen waits no more.
TEST_F(Screens, RunFrameSensorCheckLimitBelongsToItsStart) {
    using std::chrono::seconds;
    auto& screen = openRun();
    pressNext();  // the first start, within the first 2 s
    wait(seconds(100));
    report(status(MCC_SENSOR_NOT_ON_SCREEN));
    pressNext();  // the second start, at 100 s to 104 s
    ASSERT_EQ(screen.subState(), kSubStateStartRequested);
    ASSERT_EQ(inputs.size(), 2U);
    wait(seconds(205));  // past the first start's 300 s
    EXPECT_TRUE(m_log.errors.empty()) << "the first start's wait ended with its rejection";
    wait(seconds(100));  // past the second start's 300 s
    ASSERT_EQ(m_log.errors.size(), 1U);
    EXPECT_EQ(QString::fromStdString(m_log.errors[0]), text("T_COMMUNICATION_ERROR_WITH_METER"));
    pressErrorOk();
    settle();
    m_controller->closeCalibrationProcessViewController(false, false);
    settle();

    m_log.errors.clear();
    auto& closing = openRun();
    pressNext();
    closing.closeCalibrationView(false);
    settle();
    ASSERT_EQ(m_controller->calibrationProcess(), nullptr);
    wait(seconds(CalibrationProcessViewController::kSensorCheckLimitSeconds + 5));
    EXPECT_TRUE(m_log.errors.empty());
}

// The error pop-up's three paths while a run measures.
TEST_F(Screens, RunFrameErrorPopUpPaths) {
    // The user's run: the pop-up over the screen leaves the window's tray (and
    // with it the run-in-progress flag) alone; its close cancels the run, also
    // one whose flag another part of the program cleared while the pop-up was open.
    const struct {
        const char* name;
        std::int64_t code;
        const char* key;
        bool flagClearedMeanwhile;
    } userCases[] = {
        {"monitor error", MCC_CALIBRATION_FAILED, "T_COMMUNICATION_ERROR_WITH_MONITOR", false},
        {"instrument error", MCC_LUMINANCE_MEASUREMENT_FAILED, "T_COMMUNICATION_ERROR_WITH_METER", false},
        {"instrument error, flag cleared meanwhile", MCC_LUMINANCE_MEASUREMENT_FAILED, "T_COMMUNICATION_ERROR_WITH_METER", true},
    };
    for (const auto& c : userCases) {
        SCOPED_TRACE(c.name);
        m_log.errors.clear();
        measuring(*this);
        calls.clear();
        trays.clear();
        m_log.trayStates.clear();
        report(status(c.code));
        ASSERT_EQ(m_log.errors.size(), 1U);
        EXPECT_EQ(QString::fromStdString(m_log.errors[0]), text(c.key));
        EXPECT_TRUE(calls.empty()) << "the status alone stops nothing";
        EXPECT_EQ(trays, std::vector<std::int32_t>{4});
        EXPECT_TRUE(m_log.trayStates.empty()) << "the pop-up over the run screen leaves the tray as the screen set it";
        EXPECT_TRUE(inProgress);
        if (c.flagClearedMeanwhile) inProgress = false;
        pressErrorOk();
        settle();
        EXPECT_EQ(calls, std::vector<std::string>{"cancel running"});
        m_controller->closeCalibrationProcessViewController(false, false);
        settle();
    }
    {
        SCOPED_TRACE("the automated-test program's run: its error goes to the program, the run is cancelled");
        m_log.errors.clear();
        calls.clear();
        m_hub->updateIsAutoAppRequest(true);
        openRun();  // the automated start presses Next itself
        finishWaits();
        ASSERT_TRUE(inProgress);
        m_center.post("CalibratorListUpdated");
        connected = false;
        m_center.post("CalibratorListUpdated");
        settle();
        EXPECT_TRUE(m_log.errors.empty());
        EXPECT_EQ(autoRunErrors, std::vector<std::string>{text("T_COMMUNICATION_ERROR_WITH_METER").toStdString()});
        EXPECT_EQ(calls.back(), "cancel running");
        EXPECT_FALSE(m_hub->readIsAutoAppRequest());
        m_controller->closeCalibrationProcessViewController(false, false);
        settle();
        connected = true;
    }
    {
        SCOPED_TRACE("a scheduled automatic calibration: no pop-up, the failure recorded, the run cancelled");
        m_log.errors.clear();
        calls.clear();
        m_preferences->updateIsAutoCalibrationStartedState(true);
        m_preferences->saveUserPreference();
        openRun();  // the automatic start presses Next itself
        finishWaits();
        ASSERT_TRUE(inProgress);
        connected = false;
        m_center.post("CalibratorListUpdated");
        settle();
        EXPECT_TRUE(m_log.errors.empty());
        EXPECT_EQ(m_preferences->getUserPreference().calibrationErrorCode, 2);
        EXPECT_EQ(calls.back(), "cancel running");
        EXPECT_FALSE(m_preferences->getUserPreference().isAutoCalibrationStarted);
    }
}

TEST_F(Screens, RunFrameCancelAnimationAndTheK10PopUpClose) {
    instrument = 21;  // K-10: closing the pop-up with no run in progress closes the screen
    auto& screen = openRun();
    screen.showCancelAnimation();
    EXPECT_FALSE(screen.frame().animation->isHidden());
    EXPECT_TRUE(screen.frame().isSpinning());
    screen.removeCancelAnimation();
    EXPECT_TRUE(screen.frame().animation->isHidden());
    EXPECT_FALSE(screen.frame().isSpinning());

    screen.showErrorPopUp(text("T_COMMUNICATION_ERROR_WITH_METER"));
    settle();
    ASSERT_EQ(m_log.errors.size(), 1U);
    EXPECT_EQ(trays, std::vector<std::int32_t>{4});
    pressErrorOk();
    settle();
    EXPECT_EQ(trays, (std::vector<std::int32_t>{4, 3}));
    EXPECT_EQ(m_controller->calibrationProcess(), nullptr);
}

TEST_F(Screens, RunFrameUnpluggedInstrumentBeforeTheRunClosesTheScreen) {
    openRun();
    connected = false;
    m_center.post("CalibratorListUpdated");
    settle();
    EXPECT_EQ(m_controller->calibrationProcess(), nullptr);
    EXPECT_TRUE(m_log.errors.empty());
}

// The measuring phase on a monitor that draws its own patches: the compact
// controls, laid out for the 1024 x 738 window, and the main window leaves
// full screen for it; a screen shown again outside full screen keeps that layout.
TEST_F(Screens, RunFrameCompactWindowOnInternalPatternMonitors) {
    internalPattern = true;
    auto& screen = openRun();
    ASSERT_TRUE(m_controller->isFullScreenMode());
    pressNext();
    report(status(MCC_SENSOR_POSITION_CONFIRMED));
    settle();
    EXPECT_EQ(windowSizeSwitches, 1);
    EXPECT_FALSE(m_controller->isFullScreenMode()) << "the main window left full screen";
    EXPECT_FALSE(m_controller->window()->isFullScreen());
    EXPECT_EQ(m_controller->readCalibrationProcessViewController(), screen.view()) << "showing the run screen";
    EXPECT_STREQ(screen.frame().appliedLayout().name, "1024_738");
    EXPECT_FALSE(screen.frame().compactPanel->isHidden());
    EXPECT_TRUE(screen.frame().patchView->isHidden());
    EXPECT_EQ(screen.frame().middleViewHeight(), 440);
    const QImage render = screen_test::renderScreen(*screen.view(), QSize(1024, 738));
    EXPECT_TRUE(screen_test::saveScreenshot(render, "run-frame", "compact"));

    screen.updateUIForWidth(1920, 1080);
    screen.viewWillAppear();
    EXPECT_STREQ(screen.frame().appliedLayout().name, "1024_738") << "not full screen: the window's layout";

    internalPattern = false;
    m_controller->closeCalibrationProcessViewController(false, false);
    settle();
    auto& other = openRun();
    ASSERT_TRUE(m_controller->isFullScreenMode());
    other.toggleCalibrationUI(false);
    settle();
    EXPECT_TRUE(other.frame().compactPanel->isHidden()) << "nothing on a monitor that takes its patches from the computer";
    EXPECT_EQ(windowSizeSwitches, 1);
    EXPECT_TRUE(m_controller->isFullScreenMode());
}

// At window size (a monitor that draws its own patches, while it measures)
// the run screen covers the whole window, nothing of the set-up screen beside
// it, and its target panel shows every value whole inside the screen.
TEST_F(Screens, RunFrameAtWindowSizeCoversTheWindowAndShowsItsTargetsWhole) {
    internalPattern = true;
    pictureModeMonitor = true;
    useTarget(3);
    m_hub->readCurrentCalibrationData()->PictureMode = 1;
    auto& screen = openRun();
    pressNext();
    report(status(MCC_SENSOR_POSITION_CONFIRMED));
    settle();
    ASSERT_FALSE(m_controller->isFullScreenMode());
    QWidget& view = *screen.view();
    QWidget& window = *view.window();
    EXPECT_EQ(QRect(view.mapTo(&window, QPoint(0, 0)), view.size()), window.rect()) << "the run screen covers the window";
    QWidget* panel = screen.frame().targetPanelPictureMode;
    ASSERT_TRUE(panel->isVisibleTo(&view));
    const QRect panelRect(panel->mapTo(&view, QPoint(0, 0)), panel->size());
    EXPECT_TRUE(view.rect().contains(panelRect));
    const auto* mode = panel->findChild<app::widgets::KestAttributedTextField*>(QStringLiteral("m_objLblTargetPictureMode"));
    ASSERT_NE(mode, nullptr);
    EXPECT_FALSE(mode->text().isEmpty());
    for (const auto* value : panel->findChildren<app::widgets::KestAttributedTextField*>()) {
        if (!value->isVisibleTo(&view) || value->text().isEmpty()) continue;
        EXPECT_LE(value->fontMetrics().horizontalAdvance(value->text()), value->width())
            << value->objectName().toStdString() << " cuts \"" << value->text().toStdString() << "\"";
        EXPECT_TRUE(panel->rect().contains(value->geometry())) << value->objectName().toStdString() << " beyond its panel";
    }
    EXPECT_TRUE(screen_test::saveScreenshot(screen_test::renderScreen(window, window.size()), "run-frame", "window-size"));
}

TEST_F(Screens, RunFramePlacementScreenshot) {
    auto& screen = openRun();
    ASSERT_EQ(screen.subState(), kSubStatePlaceCalibrator);
    QWidget& view = *screen.view();
    const QImage render = renderAt(kScreenSize);
    EXPECT_STREQ(screen.frame().appliedLayout().name, "1024_768");
    EXPECT_TRUE(screen_test::isTextPresent(view, render, "m_objLblCalibrationInfo", screen.calibrationInfoText(),
                                           QColor(188, 188, 189)));
    EXPECT_TRUE(screen_test::saveScreenshot(render, "run-frame", "sub-state-6"));
}

}  // namespace
