#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include <QVariantAnimation>

#include <gtest/gtest.h>

#include "RunFrameTestKit.h"
#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "models/MonitorModelInformation.h"
#include "screens/run/RunIndicatorTables.h"
#include "screens/run/RunProgressTables.h"
#include "screens/run/RunStepIndicator.h"
#include "screens/run/RunStepTable.h"
#include "shell/PreferenceManager.h"
#include "tintor/StatusCodes.h"
#include "widgets/CalibrationProcessView.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestProgressBar.h"

namespace {

using namespace app::run;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

// A run of `mode` (3D LUT mode `lutMode`) started and measuring.
CalibrationProcessViewController& measuringRun(Screens& test, std::int32_t mode, std::int32_t lutMode = 0) {
    test.useTarget(mode, lutMode);
    auto& screen = test.openRun();
    screen.updateSelectedCalibrationMode();
    test.pressNext();
    test.report(Screens::status(MCC_SENSOR_POSITION_CONFIRMED));
    return screen;
}

// One scripted step: a code (0: none) then `ticks` timer ticks; the percentage afterwards.
struct Step {
    std::int64_t code;
    int ticks;
    std::int32_t percentage;
    std::int64_t intervalMs;  // the progress timer's interval afterwards; 0: stopped
};

void play(Screens& test, CalibrationProcessViewController& screen, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        SCOPED_TRACE("code " + std::to_string(step.code) + ", ticks " + std::to_string(step.ticks));
        if (step.code != 0) test.report(Screens::status(step.code));
        for (int i = 0; i < step.ticks; ++i) test.wait(screen.progressTimer().interval());
        EXPECT_EQ(screen.percentage(), step.percentage);
        EXPECT_EQ(screen.progressTimer().isRunning(), step.intervalMs != 0);
        if (step.intervalMs != 0) {
            EXPECT_EQ(screen.progressTimer().interval(), milliseconds(step.intervalMs));
        }
    }
}

TEST_F(Screens, RunStatusProgressOf1DLUTRun) {
    m_preferences->updateProfileFormat(0);  // table-based profiles: check status at 60 s per percent
    auto& screen = measuringRun(*this, 2);
    EXPECT_EQ(screen.percentage(), 0);
    play(*this, screen,
         {{MCC_STAGE_GAMUT_STARTED, 0, 0, 17000}, {0, 3, 3, 17000}, {0, 10, 6, 17000}, {MCC_STAGE_GAMUT_DONE, 0, 6, 0},
          {MCC_STAGE_GAMMA_STARTED, 2, 8, 7500}, {MCC_STAGE_GAMMA_DONE, 0, 45, 0},
          {MCC_STAGE_LOW_GRAY_DONE, 1, 46, 2200}, {MCC_STAGE_WHITE_POINT_DONE, 0, 78, 0},
          {MCC_STAGE_NOVATEK_WHITE_POINT_DONE, 20, 88, 6200}, {MCC_STAGE_FINE_WHITE_POINT_DONE, 0, 88, 0},
          {MCC_STAGE_3DLUT_STARTED, 2, 88, 30000}, {MCC_STAGE_3DLUT_DONE, 0, 88, 0},
          {MCC_STAGE_HDR_DONE, 0, 85, 0}, {MCC_STAGES_FINISHED, 20, 99, 60000}, {MCC_PROFILE_BUILT, 0, 100, 0}});
    EXPECT_EQ(screen.frame().info->text(), text("T_CALIBRATION_COMPLETED") + QStringLiteral("...100%"));
    EXPECT_EQ(screen.frame().progressBar->mainProgressValue(), 100);
    EXPECT_EQ(monitorPercentages.front(), 1) << "nothing is sent at 0";
}

