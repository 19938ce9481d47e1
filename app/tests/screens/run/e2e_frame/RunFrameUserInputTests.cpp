#include <chrono>
#include <string>

#include <QKeySequence>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "ProgramHarness.h"
#include "ProgramOnItsOwnDisplay.h"
#include "RunFrameLabKit.h"
#include "facade/OrbelEngine.h"
#include "platform/Clock.h"
#include "screens/run/CalibrationProcessViewController.h"
#include "screens/run/RunStepTable.h"
#include "screens/run/RunWizardView.h"
#include "shell/window/MainWindowController.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/PaintedButton.h"

// Named: the test program is built as one unit with the other files here.
namespace run_frame_input_e2e {

using namespace std::chrono_literals;
using run_frame_e2e::pressable;
using run_frame_e2e::pressNextUntil;
using screen_test::ProgramHarness;

constexpr auto mainWindow = &ProgramHarness::mainWindow;
constexpr auto runScreen = &ProgramHarness::calibrationRunScreen;

using E2E = screen_test::ProgramWithASessionProfile;

std::int32_t subState() {
    const app::run::CalibrationProcessViewController* screen = runScreen();
    return screen != nullptr ? screen->subState() : -1;
}

// The calibration run screen opened from the main window on the lab's usual
// target, the engine started and the lab's instrument chosen.
bool openCalibrationRun(std::string* why) {
    if (!ProgramHarness::waitForEngine(1min, why) || !ProgramHarness::prepareWindowAndInstrument(why)) return false;
    ProgramHarness::setTarget(screen_test::labWhiteTarget());
    mainWindow()->launchCalibrationProcessViewController();
    return true;
}

// The user presses Next on the first step, and the pointer stays there while
// the instrument is prepared; on the sensor placement that follows, the
// press and release of that resting pointer go on to the next step.
TEST_F(E2E, RunFrameNextTakesTheClickOfThePointerRestingOnIt) {
    std::string why;
    ASSERT_TRUE(openCalibrationRun(&why)) << why;
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    app::widgets::PaintedButton* next = nullptr;
    ASSERT_TRUE(ProgramHarness::waitFor([&next] { return (next = pressable("m_objBtnNext")) != nullptr; }, 30s));
    ASSERT_EQ(subState(), app::run::kSubStatePrepareCalibrator);
    ProgramHarness::clickAsPointer(*next);
    ASSERT_TRUE(ProgramHarness::waitFor(
        [&next] {
            next = pressable("m_objBtnNext");
            return next != nullptr && subState() == app::run::kSubStatePlaceCalibrator;
        },
        1min))
        << "no sensor placement step (sub-state " << subState() << ")";

    QWidget* top = next->window();
    const QPoint centre = next->mapTo(top, next->rect().center());
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(ProgramHarness::waitFor([] { return subState() != app::run::kSubStatePlaceCalibrator; }, 10s))
        << "Next ignored the click" << ProgramHarness::describeState();
}

// The hint shown while the run measures names a key; that key, pressed in the
// program's window, cancels the run.
TEST_F(E2E, RunFrameCancelKeyNamedByTheHintCancelsTheRun) {
    std::string why;
    ASSERT_TRUE(openCalibrationRun(&why)) << why;
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    ASSERT_TRUE(pressNextUntil([] { return subState() == app::run::kSubStateMeasuring; }, 1min))
        << "the run did not reach its measuring phase";

    app::run::CalibrationProcessViewController* screen = runScreen();
    ASSERT_NE(screen, nullptr);
    const app::widgets::KestAttributedTextField* hint = screen->frame().cancelHint;
    ASSERT_TRUE(ProgramHarness::waitFor([hint] { return hint->isVisible() && !hint->text().isEmpty(); }, 10s));
    const QRegularExpressionMatch named =
        QRegularExpression(QStringLiteral("((?:(?:Ctrl|Alt|Shift|Meta)\\+)+\\w+)")).match(hint->text());
    ASSERT_TRUE(named.hasMatch()) << "the hint names no key: " << hint->text().toStdString();
    const QKeySequence key = QKeySequence::fromString(named.captured(1));
    ASSERT_EQ(key.count(), 1) << named.captured(1).toStdString();

    QWindow* window = mainWindow()->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QKeyCombination combination = key[0];
    QTest::keyClick(window, combination.key(), combination.keyboardModifiers());
    auto* engine = app::facade::OrbelEngine::sharedManager();
    EXPECT_TRUE(ProgramHarness::waitFor([engine] { return runScreen() == nullptr && !engine->isCalibrationInProgress(); },
                                        1min))
        << named.captured(1).toStdString() << " did not cancel the run" << ProgramHarness::describeState();
}

}  // namespace run_frame_input_e2e
