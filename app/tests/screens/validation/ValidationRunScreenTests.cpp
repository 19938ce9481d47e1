/*
 * Drives the validation run screen against a scripted engine and checks what the operator sees and
 * which calls the engine receives. A test first sets the fixture's fields (stored records,
 * instrument, return codes, monitor kind), then calls openScreen(), and from there steers with
 * pressNext(), report() of engine statuses and patches, posted notifications and wait(). The
 * results are read back from calls, cancels, closes, m_log and the screen itself. Work handed to
 * the event loop shows only after settle(). Tests that loop over cases reuse one fixture, so they
 * put the lists and fields they depend on back before opening the next screen.
 */
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QLabel>

#include "ValidationRunTestKit.h"
#include "screens/instrument_prep/UserCalibrationPanel.h"
#include "platform/Logger.h"
#include "screens/run/RunPictures.h"
#include "screens/run/RunStepTable.h"
#include "screens/run/RunWizardView.h"
#include "shell/hub/UIManager.h"
#include "widgets/CalibrationProcessView.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/PopUpLooks.h"
#include "widgets/PreferredLanguage.h"

namespace {

using app::run::RunWizardView;
using app::validation::kRowGamma;
using app::validation::kRowPictureMode;
using CancelFlags = validation_test::ValidationRunTest::CancelFlags;

// Compares whole entries, not parts of them: looking for "select 1" does not find "select 18", so
// a test can tell instrument and start codes apart.
bool contains(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Runs `call` on a worker thread while the GUI thread keeps reading with
// `read`, so that under ThreadSanitizer a write that `call` made to the same
// state is reported. The GUI thread does not run its event loop meanwhile:
// hand-overs through Qt's event queue are invisible to the sanitizer.
template <class Read>
void callFromWorkerWhileReading(const std::function<void()>& call, Read read) {
    // Atomic because the worker sets it while this thread polls it. It is the only state the two
    // threads share on purpose.
    std::atomic<bool> done{false};
    // Both captures are references to objects of this call, which stay valid only because the
    // function joins the worker before it returns.
    std::thread worker([&call, &done] {
        call();
        done = true;
    });
    // Reading comes before the test of done, so at least one read happens even if the worker
    // finishes at once. It also means no read follows a load that saw true; such a read would be
    // ordered after the worker's writes, and the sanitizer would have nothing to report.
    do {
        read();
    } while (!done.load());
    // A std::thread destroyed while still joinable ends the program, so the join has to stay on
    // the way out.
    worker.join();
}

// The log lines written while it lives, from any thread.
class LogLines {
public:
    // The observer keeps a pointer to this object, which is why copying is deleted below. It may
    // be called from several threads at once, so it takes the lock, and it stores its own copy of
    // the text because a string_view owns nothing.
    LogLines() {
        platform::log::setObserver([this](std::string_view line) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.emplace_back(line);
        });
    }
    // The observer is taken off in the destructor's body, before the members are destroyed, so no
    // later log line reaches a dead mutex or list.
    ~LogLines() { platform::log::setObserver({}); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // Recognises the lines by their wording alone. If the logged phrase changed, a test expecting
    // 0 would still pass; the setter test that expects exactly 1 is what notices.
    int offGuiThread() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [](const std::string& line) {
            return line.find("off the GUI thread") != std::string::npos;
        }));
    }

private:
    // Mutable so that the const count can lock it too.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// The screen started, the engine's position check passed: measuring.
void startMeasuring(Screens& test) {
    // This Next must be the one that starts the run. On a monitor with a picture-mode step the
    // caller first presses Next once more to leave that step, or the assertion below fails.
    test.pressNext();
    // A failed ASSERT leaves only this helper, not the calling test: status 356 is then not
    // reported and the test goes on with a screen that is not measuring.
    ASSERT_EQ(test.m_screen->subState(), app::run::kSubStateStartRequested);
    test.report(Screens::status(356));
}

// Opens the screen on a monitor with picture modes, checks the preselected mode and its targets,
// switches to the other mode and then leaves the step. The step counter goes from 4 to 0 on that
// Next, without any engine call.
TEST_F(Screens, ValidationRunPictureModeStepListsCalibratedModes) {
    pictureModeMonitor = true;
    // Three records are stored but only two modes have a label: 2 and 5 are listed and 14 is left
    // out, which together with the separator makes the three items expected below.
    storedRecords = {{2, validation_test::storedRecord(2)}, {5, validation_test::storedRecord(5)},
                     {14, validation_test::storedRecord(14)}};
    storedRecords[5].calibrationMode = 12;
    storedRecords[5].calibratedHDROption = 4;
    lastCalibrated = 5;
    auto& screen = openScreen();
    auto& combo = screen.pictureModeComboBox();
    EXPECT_TRUE(combo.isVisibleTo(screen.view()));
    ASSERT_EQ(combo.numberOfItems(), 3) << "a separator and the two modes with a label";
    EXPECT_EQ(screen.pictureMode(), 5) << "the last calibrated mode is preselected";
    EXPECT_EQ(screen.currentValidationStep(), 4);
    EXPECT_EQ(screen.frame().info->text(), text("T_SELECT_PICTUREMODE_GUIDE_STRING"));
    EXPECT_EQ(screen.targetLabel(kRowGamma, true).text(), QStringLiteral("2.20")) << "HDR option 4 shows its gamma";
    EXPECT_EQ(m_hub->readLastCalibrationData()->PictureMode, 5);

    // Picking the other mode shows its targets.
    const int other = combo.indexOfItemWithTitle(combo.itemTitleAtIndex(1));
    // The separator takes index 0, so item 1 is the first real mode, here 2. Calling the handler
    // directly stands for the user's pick.
    screen.didSelectPictureMode(other);
    EXPECT_EQ(screen.pictureMode(), storedRecords.begin()->first);
    EXPECT_EQ(screen.targetLabel(kRowGamma, true).text(), QStringLiteral("2.20"));
    EXPECT_EQ(screen.targetLabel(kRowPictureMode, true).text(), combo.itemTitleAtIndex(1));

    // Next only ends the picture-mode choice.
    pressNext();
    EXPECT_EQ(screen.currentValidationStep(), 0);
    EXPECT_FALSE(combo.isVisibleTo(screen.view()));
    EXPECT_TRUE(calls.empty()) << "the instrument is not touched";
}