TEST_F(Screens, RunStatusProgressOfDICOMHDRAnd3DLUTRuns) {
    {
        SCOPED_TRACE("DICOM: the grey-balance start sets 6");
        m_preferences->updateProfileFormat(0);
        auto& screen = measuringRun(*this, 1);
        play(*this, screen, {{MCC_STAGE_GAMMA_STARTED, 0, 6, 7500}, {0, 50, 45, 7500}});
        m_controller->closeCalibrationProcessViewController(false, false);
        settle();
    }
    {
        SCOPED_TRACE("HDR");
        auto& screen = measuringRun(*this, 4);
        play(*this, screen,
             {{MCC_STAGE_GAMUT_DONE, 0, 2, 0}, {MCC_STAGE_GAMMA_DONE, 0, 15, 0}, {MCC_STAGE_WHITE_POINT_DONE, 0, 30, 0},
              {MCC_STAGE_HDR_STARTED, 60, 85, 10000}, {MCC_STAGES_FINISHED, 20, 100, 60000}});
        m_controller->closeCalibrationProcessViewController(false, false);
        settle();
    }
    {
        SCOPED_TRACE("3D LUT fast");
        auto& screen = measuringRun(*this, 3, 0);
        play(*this, screen,
             {{MCC_STAGE_GAMMA_STARTED, 3, 0, 7500}, {MCC_STAGE_LOW_GRAY_DONE, 30, 20, 9000},
              {MCC_STAGE_NOVATEK_WHITE_POINT_DONE, 0, 20, 7500}, {MCC_STAGE_3DLUT_STARTED, 0, 20, 30000},
              {MCC_STAGE_3DLUT_DONE, 0, 90, 0}});
        m_controller->closeCalibrationProcessViewController(false, false);
        settle();
    }
    {
        SCOPED_TRACE("3D LUT accurate, matrix profiles: check status every 8.8 s");
        m_preferences->updateProfileFormat(1);
        auto& screen = measuringRun(*this, 3, 1);
        play(*this, screen,
             {{MCC_STAGE_LOW_GRAY_DONE, 5, 2, 90000}, {MCC_STAGE_NOVATEK_WHITE_POINT_DONE, 0, 2, 45000},
              {MCC_STAGE_3DLUT_DONE, 0, 98, 0}, {MCC_STAGES_FINISHED, 5, 100, 8800}});
    }
}

TEST_F(Screens, RunStatusTableAndRemainingTimeText) {
    EXPECT_STREQ(remainingTimeText({1, 5, 30}).key, "T_ABOUT_MIN_LEFT");
    EXPECT_EQ(remainingTimeText({1, 5, 30}).value, 65);
    EXPECT_EQ(remainingTimeText({0, 0, 40}).value, 40);
    EXPECT_STREQ(remainingTimeText({0, 0, 0}).key, "T_ABOUT_SEC_LEFT");
    EXPECT_EQ(remainingTimeText({0, 0, 0}).value, 1);

    struct Case {
        std::int64_t code;
        RunStatusKind kind;
        const char* key;
    };
    const Case cases[] = {
        {329, RunStatusKind::kError, "T_COMMUNICATION_ERROR_WITH_MONITOR"},
        {406, RunStatusKind::kError, "T_COMMUNICATION_ERROR_WITH_MONITOR"},
        {383, RunStatusKind::kError, "T_COMMUNICATION_ERROR_WITH_METER"},
        {405, RunStatusKind::kError, "T_COMMUNICATION_ERROR_WITH_METER"},
        {385, RunStatusKind::kError, "T_DEVICE_NOT_ATTACHED_TO_SCREEN"},
        {330, RunStatusKind::kSucceeded, nullptr},
        {332, RunStatusKind::kPositionRejected, nullptr},
        {333, RunStatusKind::kPositionAccepted, nullptr},
        {334, RunStatusKind::kStep, nullptr},
        {347, RunStatusKind::kStep, nullptr},
        {353, RunStatusKind::kDSubInit, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(runStatusReaction(c.code).kind, c.kind);
        if (c.key != nullptr) {
            EXPECT_STREQ(runStatusReaction(c.code).popUpKey, c.key);
        }
    }
    for (const std::int64_t ignored : {328, 348, 352, 357, 381, 407, 410, 411}) {
        EXPECT_EQ(runStatusReaction(ignored).kind, RunStatusKind::kIgnored) << ignored;
    }
}

TEST_F(Screens, RunStatusMaximumRunTimeField) {
    app::models::T_S_MONITOR_MODEL_INFORMATION model;
    model.strMaxDICOMCalibrationTime = "00:10:00";
    model.strMaxDICOMCalibrationTimeWithLUTProfile = "00:20:00";
    model.strHDRHLGCalibrationTime = "00:30:00";
    model.strHDRPQCalibrationTime = "00:40:00";
    model.str3DLUTAccurateMaxCalibrationTimeWithLUTProfile = "02:00:00";
    EXPECT_EQ(maxCalibrationTime(model, 0, 1, 0, 0), "00:20:00");
    EXPECT_EQ(maxCalibrationTime(model, 1, 1, 0, 0), "00:10:00");
    EXPECT_EQ(maxCalibrationTime(model, 2, 1, 0, 0), "");
    EXPECT_EQ(maxCalibrationTime(model, 1, 4, 0, 4), "00:30:00");
    EXPECT_EQ(maxCalibrationTime(model, 1, 4, 0, 3), "00:40:00");
    EXPECT_EQ(maxCalibrationTime(model, 0, 3, 1, 0), "02:00:00");
}

// Codes reach the screen only while its run is in progress, its pop-up is
// closed and no cancel is under way; a success during the pop-up completes on its close.
TEST_F(Screens, RunStatusGatesAndASuccessDuringThePopUp) {
    auto& screen = measuringRun(*this, 2);
    cancelUnderWay = true;
    report(status(MCC_STAGE_GAMMA_DONE));
    EXPECT_EQ(screen.percentage(), 0) << "dropped while a cancel is under way";
    cancelUnderWay = false;

    report(status(MCC_GAMMA_FAILED));
    ASSERT_EQ(m_log.errors.size(), 1U);
    report(status(MCC_STAGE_GAMMA_DONE));
    report(status(MCC_CALIBRATION_FAILED));
    EXPECT_EQ(screen.percentage(), 0) << "dropped while the pop-up is open";
    EXPECT_EQ(m_log.errors.size(), 1U) << "no second pop-up";
    report(status(MCC_CALIBRATION_SUCCEEDED));
    EXPECT_TRUE(screen.isSuccessPending());
    calls.clear();
    pressErrorOk();
    settle();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "stop finished run") << "completed, not cancelled";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "cancel running"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "save profile"), 1) << "the profile is saved once";
    wait(1999ms);
    EXPECT_NE(m_hub->getCurrentUIState(), eUIStateCalibrationResult) << "the result screen waits 2 s";
    wait(1ms);
    EXPECT_EQ(m_hub->getCurrentUIState(), eUIStateCalibrationResult);
}

// Another part of the program shows its pop-up while the run measures: the
// codes are dropped (no pop-up replaces that one), and a success is kept
// until that pop-up has closed.
TEST_F(Screens, RunStatusCodesWaitWhileAnotherPopUpIsOpen) {
    auto& screen = measuringRun(*this, 2);
    m_hub->showErrorDialog("another part's message", {});
    settle();
    ASSERT_TRUE(m_popUps.isErrorDialogOpen());
    report(status(MCC_STAGE_GAMMA_DONE));
    report(status(MCC_LUMINANCE_MEASUREMENT_FAILED));
    EXPECT_EQ(screen.percentage(), 0) << "a step code dropped";
    EXPECT_EQ(m_log.errors, std::vector<std::string>{"another part's message"}) << "no pop-up over the other";
    calls.clear();
    report(status(MCC_CALIBRATION_SUCCEEDED));
    EXPECT_TRUE(screen.isSuccessPending());
    wait(5s);
    EXPECT_TRUE(calls.empty()) << "nothing while the pop-up is open";
    pressErrorOk();
    settle();
    wait(1s);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "stop finished run") << "the kept success completes";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "save profile"), 1);
    EXPECT_FALSE(screen.isSuccessPending());
}

// The screen's pop-up goes away without its answer: closed by the program (a
// display change) or replaced by another part's pop-up. The screen follows its
// run again once no pop-up is open: a success kept meanwhile completes and the
// next code is handled.
struct UnansweredPopUp {
    const char* name;
    bool replaced;     // by another part's pop-up, which the user answers; else closed
    bool successKept;  // a success arrives while the pop-up is open; else a step code after it
};

void PrintTo(const UnansweredPopUp& c, std::ostream* out) { *out << c.name; }

class RunStatusUnansweredPopUp : public Screens, public ::testing::WithParamInterface<UnansweredPopUp> {};