// On the picture-mode step the pop-up names the picture mode: the target
// table shows no picture-mode row of its own beside it, and the pop-up draws
// its longest title (an HDR title, drawn 15 points narrower) whole and clear of
// its arrow. Once the choice is made the row is back.
TEST_F(Screens, ValidationRunPictureModeIsNamedOnceAndWhole) {
    // Needs a monitor with picture modes; otherwise there is no pop-up to compare with the target
    // row.
    pictureModeMonitor = true;
    storedRecords = {{6, validation_test::storedRecord(6)}, {1, validation_test::storedRecord(1)}};
    lastCalibrated = 6;
    auto& screen = openScreen();
    QWidget& view = *screen.view();
    auto& combo = screen.pictureModeComboBox();
    ASSERT_TRUE(combo.isVisibleTo(&view));
    // Guards the width checks below: they prove something about the long HDR title only if that
    // title is really in the list.
    ASSERT_EQ(combo.title(), QStringLiteral("(HDR) BT.2100 PQ"));
    auto* caption = view.findChild<QLabel*>(QStringLiteral("m_objLblTargetPictureModeCaption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_FALSE(screen.targetLabel(kRowPictureMode, true).isVisibleTo(&view));
    EXPECT_FALSE(caption->isVisibleTo(&view));
    // Starts at 1 to pass over the separator, which has no title to measure.
    for (int i = 1; i < combo.numberOfItems(); ++i) {
        const QString title = combo.itemTitleAtIndex(i);
        // Measured in the pop-up's own font and checked twice, against the title rectangle and
        // against the plain geometry. With a pop-up 200 wide, for example, the second check needs
        // 10 + advance < 155, so a title of 144 passes and one of 145 fails.
        const int advance = combo.fontMetrics().horizontalAdvance(title);
        EXPECT_LE(advance, app::widgets::popUpTitleRect(QSizeF(combo.size()), title).width())
            << title.toStdString() << " is cut under the arrow";
        // The title starts 10 in; the arrow's side is the last 45.
        EXPECT_LT(10 + advance, combo.width() - 45) << title.toStdString() << " runs into the arrow";
    }

    pressNext();
    ASSERT_FALSE(combo.isVisibleTo(&view));
    EXPECT_TRUE(screen.targetLabel(kRowPictureMode, true).isVisibleTo(&view));
    EXPECT_TRUE(caption->isVisibleTo(&view));
}

// Follows a stored calibration into the input handed to the engine. Some values pass through
// unchanged (HDR option 4, system gamma 1.1), while the gamut is translated: a stored 13 with mode
// 12 arrives as 9. The values are set before openScreen() so that the screen reads them.
TEST_F(Screens, ValidationRunStartsWithTheLastCalibrationsInput) {
    storedRecords[0].calibrationMode = 12;
    storedRecords[0].targetColorGamut = 13;
    storedRecords[0].calibratedHDROption = 4;
    storedRecords[0].calibratedSystemGamma = 1.1F;
    // The validation type ends up in the start call: 2 gives "start 2" here, where the tests that
    // leave it alone see "start 1".
    validationType = 2;
    auto& screen = openScreen();
    // One Next is enough because this monitor has no picture-mode step in front of the run.
    pressNext();
    // An ASSERT because the lines below index inputs[0], which must not happen on an empty list.
    ASSERT_EQ(inputs.size(), 1U);
    EXPECT_TRUE(contains(calls, "start 2")) << "ISO 12646";
    EXPECT_EQ(inputs[0].eHDROption, 4) << "HLG option 4 passed as 4";
    EXPECT_FLOAT_EQ(inputs[0].fSystemGamma, 1.1F);
    EXPECT_EQ(inputs[0].eTargetColorGamut, 9) << "BT.2020";
    EXPECT_EQ(inputs[0].iTargetBrightness, 160);
    EXPECT_FLOAT_EQ(screen.numberOfPatches(), 178.0F);
    EXPECT_TRUE(inProgress);
    EXPECT_EQ(screen.currentValidationStep(), 1);
}

// A start the engine refuses, or a record whose numbers are not finite: the
// validation-failed pop-up, and the wizard back at its last step.
TEST_F(Screens, ValidationRunRefusedStartShowsThePopUp) {
    struct Case {
        const char* what;
        bool spoilRecord;
        int startCode;
    };
    // Both cases end in the same pop-up but by different ways: the spoilt record stops the screen
    // before it calls the engine, while in the second case the engine is called and answers 9.
    for (const Case c : {Case{"a gamma that is not a number", true, 0}, Case{"engine refuses", false, 9}}) {
        SCOPED_TRACE(c.what);
        if (c.spoilRecord) storedRecords[0].stCalibrationResult.fTargetGamma = std::nanf("");
        startCode = c.startCode;
        // The fixture outlives the loop's round, so errors and calls from the first case would
        // otherwise be counted in the second.
        m_log.errors.clear();
        calls.clear();
        auto& screen = openScreen();
        pressNext();
        EXPECT_EQ(m_log.errors.size(), 1U);
        // EXPECT_EQ does not stop the test, so the first entry is read only when there is one.
        if (!m_log.errors.empty()) {
            EXPECT_EQ(QString::fromStdString(m_log.errors[0]), text("T_VALIDATION_FAILED"));
        }
        // Tells the two refusals apart: "start 1" is recorded when the engine refuses and must be
        // missing when the record was not finite.
        EXPECT_EQ(contains(calls, "start 1"), !c.spoilRecord);
        EXPECT_FALSE(inProgress);
        // The wizard's return is checked only after the pop-up has been answered and the event
        // loop has run.
        pressErrorOk();
        settle();
        EXPECT_EQ(screen.subState(), app::run::kSubStatePlaceCalibrator) << "the wizard is back at its last step";
        EXPECT_TRUE(screen.frame().button(RunWizardView::kNextRow)->mbIsEnabled());
        // Puts back a clean record and a succeeding engine. Without it the not-a-number gamma
        // would still be stored in the second case and the engine would never be asked.
        storedRecords = {{0, validation_test::storedRecord(0)}};
        startCode = 0;
    }
}

// The screen's layer update paints testView, the panel framing the patch, red
// at alpha 0.99; the placement and panel-frequency patches give it their frame
// as they give the six other panels.
TEST_F(Screens, ValidationRunTestViewTakesTheRedLayerAndThePatchesFrames) {
    // The backdrop is changed in three steps, red, then black, then a texture. Each value differs
    // from the one before, so no check can pass on what the previous step left behind.
    auto& screen = openScreen();
    EXPECT_TRUE(screen.wantsUpdateLayer());
    app::run::BackdropView* testView = screen.testView();
    ASSERT_NE(testView, nullptr);
    EXPECT_EQ(testView->objectName(), QStringLiteral("testView"));
    // The lookup by object name must give the very same object as the accessor, not merely another
    // view with that name.
    EXPECT_EQ(screen.view()->findChild<app::run::BackdropView*>(QStringLiteral("testView")), testView);
    screen.updateLayer();
    // The expected colour is built from the same fractions, so it goes through the same rounding
    // inside QColor as the one it is compared with.
    EXPECT_EQ(testView->backdrop().color(), QColor::fromRgbF(1.0F, 0.0F, 0.0F, 0.99F));
    pressNext();
    report(patch("AlgoCalibrationPatchForPanelFreq", {1.0, 1.0, 1.0, 1.0}));
    EXPECT_EQ(testView->backdrop(), QBrush(Qt::black));
    report(patch("AlgoCalibratorPositionValidate", {1.0, 0.0, 0.0, 1.0}));
    EXPECT_EQ(testView->backdrop().style(), Qt::TexturePattern) << "the body pattern";
}

// Without a calibration record for the picture mode the run starts from the
// all-zero record, with the gamut code 1; a stored gamut 15 validates as 1 too.
TEST_F(Screens, ValidationRunStartsFromAZeroFilledRecordAndAnUnknownGamut) {
    struct Case {
        const char* what;
        bool noRecord;
        std::int32_t gamut;
        std::int32_t mode;
    };
    // In the first case gamut and mode are unused because the record is removed. In the second,
    // gamut 15 with mode 14 has to be replaced: both rounds expect the engine to receive 1.
    for (const Case c : {Case{"no record", true, 0, 0}, Case{"gamut 15 of an unknown mode", false, 15, 14}}) {
        SCOPED_TRACE(c.what);
        // Restores a full record first, since the round before may have emptied or altered the
        // map.
        storedRecords = {{0, validation_test::storedRecord(0)}};
        if (c.noRecord) {
            storedRecords.clear();
        } else {
            storedRecords[0].targetColorGamut = c.gamut;
            storedRecords[0].calibrationMode = c.mode;
        }
        inputs.clear();
        calls.clear();
        m_log.errors.clear();
        auto& screen = openScreen();
        pressNext();
        ASSERT_EQ(inputs.size(), 1U);
        EXPECT_EQ(inputs[0].eTargetColorGamut, 1);
        // The zeros are expected only without a record; the second case keeps the other numbers of
        // its stored record.
        if (c.noRecord) {
            EXPECT_EQ(inputs[0].iTargetBrightness, 0);
            EXPECT_EQ(inputs[0].iTargetColorTemp, 0);
            EXPECT_EQ(inputs[0].fTargetGamma, 0.0F);
        }
        // A zero gamma is still a finite number, so this start is not refused the way a
        // not-a-number gamma is.
        EXPECT_TRUE(m_log.errors.empty());
        EXPECT_TRUE(inProgress);
        EXPECT_EQ(screen.subState(), app::run::kSubStateStartRequested);
        // Closes the screen and lets the event loop finish with it, then clears the running flag
        // by hand, so the next round opens on an idle engine.
        m_controller->closeValidationProcessViewController(false);
        settle();
        inProgress = false;
    }
}

// Walks one run from start to full progress: placement patch, failed position check, a second
// start, passed check, then the measuring patches. Status 357 reports the failed position and 356
// the passed one.
TEST_F(Screens, ValidationRunPositionCheckAndPatches) {
    auto& screen = openScreen();
    screen.setMaximumValidationTime({0, 10, 0});
    pressNext();
    // The placement patch of the engine.
    report(patch("AlgoCalibratorPositionValidate", {1.0, 0.0, 0.0, 1.0}));
    // The components arrive as fractions from 0 to 1 and are painted as 0 to 255, so {1.0, 0.0,
    // 0.0, 1.0} becomes pure red.
    EXPECT_EQ(screen.frame().patchView->m_cViewFillColor(), QColor(255, 0, 0));

    report(status(357));
    EXPECT_EQ(screen.subState(), app::run::kSubStateCalibratorError);
    EXPECT_TRUE(screen.isBlinking());
    EXPECT_EQ(screen.frame().info->text(), text("T_DEVICE_NOT_ATTACHED_TO_SCREEN"));
    // A repeated failure must neither stop the blinking nor change the state; the screen stays as
    // the first 357 left it.
    report(status(357));
    EXPECT_TRUE(screen.isBlinking()) << "one blink timer";
    // Next starts a new run.
    pressNext();
    // Two starts: the first Next and the one pressed after the position error. Status 357 alone
    // does not restart anything.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c == "start 1"; }), 2);

    report(status(356));
    EXPECT_FALSE(screen.isBlinking());
    EXPECT_EQ(screen.subState(), app::run::kSubStateMeasuring);
    // While measuring, Next loses its row but Cancel keeps its own, so the run can still be ended.
    EXPECT_EQ(screen.frame().rowHeight(RunWizardView::kNextRow), 0);
    EXPECT_FALSE(screen.frame().button(RunWizardView::kNextRow)->isVisibleTo(screen.view())) << "a collapsed row is hidden";
    EXPECT_EQ(screen.frame().rowHeight(RunWizardView::kCancelRow), 30);

    for (int i = 0; i < 24; ++i) report(patch("AlgoValidationPatch", {0.5, 0.5, 0.5, 1.0}));
    EXPECT_EQ(screen.patchNumber(), 24);
    // The cast drops the fraction, so any progress from 48 up to but not including 49 passes,
    // matching the whole number shown in the text below.
    EXPECT_EQ(static_cast<int>(screen.progress()), 48);
    EXPECT_EQ(screen.frame().info->text(), QStringLiteral("%1...48%").arg(text("T_VALIDATION_IN_PROGRESS")));
    EXPECT_EQ(percents.back(), 48);
    // A patch without four components is not painted.
    report(patch("AlgoValidationPatch", {0.1, 0.1}));
    // The incomplete patch is not counted either. If it were, the 24 patches that follow would
    // bring the count to 49 instead of 48.
    EXPECT_EQ(screen.patchNumber(), 24);
    for (int i = 0; i < 24; ++i) report(patch("AlgoValidationPatch", {0.2, 0.2, 0.2, 1.0}));
    // Full progress comes with patch 48, made of the 24 before and the 24 after the rejected one.
    EXPECT_FLOAT_EQ(screen.progress(), 100.0F);
}

// The first position error after the program's start shows the normal
// placement picture first, then alternates with the failure picture every 0.5 s
// (each CTest case runs in a process of its own).
TEST_F(Screens, ValidationHandoverPositionErrorBlinksFromTheNormalPicture) {
    auto& screen = openScreen();
    pressNext();
    report(status(357));
    ASSERT_TRUE(screen.isBlinking());
    const QImage normal = app::run::runPicture(QStringLiteral("Calibration_bg.png"));
    const QImage failure = app::run::runPicture(QStringLiteral("Calibration_bg_fail.png"));
    // Keeps the loop from proving nothing: with equal pictures every step would match. Two images
    // that both failed to load would also compare equal and stop here.
    ASSERT_NE(normal, failure);
    // Four waits of 0.5 s see normal at 0.5 s, failure at 1.0 s, normal at 1.5 s and failure at
    // 2.0 s. The list holds pointers so that the message can tell which picture was expected.
    for (const QImage* expected : {&normal, &failure, &normal, &failure}) {
        wait(std::chrono::milliseconds(500));
        EXPECT_EQ(screen.frame().patchView->m_cBitmapImageRepObj(), *expected)
            << (expected == &normal ? "the normal picture" : "the failure picture");
    }
}

// Feeds one engine status per round into a measuring screen. A status with a text must stop the
// engine, show that text and, once answered, cancel the run and close the screen; one without a
// text must raise no pop-up.
TEST_F(Screens, ValidationRunStatusesWithAScriptedFacade) {
    struct Case {
        std::int64_t status;
        const char* popUp;  // null: none
    };
    const Case cases[] = {
        {383, "T_COMMUNICATION_ERROR_WITH_METER"}, {384, "T_COMMUNICATION_ERROR_WITH_MONITOR"},
        {385, "T_DEVICE_NOT_ATTACHED_TO_SCREEN"},  {382, "T_COMMUNICATION_ERROR_WITH_MONITOR"},
        {354, "T_VALIDATION_FAILED"},              {407, nullptr},
        {331, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        m_log.errors.clear();
        calls.clear();
        cancels.clear();
        displayChangeEvents.clear();
        openScreen();
        startMeasuring(*this);
        // Cleared only after measuring has begun, because opening and starting may set the tray
        // themselves and only the effect of the status is wanted.
        m_log.trayStates.clear();
        report(status(c.status));
        // An ASSERT, since errors[0] is read further down. For 407 and 331 it expects an empty
        // list, and the round ends there.
        ASSERT_EQ(m_log.errors.size(), c.popUp ? 1U : 0U);
        if (!c.popUp) continue;
        EXPECT_EQ(QString::fromStdString(m_log.errors[0]), text(c.popUp));
        EXPECT_EQ(m_log.trayStates, std::vector<std::int32_t>{}) << "the pop-up over the screen leaves the tray as the screen set it";
        // The order matters here: the stop is expected while the pop-up is still open, the cancel
        // only after OK.
        EXPECT_TRUE(contains(calls, "stop")) << "the engine stops at once";
        EXPECT_EQ(m_hub->getCurrentUIState(), eUIStateValidationRun) << "open while the pop-up is";
        pressErrorOk();
        settle();
        EXPECT_TRUE(contains(calls, "cancel")) << "closing the pop-up cancels the run";
        EXPECT_EQ(cancels, (std::vector<CancelFlags>{{true, true}})) << "the run has stopped; the close flag is set";
        EXPECT_EQ(displayChangeEvents, std::vector<std::int32_t>{0})
            << "the screen closes into the display-change handling";
    }
}

// Status 355 ends a run successfully. The screen stops the engine, becomes completed and opens the
// result, after which further statuses must have no effect.
TEST_F(Screens, ValidationHandoverSuccessOpensTheResultOnce) {
    openScreen();
    startMeasuring(*this);
    report(status(355));
    EXPECT_TRUE(contains(calls, "stop"));
    EXPECT_FALSE(inProgress);
    // Counts both screens made by this test: the validation screen is the first, the result the
    // second.
    EXPECT_EQ(m_screens.made, 2) << "the result screen";
    EXPECT_EQ(m_screen->subState(), app::run::kSubStateCompleted);
    // Status 354 would raise the validation-failed pop-up during a run, which makes it a telling
    // one to send after the end.
    report(status(354));
    EXPECT_TRUE(m_log.errors.empty()) << "statuses after the run are ignored";
}

// Success on a monitor whose picture mode has to be forced back: the result is not opened at once
// but waits for the engine, and here the 30 s time-out opens it. The last part checks that a
// second time-out adds no second result.
TEST_F(Screens, ValidationHandoverForcedPictureModeTimeOutOpensTheResultOnce) {
    // A multi-EDID monitor whose engine restart never comes back.
    pictureModeMonitor = true;
    forcedPictureModeChange = true;
    engineResetting = true;
    storedRecords = {{2, validation_test::storedRecord(2)}};
    openScreen();
    pressNext();  // leaves the picture-mode step
    startMeasuring(*this);
    report(status(355));
    EXPECT_EQ(forcedPictureMode, 2) << "the last calibration's picture mode";
    // A missing entry gives calls.end(), and end is not less than anything in the list, so the
    // comparison below also fails when the result was not kept at all.
    const auto kept = std::find(calls.begin(), calls.end(), std::string("keep for multi-EDID"));
    EXPECT_LT(kept, std::find(calls.begin(), calls.end(), std::string("force picture mode")))
        << "the result is kept before the picture mode changes";
    const int before = m_screens.made;
    // Clearing the flag does not open the result by itself: nothing has been made after 29 s, and
    // the screen appears with the 30th.
    engineResetting = false;
    wait(std::chrono::seconds(29));
    EXPECT_EQ(m_screens.made, before);
    wait(std::chrono::seconds(1));
    EXPECT_EQ(m_screens.made, before + 1) << "the time-out opens the result";
    // Calls the time-out handler again by hand and lets another minute pass; neither the extra
    // call nor a timer still running may open the result twice.
    m_screen->onForcePictureModeTimeOut();
    wait(std::chrono::seconds(60));
    EXPECT_EQ(m_screens.made, before + 1) << "once";
}

// The hot key cancels only while the screen offers it, and only once per run. It is tried before
// the start through the handler and then twice through the notification while measuring.
TEST_F(Screens, ValidationHandoverHotKeyCancelsOnce) {
    openScreen();
    m_screen->handleCancelHotKeyPressed();
    EXPECT_FALSE(contains(calls, "cancel")) << "no hint, no cancel";
    startMeasuring(*this);
    m_center.post(platform::Notification{"CANCEL_CALIBRATION_HOT_KEY_PRESSED", {}, {}});
    settle();
    inProgress = true;  // the facade has not ended the run yet
    m_center.post(platform::Notification{"CANCEL_CALIBRATION_HOT_KEY_PRESSED", {}, {}});
    settle();
    // The running flag was set again before the second press, so the single cancel shows that the
    // screen remembers its own request and does not rely on the engine being idle.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("cancel")), 1);
    // Both flags are false, unlike the {true, true} recorded when an engine error ends the run.
    EXPECT_EQ(cancels, (std::vector<CancelFlags>{{false, false}})) << "a user's cancel of a running validation";
    EXPECT_TRUE(displayChangeEvents.empty());
    EXPECT_FALSE(m_hub->readIsAutoAppRequest());
}

// On internal-pattern monitors the hint is on the information line: it counts
// while the screen shows it there, not while the line merely reads the same.
TEST_F(Screens, ValidationHandoverHotKeyOnAnInternalPatternMonitor) {
    internalPattern = true;
    const QString hint = text("T_CANCELCALIBRATION_VALIDATION_BY_HOT_KEY");
    struct Case {
        const char* what;
        bool positionFails;    // the information line shows the position error instead
        bool hintTextWritten;  // then something else writes the hint's text into the line
        int cancels;
    };
    const Case cases[] = {
        {"hint shown", false, false, 1},
        {"another text", true, false, 0},
        {"the hint's text, not shown by the screen", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        inProgress = false;
        auto& screen = openScreen();
        startMeasuring(*this);
        // The starting point for all three cases: the screen itself has put the hint on the line.
        // The later cases then take it away or imitate it.
        ASSERT_EQ(screen.frame().info->text(), hint);
        if (c.positionFails) report(status(357));
        // Writes the text into the label behind the screen's back. The line now reads like the
        // hint, yet zero cancels are expected, so comparing the label's text would not be enough.
        if (c.hintTextWritten) screen.frame().info->setText(hint);
        // Pressed twice in each case, so the expected 1 means exactly one cancel for two presses
        // and 0 means that neither press got through.
        for (int press = 0; press < 2; ++press) {
            inProgress = true;  // the facade has not ended the run yet
            m_center.post(platform::Notification{"CANCEL_CALIBRATION_HOT_KEY_PRESSED", {}, {}});
            settle();
        }
        EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("cancel")), c.cancels);
    }
}

// The same meter error as in the status table, but during an automated request: the text goes back
// as a reply, nobody has to press OK, and the run is cancelled without a separate stop. The
// request flag is cleared afterwards.
TEST_F(Screens, ValidationHandoverAutomatedErrorRepliesWithoutAPopUp) {
    openScreen();
    startMeasuring(*this);
    // Set after measuring has begun, so the wizard is walked by hand and only the handling of the
    // error is automated.
    m_hub->updateIsAutoAppRequest(true);
    automatedServing = true;
    report(status(383));
    EXPECT_TRUE(m_log.errors.empty());
    ASSERT_EQ(automatedErrors.size(), 1U);
    EXPECT_EQ(QString::fromStdString(automatedErrors[0]), text("T_COMMUNICATION_ERROR_WITH_METER"));
    EXPECT_TRUE(contains(calls, "cancel"));
    EXPECT_FALSE(contains(calls, "stop")) << "the automated path leaves the stop to the cancel";
    EXPECT_EQ(cancels, (std::vector<CancelFlags>{{true, true}}));
    EXPECT_FALSE(m_hub->readIsAutoAppRequest());
}

// A change of the attached instruments: nothing while the target's instrument
// is there; without it, a run in progress fails with the meter pop-up and an
// idle screen closes.
TEST_F(Screens, ValidationHandoverInstrumentListChange) {
    struct Case {
        const char* what;
        bool attached;
        bool measuring;
        std::size_t popUps;
        std::size_t closes;
    };
    // The columns are attached, measuring, pop-ups and closes. An unplugged instrument gives
    // either a pop-up or a close, depending on whether a run is going on, and not both.
    const Case cases[] = {
        {"still attached", true, true, 0, 0},
        {"unplugged while measuring", false, true, 1, 0},
        {"unplugged before the run", false, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.errors.clear();
        closes.clear();
        // The screen opens with the instrument present in all cases; only then is it taken away.
        calibratorAttached = true;
        inProgress = false;
        openScreen();
        if (c.measuring) startMeasuring(*this);
        // Must come before the notification, which carries no list of its own: the screen can
        // learn of the change only by asking for it.
        calibratorAttached = c.attached;
        m_center.post(platform::Notification{"CalibratorListUpdated", {}, {}});
        settle();
        EXPECT_EQ(m_log.errors.size(), c.popUps);
        if (c.popUps != 0 && !m_log.errors.empty()) {
            EXPECT_EQ(QString::fromStdString(m_log.errors[0]), text("T_COMMUNICATION_ERROR_WITH_METER"));
        }
        EXPECT_EQ(closes.size(), c.closes);
        if (!closes.empty()) {
            EXPECT_FALSE(closes[0]) << "not a display change";
        }
    }
}

// Raises the error pop-up from a worker thread and checks that nothing is shown until the GUI
// thread's event loop runs, and that the answer then cancels the run as usual.
TEST_F(Screens, ValidationHandoverErrorPopUpFromAWorkerThreadStaysOnTheGuiThread) {
    LogLines log;
    openScreen();
    startMeasuring(*this);
    // A copy taken before the call, so that a tray change made on the worker would show in the
    // comparison even though the list need not be empty.
    const std::vector<std::int32_t> traysBefore = trays;
    std::size_t seen = 0;
    callFromWorkerWhileReading([this] { m_screen->showErrorPopUp(text("T_COMMUNICATION_ERROR_WITH_METER")); },
                               [this, &seen] {
                                   // Touches the three places a pop-up would change. Adding them
                                   // into an outer variable makes the reads real ones that the
                                   // sanitizer can set against the worker's writes.
                                   seen = m_log.errors.size() + trays.size() + std::size_t(m_screen->subState());
                               });
    (void)seen;
    EXPECT_TRUE(m_log.errors.empty()) << "nothing shown from the worker";
    EXPECT_EQ(trays, traysBefore);
    // Runs the queued hand-over. The checks above had to come first, since from here on the pop-up
    // is expected.
    settle();
    ASSERT_EQ(m_log.errors.size(), 1U);
    ASSERT_FALSE(trays.empty());
    EXPECT_EQ(trays.back(), 4);
    pressErrorOk();
    settle();
    EXPECT_TRUE(contains(calls, "cancel"));
    // The whole request has to move to the GUI thread in one piece. If single setters were reached
    // on the worker instead, each would log its line.
    EXPECT_EQ(log.offGuiThread(), 0) << "no setter was reached off the GUI thread";
}

// The screen's pop-up goes away without its answer: closed by the program or
// replaced by another part's pop-up (the presenter then drops the screen's
// completion uncalled). The screen's buttons take clicks again.
TEST_F(Screens, ValidationRunPopUpGoneUnansweredGivesTheButtonsBack) {
    // Counts the buttons that track hovering, which serves here as the sign that they take clicks:
    // all rows before the pop-up, none while it is open, all again afterwards.
    const auto tracking = [this] {
        int on = 0;
        for (int row = 0; row < app::run::RunWizardView::kRowCount; ++row) {
            on += m_screen->frame().button(static_cast<app::run::RunWizardView::Row>(row))->hoverTracking() ? 1 : 0;
        }
        return on;
    };
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "closed");
        m_log.errors.clear();
        openScreen();
        ASSERT_EQ(tracking(), app::run::RunWizardView::kRowCount);
        m_screen->showErrorPopUp(text("T_COMMUNICATION_ERROR_WITH_METER"));
        settle();
        ASSERT_EQ(m_log.errors.size(), 1U);
        EXPECT_EQ(tracking(), 0) << "no clicks while the pop-up is open";
        // Imitates a pop-up that disappears: the completion is dropped without being called, so
        // the screen cannot rely on it to give the buttons back.
        m_log.completion = nullptr;
        m_log.errorOpen = false;
        if (replaced) {
            // The other pop-up belongs to someone else and has no completion, so answering it
            // tells the screen nothing directly.
            m_hub->showErrorDialog("another part's message", {});
            settle();
            pressErrorOk();
        }
        settle();
        EXPECT_EQ(tracking(), app::run::RunWizardView::kRowCount);
    }
}

// A setter called from another thread changes nothing there: it is logged and
// runs on the GUI thread.
TEST_F(Screens, ValidationHandoverSettersOffTheGuiThreadMoveToIt) {
    // Created before the screen, so lines logged while it opens would count as well.
    LogLines log;
    auto& screen = openScreen();
    // Looks the label up by name at each call. The first use checks for null, because the later
    // ones dereference the result.
    const auto tick = [&screen] {
        return screen.frame().tabView->findChild<QLabel*>(QStringLiteral("m_objImgTickCheckMeter"));
    };
    ASSERT_NE(tick(), nullptr);
    ASSERT_TRUE(tick()->isHidden());
    std::int32_t step = 0;
    callFromWorkerWhileReading([&screen] { screen.updateTickMark(1); },
                               [&screen, &step] { step = screen.currentValidationStep(); });
    (void)step;
    EXPECT_TRUE(tick()->isHidden()) << "not from the worker";
    EXPECT_EQ(screen.currentValidationStep(), 4);
    // Exactly one line for one misplaced call: the call was noticed on the worker, and running it
    // again on the GUI thread adds no further line.
    EXPECT_EQ(log.offGuiThread(), 1);
    settle();
    EXPECT_FALSE(tick()->isHidden());
    EXPECT_EQ(screen.currentValidationStep(), 1);
}

}  // namespace