TEST_P(RunStatusUnansweredPopUp, TheScreenFollowsItsRunAgain) {
    const UnansweredPopUp& c = GetParam();
    auto& screen = measuringRun(*this, 2);
    report(status(MCC_GAMMA_FAILED));
    settle();
    ASSERT_TRUE(m_popUps.isErrorDialogOpen());
    if (c.successKept) report(status(MCC_CALIBRATION_SUCCEEDED));
    calls.clear();
    if (c.replaced) {
        m_hub->showErrorDialog("another part's message", {});
        settle();
        pressErrorOk();
    } else {
        m_popUps.closeErrorDialog();
    }
    settle();
    wait(1s);
    EXPECT_FALSE(m_popUps.isErrorDialogOpen());
    if (c.successKept) {
        ASSERT_FALSE(calls.empty()) << "the kept success does not wait for an answer that cannot come";
        EXPECT_EQ(calls.front(), "stop finished run");
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "save profile"), 1);
        EXPECT_FALSE(screen.isSuccessPending());
    } else {
        report(status(MCC_STAGE_GAMMA_DONE));
        EXPECT_GT(screen.percentage(), 0) << "the next code is handled";
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "cancel running"), 0) << "nobody answered the pop-up";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, RunStatusUnansweredPopUp,
                         ::testing::Values(UnansweredPopUp{"ClosedWithASuccessKept", false, true},
                                           UnansweredPopUp{"ClosedThenAStepCode", false, false},
                                           UnansweredPopUp{"ReplacedWithASuccessKept", true, true},
                                           UnansweredPopUp{"ReplacedThenAStepCode", true, false}),
                         [](const ::testing::TestParamInfo<UnansweredPopUp>& named) { return named.param.name; });

// The step codes, the progress and the run's times follow the target's
// calibration mode, the run's own; the ticks follow the list the screen shows.
TEST_F(Screens, RunStatusProgressFollowsTheTargetsMode) {
    useTarget(3, 0);  // a fast 3D LUT target
    auto& screen = openRun();
    m_hub->updateCurrentCalibrationMode(2);
    screen.updateSelectedCalibrationMode();
    pressNext();
    report(status(MCC_SENSOR_POSITION_CONFIRMED));
    report(status(MCC_STAGE_LOW_GRAY_DONE));
    EXPECT_EQ(screen.progressTimer().interval(), 9000ms) << "the white point of a fast 3D LUT run";
    report(status(MCC_STAGE_WHITE_POINT_DONE));
    EXPECT_EQ(screen.percentage(), 20);
    EXPECT_TRUE(screen.frame().steps->isTickShown(10)) << "the 1D LUT list shown";
}

// A rejected position: one blink timer that alternates the pictures, Next and
// Back on; Next then starts the engine again.
TEST_F(Screens, RunStatusRejectedPositionBlinksAndNextStartsAgain) {
    auto& screen = openRun();
    pressNext();
    ASSERT_EQ(screen.subState(), kSubStateStartRequested);
    report(status(MCC_SENSOR_NOT_ON_SCREEN));
    report(status(MCC_SENSOR_NOT_ON_SCREEN));
    EXPECT_EQ(screen.subState(), kSubStateCalibratorError);
    EXPECT_TRUE(screen.positionBlinkTimer().isRunning());
    EXPECT_EQ(screen.positionBlinkTimer().interval(), 500ms);
    EXPECT_EQ(screen.frame().info->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(screen.frame().button(RunWizardView::kNextRow)->mbIsEnabled());
    EXPECT_TRUE(screen.frame().button(RunWizardView::kBackRow)->mbIsEnabled());
    wait(500ms);
    const QImage first = screen.frame().patchView->m_cBitmapImageRepObj();
    const QImage blink = renderAt(QSize(1024, 768));
    // The patch view's text under the patch, as the placement step shows it.
    EXPECT_TRUE(screen_test::isTextPresent(*screen.view(), blink, "m_calibrationPatchText", screen.calibrationInfoText(),
                                           QColor(188, 188, 189)));
    EXPECT_TRUE(screen_test::saveScreenshot(blink, "run-status", "blink-1"));
    wait(500ms);
    const QImage second = screen.frame().patchView->m_cBitmapImageRepObj();
    EXPECT_TRUE(screen_test::saveScreenshot(renderAt(QSize(1024, 768)), "run-status", "blink-2"));
    EXPECT_NE(first, second) << "the placement picture alternates";
    wait(500ms);
    EXPECT_EQ(screen.frame().patchView->m_cBitmapImageRepObj(), first);

    calls.clear();
    inputs.clear();
    pressNext();
    EXPECT_EQ(screen.subState(), kSubStateStartRequested);
    EXPECT_EQ(inputs.size(), 1U) << "a new engine start";
}

// The blink's choice of picture belongs to the process: the next run screen's
// first blink goes on from the picture the last one showed.
TEST_F(Screens, RunStatusPositionBlinkGoesOnFromTheLastScreen) {
    auto& first = openRun();
    pressNext();
    report(status(MCC_SENSOR_NOT_ON_SCREEN));
    wait(500ms);
    const QImage shown = first.frame().patchView->m_cBitmapImageRepObj();
    m_controller->closeCalibrationProcessViewController(false, false);
    settle();
    auto& second = openRun();
    pressNext();
    report(status(MCC_SENSOR_NOT_ON_SCREEN));
    wait(500ms);
    EXPECT_NE(second.frame().patchView->m_cBitmapImageRepObj(), shown);
}

// Back after a rejected position: the run has ended, so nothing stays in
// progress, and the built-in sensor goes back up, as a cancel does.
TEST_F(Screens, RunStatusBackAfterARejectedPositionEndsTheRun) {
    for (const std::int32_t type : {1, static_cast<int>(instrument::kBuiltInSensor)}) {
        SCOPED_TRACE(type);
        instrument = type;
        auto& screen = openRun();
        pressNext();
        report(status(MCC_SENSOR_NOT_ON_SCREEN));
        ASSERT_TRUE(inProgress);
        trays.clear();
        calls.clear();
        screen.handleBackButtonClickEvent();
        EXPECT_FALSE(screen.positionBlinkTimer().isRunning());
        settle();
        EXPECT_FALSE(inProgress);
        EXPECT_EQ(trays, std::vector<std::int32_t>{3});
        const bool raised = std::find(calls.begin(), calls.end(), "sensor 1") != calls.end();
        EXPECT_EQ(raised, type == instrument::kBuiltInSensor);
        EXPECT_EQ(m_controller->calibrationProcess(), nullptr);
    }
}

TEST_F(Screens, RunStatusRejectedPositionInAnAutomaticRunRecordsTheFailure) {
    m_preferences->updateIsAutoCalibrationStartedState(true);
    m_preferences->saveUserPreference();
    openRun();
    finishWaits();
    report(status(MCC_SENSOR_NOT_ON_SCREEN));
    settle();
    m_preferences->loadUserPreferences();
    EXPECT_EQ(m_preferences->getUserPreference().calibrationErrorCode, 2);
    EXPECT_FALSE(m_preferences->getUserPreference().isAutoCalibrationStarted) << "the automatic run has ended";
    EXPECT_EQ(m_controller->calibrationProcess(), nullptr);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "restore profile"), calls.end()) << "the display's own profile is back";
}