namespace {

// Lets an automated request press the wizard's buttons itself and checks how far it gets. With the
// i1 Display Pro it passes the picture mode and starts; with the ColorMunki it passes the picture
// mode, reaching step 0, and stays there.
TEST_F(Screens, ValidationRunAutomatedRequestWalksTheWizard) {
    struct Case {
        std::int32_t instrument;
        bool pictureModes;
        bool starts;
        std::int32_t step;  // the tick step reached
    };
    const Case cases[] = {
        {app::run::instrument::kI1DisplayPro, true, true, 1},  // picture mode, then two Next for the instrument
        {app::run::instrument::kColorMunki, true, false, 0},   // the sensor is set by hand: the wizard waits
        {1, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instrument);
        instrument = c.instrument;
        pictureModeMonitor = c.pictureModes;
        // The record has to sit under the key the screen will look up: picture mode 2 on a monitor
        // with picture modes, 0 on one without.
        storedRecords = {{c.pictureModes ? 2 : 0, validation_test::storedRecord(c.pictureModes ? 2 : 0)}};
        calls.clear();
        inProgress = false;
        auto& screen = openScreen();
        m_hub->updateIsAutoAppRequest(true);
        screen.handleAutoTestAppRequest();
        // Gives the walk eight turns of 0.5 s, 4 s in all. For the waiting instrument the same
        // span shows that no start follows later.
        for (int i = 0; i < 8; ++i) wait(std::chrono::milliseconds(500));
        EXPECT_EQ(contains(calls, "start 1"), c.starts);
        EXPECT_EQ(screen.currentValidationStep(), c.step);
    }
}

}  // namespace