TEST_F(Screens, RunStatusTicksOf1DLUTRun) {
    gamutMappingToSRGB = true;  // the 1D LUT list with its gamut-mapping row
    auto& screen = measuringRun(*this, 2);
    RunStepIndicator& steps = *screen.frame().steps;
    EXPECT_TRUE(steps.isTickShown(7)) << "check meter, lit at the start";
    // The step codes in order; the brightness end (88 %) leaves no tick of its own.
    for (const std::int64_t code : {MCC_STAGE_GAMUT_STARTED, MCC_STAGE_GAMMA_STARTED, MCC_STAGE_LOW_GRAY_DONE,
                                    MCC_STAGE_NOVATEK_WHITE_POINT_DONE, MCC_STAGE_FINE_WHITE_POINT_DONE,
                                    MCC_STAGES_FINISHED}) {
        report(status(code));
    }
    EXPECT_EQ(screen.frame().info->text(), text("T_CALIBRATION_IN_PROGRESS") + QStringLiteral("...88%"));
    for (int entry = 0; entry < kIndicatorEntries; ++entry) {
        const bool lit = entry >= 7 && entry <= 12;
        EXPECT_EQ(steps.isTickShown(entry), lit) << entry;
        if (lit) {
            EXPECT_EQ(steps.captionColour(entry), QColor(215, 221, 222)) << entry;
        }
    }
    EXPECT_EQ(steps.stagePicture(), QStringLiteral("CheckStatuc.gif"));
    steps.stopStageAnimation();
    // A grey patch measured, the bar at the end of its animation.
    report(patch("AlgoCalibrationPatch", {0.5, 0.5, 0.5, 1.0}));
    QVariantAnimation& bar = screen.frame().progressBar->mainBarAnimation();
    bar.setCurrentTime(bar.duration());
    QWidget& view = *screen.view();
    const QColor reached(215, 221, 222);
    for (const QSize size : {QSize(1024, 768), QSize(1504, 846)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        const QImage render = renderAt(size);
        // The progress text, and each lit step's tick and caption in the reached colour; the result's caption not.
        EXPECT_TRUE(screen_test::isTextPresent(view, render, "m_objLblCalibrationInfo",
                                               text("T_CALIBRATION_IN_PROGRESS") + QStringLiteral("...88%"),
                                               QColor(188, 188, 189)));
        for (int entry = 7; entry <= 13; ++entry) {
            const IndicatorEntryNames& names = indicatorEntryNames(entry);
            const QRect caption = screen_test::rectOf(view, QString::fromLatin1(names.caption));
            const QRect tick = screen_test::rectOf(view, QString::fromLatin1(names.tick));
            const bool lit = entry != 13;
            EXPECT_EQ(screen_test::countColour(render, caption, reached, 24) > 0, lit) << names.caption;
            EXPECT_EQ(screen_test::countColour(render, tick, QColor(96, 200, 120), 24) > 0, lit) << names.tick;
        }
        EXPECT_TRUE(screen_test::saveScreenshot(
            render, "run-status", QStringLiteral("measuring-%1x%2").arg(size.width()).arg(size.height()).toStdString()));
    }
    EXPECT_FALSE(screen.frame().timeRemaining->text().isEmpty());
}

TEST_F(Screens, RunStatusFlowStepsOutsideAModesListChangeNothing) {
    EXPECT_FALSE(flowIndicator(3, 1));
    EXPECT_FALSE(flowIndicator(1, 6));
    EXPECT_FALSE(flowIndicator(2, 4));
    EXPECT_FALSE(flowIndicator(5, 2));
    ASSERT_TRUE(flowIndicator(4, 0));
    EXPECT_EQ(flowIndicator(4, 0)->stagePicture, nullptr);
    EXPECT_EQ(flowIndicator(4, 0)->entry, 20);
}

// Next at the placement step: the built-in sensor moves the patch view up,
// centred on the band above the top holder, where the sensor looks; the
// instruction picture goes. At 1024 x 768 the 440 pt patch area starts 164 pt
// from the top, where the holder ends: its origin y is 604 (768 - 164), so the
// patch view's centre moves by -302. Other instruments leave both as they
// are. The offset outlasts a new layout.
TEST_F(Screens, RunStatusPatchViewStandsWhereTheBuiltInSensorLooks) {
    struct Case {
        std::int32_t type;
        int centreOffset;
        bool pictureShown;
    };
    const Case cases[] = {
        {instrument::kBuiltInSensor, -302, false},
        {1, 0, true},
        {instrument::kCA410Serial, 0, true},
        {instrument::kKestCalibrator, 0, true},
    };
    // The patch view's centre below the frame's centre.
    const auto centreOffset = [](const RunWizardView& frame) {
        const QRect patch = frame.patchView->geometry();
        return patch.y() + patch.height() / 2 - frame.height() / 2;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        instrument = c.type;
        calls.clear();
        auto& screen = openRun();
        RunWizardView& frame = screen.frame();
        frame.resize(1024, 768);
        screen.updateUIForWidth(1024, 768);
        ASSERT_EQ(screen.subState(), kSubStatePlaceCalibrator);
        ASSERT_EQ(centreOffset(frame), 0);
        ASSERT_FALSE(frame.picture->isHidden());
        EXPECT_EQ(frame.topHolderOriginY(), 604);

        pressNext();
        EXPECT_EQ(screen.subState(), kSubStateStartRequested);
        EXPECT_EQ(centreOffset(frame), c.centreOffset);
        EXPECT_EQ(!frame.picture->isHidden(), c.pictureShown);
        const bool sensorMoved = std::find(calls.begin(), calls.end(), "sensor 2") != calls.end();
        EXPECT_EQ(sensorMoved, c.type == instrument::kBuiltInSensor);
        if (c.type == instrument::kBuiltInSensor) {
            EXPECT_TRUE(screen_test::saveScreenshot(screen_test::renderScreen(*screen.view(), QSize(1024, 768)),
                                                    "run-status", "built-in-sensor-patch-view"));
        }

        frame.resize(1504, 846);
        screen.updateUIForWidth(1504, 846);
        EXPECT_EQ(centreOffset(frame), c.centreOffset) << "kept through a new layout";
        m_controller->closeCalibrationProcessViewController(false, false);
        settle();
    }
}

TEST_F(Screens, RunStatusLayoutBySize) {
    struct Case {
        int width, height;
        const char* set;
    };
    const Case cases[] = {
        {1024, 768, "1024_768"}, {1366, 768, "1024_768"}, {1280, 720, "1024_768"}, {1025, 846, "1504_846"},
        {1504, 846, "1504_846"}, {1024, 846, "default"},  {1505, 846, "default"},  {1504, 847, "default"},
        {1024, 738, "1024_738"},
    };
    for (const Case& c : cases) EXPECT_STREQ(runLayoutFor(c.width, c.height).name, c.set) << c.width << "x" << c.height;
    const RunLayout wide = runLayoutFor(1504, 846);
    EXPECT_EQ(wide.heightColorPatchAlgoUpdateView, 400);
    EXPECT_EQ(wide.widthNextButton, 60);
    EXPECT_EQ(wide.leadingStepLists, 16);
    const RunLayout plain = runLayoutFor(800, 600);
    EXPECT_EQ(plain.bottomCalibrationData, 56);
    EXPECT_EQ(plain.imageViewWidth, 400);
    EXPECT_EQ(runLayoutFor(1024, 738).bottomNextData, 34);
}

// Each constant of a size's layout is measured on the frame's widgets: the
// patch area's height, the picture (at most the 260 pt column, square), the space
// below the remaining time and below the target panel, the step lists' leading.
// The target panel is half the layout's target width, at most 300, and never
// narrower than its rows (caption and value: 280).
TEST_F(Screens, RunStatusLayoutIsAppliedByTheFrame) {
    struct Case {
        int width, height;
        int patchArea, picture, bottomNext, bottomTarget, targetWidth, leading, nextWidth, nextTrailing;
    };
    const Case cases[] = {
        {1024, 768, 440, 225, 16, 4, 280, 32, 96, 20},
        {1024, 738, 440, 225, 34, 34, 280, 32, 96, 20},
        {1504, 846, 400, 260, 16, 4, 300, 16, 60, 20},
        {1920, 1080, 480, 260, 56, 56, 300, 62, 96, 40},
    };
    auto& screen = openRun();
    RunWizardView& frame = screen.frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        frame.resize(c.width, c.height);
        screen.updateUIForWidth(c.width, c.height);
        EXPECT_EQ(frame.backdrops[4]->height(), c.patchArea) << "the patch area";
        EXPECT_EQ(frame.patchView->height(), c.patchArea - 40);
        EXPECT_EQ(frame.picture->size(), QSize(c.picture, c.picture));
        // Next: the layout's width and space to the left panel's trailing edge,
        // inside the column of Initialize and Back and over none of them.
        const QRect next = frame.button(RunWizardView::kNextRow)->geometry();
        const QRect back = frame.button(RunWizardView::kBackRow)->geometry();
        const QRect left = frame.backdrops[2]->geometry();
        EXPECT_EQ(next.width(), c.nextWidth);
        EXPECT_EQ(left.x() + left.width() - (next.x() + next.width()), c.nextTrailing);
        EXPECT_GE(next.x(), back.x());
        EXPECT_LE(next.x() + next.width(), back.x() + back.width());
        for (const auto row : {RunWizardView::kCancelRow, RunWizardView::kInitializeRow, RunWizardView::kBackRow}) {
            EXPECT_FALSE(next.intersects(frame.button(row)->geometry())) << "row " << row;
        }
        EXPECT_FALSE(next.intersects(frame.info->geometry()));
        EXPECT_FALSE(next.intersects(frame.channelPanel->geometry()));
        EXPECT_TRUE(screen_test::saveScreenshot(renderAt(QSize(c.width, c.height)), "run-status",
                                                "layout-" + std::to_string(c.width) + "x" + std::to_string(c.height)));
        EXPECT_EQ(c.height - (frame.timeRemaining->y() + frame.timeRemaining->height()), c.bottomNext);
        const QRect target = frame.targetPanelNormal->geometry();
        EXPECT_EQ(c.height - (target.y() + target.height()), c.bottomTarget);
        EXPECT_EQ(target.width(), c.targetWidth);
        const auto* caption = frame.steps->findChild<QWidget*>(QString::fromLatin1(indicatorEntryNames(7).caption));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->x(), c.leading);
        // The stage picture stays clear of the ticks and captions.
        const auto* stage = frame.steps->findChild<QWidget*>(QStringLiteral("m_objImgGIFProgressIndicator"));
        ASSERT_NE(stage, nullptr);
        EXPECT_GE(stage->x(), caption->x() + caption->width());
    }
}

}  // namespace