namespace {

// Fills the channel panel through scripted ports, then queries again with another channel in use.
// Checked are the size of the list, which must stay 100, and the selected item.
TEST_F(Screens, ValidationHandoverCA410ChannelsThroughItsPanel) {
    instrument = app::run::instrument::kCA410Serial;
    // Counted on the panel's worker thread, read on the test's.
    std::atomic<int> queries{0};
    // Captured by reference, so changing this string later changes what the port answers at the
    // next query, without opening a new screen.
    std::string inUse = "5";
    channelPorts.getAllChannelInfo = [&queries](std::array<std::string, 100>& channels) {
        ++queries;
        for (std::size_t i = 0; i < channels.size(); ++i) channels[i] = "CH" + std::to_string(i);
        return 30;
    };
    channelPorts.getSelectedChannelInfo = [&inUse](std::string& channel) {
        channel = inUse;
        return 30;
    };
    auto& screen = openScreen();
    const auto filled = [&](int expectedQueries) {
        // Waits for both the number of queries and the filled state, because the panel may still
        // count as filled from the first query when the second is asked for. The real sleep lets
        // the worker run, and the limit of 200 rounds turns a query that never comes into a failed
        // check instead of a hang.
        for (int i = 0; i < 200 && (queries.load() < expectedQueries || !screen.channelPanel().isFilled()); ++i) {
            wait(std::chrono::milliseconds(500));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        settle();
    };
    filled(1);
    ASSERT_EQ(queries.load(), 1);
    EXPECT_EQ(screen.channelPanel().channels().size(), 100U);
    // One item stands before the channels, so the index is the channel number plus one.
    EXPECT_EQ(screen.channelPanel().popUpButton()->indexOfSelectedItem(), 6) << "channel 5 is item 6";
    EXPECT_TRUE(contains(calls, "select 18"));

    // A second query replaces the list; a channel outside it selects nothing.
    inUse = "150";
    screen.updateValidationProcessView();
    filled(2);
    EXPECT_EQ(screen.channelPanel().channels().size(), 100U) << "replaced, not appended";
    // The names run from CH0 to CH99, so 150 matches none, and the earlier selection must be
    // cleared and not kept.
    EXPECT_EQ(screen.channelPanel().popUpButton()->indexOfSelectedItem(), -1);
}

// The CR-100's panel is the screen's "m_objViewUserCalibration": nothing opens
// it; filled, it reads both current numbers through the screen's ports, and Next hides it.
TEST_F(Screens, ValidationRunHoldsTheUserCalibrationPanel) {
    int matrixReads = 0;
    int matchReads = 0;
    // Has to be set before openScreen(), which builds the screen with these ports. The counters
    // are captured by reference so the test can see how often each port was asked.
    adjustPorts = [&](app::validation::ValidationScreenPorts& ports) {
        ports.userCalibration.getUserCalibModeInfo = [](int& mode) {
            mode = 1;
            return 30;
        };
        ports.userCalibration.getCurrentMatrixInfo = [&matrixReads](int& number) {
            ++matrixReads;
            number = 3;
            return 30;
        };
        ports.userCalibration.getCurrentMatchInfo = [&matchReads](int& number) {
            ++matchReads;
            number = 8;
            return 30;
        };
        ports.userCalibration.getUserMatrixInfo = [](std::vector<CR100Matrix>& list) {
            // The list's only entry carries number 3, the same number the current-matrix port
            // reports.
            list = {{3, "Studio"}};
            return 30;
        };
    };
    auto& screen = openScreen();
    auto* panel = screen.view()->findChild<QWidget*>(QStringLiteral("m_objViewUserCalibration"));
    ASSERT_EQ(panel, &screen.userCalibrationPanel());
    EXPECT_TRUE(panel->isHidden()) << "no step opens it";

    auto* next = screen.frame().button(RunWizardView::kNextRow);
    // Switched off on purpose, so that finding it enabled below can only be the panel's doing.
    next->setMbIsEnabled(false);
    // Retrieving comes first, then the update that shows what was read; the panel is hidden until
    // these two calls.
    screen.userCalibrationPanel().retrieveDataFromCR100();
    screen.userCalibrationPanel().updateUIForUserCalibration();
    EXPECT_EQ(matrixReads, 1);
    EXPECT_EQ(matchReads, 1) << "both numbers, whatever the mode";
    EXPECT_EQ(screen.userCalibrationPanel().currentMatchID(), 8);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(next->mbIsEnabled()) << "the panel turns the screen's Next on";

    pressNext();
    EXPECT_TRUE(panel->isHidden()) << "Next hides it";
}

}  // namespace

namespace {

// Initialize and Next act on the instrument as the calibration run screen's
// preparation does, with the validation's differences.
TEST_F(Screens, ValidationRunInstrumentStepsGoThroughThePreparation) {
    using namespace app::run::instrument;
    // Each row gives the instrument's state and the exact calls one Next must cause. A list
    // without "start 1" therefore also says that the run must not begin.
    struct Case {
        const char* what;
        std::int32_t instrument;
        std::uint16_t diffuser;
        int selectCode;
        std::vector<std::string> calls;  // in order
        const char* popUp;               // nothing when none
        std::int32_t subState;
    };
    // Diffuser 1 holds the wizard at preparing and 3 lets it go on to placing. The built-in sensor
    // and the maker's calibrator need no placing, so the same Next starts the run. A failing
    // re-selection shows the meter pop-up.
    const Case cases[] = {
        {"diffuser over the lens", kI1DisplayPro, 1, 0, {"uninit", "select 9"}, "T_DIFFUSER_RECOVERING_LENS",
         app::run::kSubStatePrepareCalibrator},
        {"diffuser away", kI1DisplayPro, 3, 0, {"uninit", "select 9"}, nullptr, app::run::kSubStatePlaceCalibrator},
        {"built-in sensor", kBuiltInSensor, 2, 0, {"uninit", "select 19", "sensor 2", "start 1", "in progress"}, nullptr,
         app::run::kSubStateStartRequested},
        {"maker's calibrator", kKestCalibrator, 2, 0, {"uninit", "start 1", "in progress"}, nullptr,
         app::run::kSubStateStartRequested},
        {"re-selection fails", 1, 2, 9, {"uninit", "select 1"}, "T_COMMUNICATION_ERROR_WITH_METER",
         app::run::kSubStatePlaceCalibrator},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        instrument = c.instrument;
        diffuser = c.diffuser;
        selectCode = c.selectCode;
        // The rows that start a run leave it marked as running, which would carry over into the
        // next round.
        inProgress = false;
        m_log.errors.clear();
        auto& screen = openScreen();
        // Cleared after opening, so the instrument calls made while the screen opens are not mixed
        // with those of Next.
        calls.clear();
        pressNext();
        // Compares the complete list, so a wrong order, an extra call or a missing one fails
        // alike.
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(screen.subState(), c.subState);
        if (c.popUp != nullptr) {
            ASSERT_EQ(m_log.errors.size(), 1U);
            EXPECT_EQ(QString::fromStdString(m_log.errors[0]), text(c.popUp));
            pressErrorOk();
            settle();
        } else {
            EXPECT_TRUE(m_log.errors.empty());
        }
    }
}

// Presses Initialize for an instrument that has the row and follows the calibration to its end:
// the call is recorded, the row disappears and Next becomes available.
TEST_F(Screens, ValidationRunInitializeCalibratesTheInstrument) {
    instrument = app::run::instrument::kI1Pro2;
    auto& screen = openScreen();
    ASSERT_GT(screen.frame().rowHeight(RunWizardView::kInitializeRow), 0);
    // Emits the button's signal directly, which reaches whatever is connected to it without a
    // simulated mouse click.
    Q_EMIT screen.frame().button(RunWizardView::kInitializeRow)->actionTriggered();
    // Up to 400 rounds with a 5 ms sleep, about 2 s of sleeping, while settle() handles what has
    // been posted. Running out of rounds is not reported here but by the checks that follow.
    for (int i = 0; i < 400 && !contains(recorded(), "start-up calibration"); ++i) {
        settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A second wait, because the calibration is recorded before the screen has finished with it;
    // the row and the button are checked only when Next is no longer busy.
    for (int i = 0; i < 400 && screen.isNextBusy(); ++i) {
        settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(contains(recorded(), "start-up calibration"));
    EXPECT_EQ(screen.frame().rowHeight(RunWizardView::kInitializeRow), 0) << "Initialize done: its row removed";
    EXPECT_TRUE(screen.frame().button(RunWizardView::kNextRow)->mbIsEnabled());
    EXPECT_EQ(screen.frame().info->text(), text("T_ALIGN_METER_SENSOR_CLICK_NEXT"));
}

}  // namespace

namespace {

// Gives -1 for a name that is not found, which matches no expected size, so a renamed caption
// fails the test. A font set in pixels has no positive point size, and then its pixel size is
// returned.
double pointSizeOf(QWidget& view, const char* name) {
    auto* label = view.findChild<QWidget*>(QString::fromLatin1(name));
    if (label == nullptr) return -1.0;
    const QFont font = label->font();
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
}

}  // namespace

// The target tables' captions by the first preferred language: the two
// colour-temperature captions 10 for fr, ru, it and es, the gamma captions 10
// for ja, every other caption 12.
TEST_F(Screens, ValidationRunCaptionSizesFollowTheLanguage) {
    // Both quantities have two captions, one for each target table, and both must follow the
    // language. Codes with a region, such as "fr-FR" or "es-419", have to count as their plain
    // language.
    struct Case {
        const char* language;
        double colourTemperature;
        double gamma;
    };
    for (const Case& c : {Case{"fr-FR", 10, 12}, Case{"ru", 10, 12}, Case{"it-IT", 10, 12}, Case{"es-419", 10, 12},
                          Case{"ja-JP", 12, 10}, Case{"en-US", 12, 12}}) {
        SCOPED_TRACE(c.language);
        // The override comes before openScreen(), so a new screen is built for each language.
        app::widgets::setPreferredLanguagesOverride(QStringList{QString::fromLatin1(c.language)});
        auto& screen = openScreen();
        for (const char* caption : {"m_objColorTempLbl", "m_objLblTargetColorTemperatureTextForNonPictureMode"}) {
            EXPECT_EQ(pointSizeOf(*screen.view(), caption), c.colourTemperature) << caption;
        }
        for (const char* caption : {"m_objLblTargetGammaPictureModeInfo", "m_objLblTargetGammaNonPictureModeInfo"}) {
            EXPECT_EQ(pointSizeOf(*screen.view(), caption), c.gamma) << caption;
        }
    }
    // The override is not part of the fixture and would stay in force for whatever runs next in
    // the process. The checks above are EXPECTs, which do not leave the test early, so a failed
    // one still reaches this line.
    app::widgets::setPreferredLanguagesOverride(std::nullopt);
}

// The built-in sensor's picture on the validation's first step follows the monitor's model.
TEST_F(Screens, ValidationRunBuiltInSensorPictureFollowsTheModel) {
    instrument = app::run::instrument::kBuiltInSensor;
    // Two models that share their first digits and letters but need different pictures; the names
    // are compared literally, one with its file ending and one without.
    for (const auto& [model, picture] : {std::pair{"27LVR05", "1Calibration_pell_bg2"},
                                         std::pair{"27LVX01", "1Calibration_pell_bg.png"}}) {
        SCOPED_TRACE(model);
        // Set before the screen opens, since the picture is checked right after opening with no
        // further step in between.
        modelName = model;
        auto& screen = openScreen();
        EXPECT_EQ(screen.frame().picture->property("pictureName").toString(), QString::fromLatin1(picture));
    }
}
