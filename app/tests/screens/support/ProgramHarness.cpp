/*
 * Runs the main program in the test's process and works its windows by sending mouse events and
 * polling until a condition holds. The waits go through `waitFor`, which runs the Qt event loop
 * between polls, so program and test take turns on one thread. Steps find the main window through
 * `UIManager` and press buttons; the two run drivers then press Next until the UI state or the
 * engine shows the goal. `start` and usually `waitForEngine` come before the run scenarios, which
 * need the main window. Failures come back as false or null, often with a reason in `why`.
 */
#include "ProgramHarness.h"

#include <algorithm>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include "facade/OrbelEngine.h"
#include "manager/DIRIAppManager.h"
#include "metrova/CalibratorTypes.h"
#include "platform/Clock.h"
#include "screens/data/MainViewData.h"
#include "screens/run/CalibrationProcessViewController.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/program/Program.h"
#include "shell/window/MainViewController.h"
#include "shell/window/MainWindowController.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestErrorPopUpViewController.h"
#include "widgets/PaintedButton.h"

namespace screen_test {
namespace {

using namespace std::chrono_literals;

// Answers false in each case, so a caller can record the reason and leave in one `return`; with a
// null `why` the text is dropped.
bool fail(std::string* why, std::string reason) {
    if (why != nullptr) *why = std::move(reason);
    return false;
}

// The UI state and the texts of the messages shown over the program's windows.
std::string stateText() {
    std::string text = " (UI state " + std::to_string(UIManager::sharedManager().getCurrentUIState());
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // `findChildren` searches the whole tree below each top-level widget, so a message nested
        // deep in a window is found too.
        for (const auto* message : top->findChildren<app::widgets::KestErrorPopUpViewController*>()) {
            if (message->isVisible()) text += "; message: " + message->readCurrentMessage().toStdString();
        }
    }
    return text + ")";
}

// The run screen's wizard button with the name, when it can be pressed now.
app::widgets::PaintedButton* pressableButton(QWidget& screen, const QString& name) {
    auto* button = screen.findChild<app::widgets::PaintedButton*>(name);
    // A widget squeezed to no height can still count as visible, so the height is tested as well;
    // a click at its centre would hit nothing.
    if (button == nullptr || !button->isVisible() || !button->isEnabled() || button->height() <= 0) return nullptr;
    return button;
}

}  // namespace

std::string ProgramHarness::describeState() { return stateText(); }

ProgramHarness::ProgramHarness() : m_program(std::make_unique<app::program::Program>()) {}

// The program goes first, then one pass of the event loop runs what its teardown left queued.
// `m_display` is still alive here, since members are destroyed only after this body.
ProgramHarness::~ProgramHarness() {
    m_program.reset();
    QApplication::processEvents();
}

void ProgramHarness::start() { m_program->start(); }

lab::LabApplication* ProgramHarness::lab() const { return m_program->labApplication(); }

app::window::MainWindowController* ProgramHarness::mainWindow() {
    // The cast answers null both when the hub holds no window yet and when it holds one of another
    // type, so callers need a single null check.
    return dynamic_cast<app::window::MainWindowController*>(UIManager::sharedManager().readMainWindowController());
}

app::run::CalibrationProcessViewController* ProgramHarness::calibrationRunScreen() {
    app::window::MainWindowController* window = mainWindow();
    return window != nullptr ? dynamic_cast<app::run::CalibrationProcessViewController*>(window->calibrationProcess())
                             : nullptr;
}

// `done` is asked before the clock, so a condition that already holds succeeds even with a limit
// of zero and without running an event. On success no event runs between the last `done` and the
// return, so a pointer that `done` stored is still fresh. An event handler that runs long can
// carry the wait past `limit`.
bool ProgramHarness::waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() >= limit.count()) return false;
        // Events are handled for up to about 10 ms a pass; the short sleep after it keeps an idle
        // wait from spinning the processor.
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

QWidget* ProgramHarness::findNamed(const QString& name) {
    for (QWidget* widget : QApplication::allWidgets()) {
        // Hidden widgets are passed over, so a second widget of the same name that is not shown
        // does not hide the visible one.
        if (widget->objectName() == name && widget->isVisible()) return widget;
    }
    return nullptr;
}

bool ProgramHarness::click(const QString& name, std::chrono::milliseconds limit) {
    QWidget* target = nullptr;
    const bool isShown = waitFor(
        [&] {
            // Looked up anew at each poll, because events handled in between may delete or replace
            // the widget.
            target = findNamed(name);
            return target != nullptr && target->isEnabled();
        },
        limit);
    if (!isShown) return false;
    // Sent straight to the widget, unlike `clickAsPointer`, which goes through the window and so
    // depends on what lies under the point.
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
    return true;
}

void ProgramHarness::clickAsPointer(QWidget& button) {
    QWidget* top = button.window();
    // The events go to the window, so the centre is needed in its coordinates: a 100x30 button at
    // (40,20) has its own centre at (49,14), which becomes (89,34).
    const QPoint centre = button.mapTo(top, button.rect().center());
    if (QWindow* handle = top->windowHandle()) {
        // In from outside: a button whose tracking was off meanwhile sees the pointer enter again.
        for (const QPoint point : {QPoint(0, 0), centre}) {
            // The cursor is placed in screen coordinates while the move event takes window
            // coordinates; both name the same point, so code that asks for the cursor's position
            // agrees with the event.
            QCursor::setPos(top->mapToGlobal(point));
            QTest::mouseMove(handle, point);
        }
        QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, centre);
    } else {
        // Without a native window handle there is nothing to send window events to, so the click
        // goes to the widget itself.
        QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, button.rect().center());
    }
}

bool ProgramHarness::waitForEngine(std::chrono::milliseconds limit, std::string* why) {
    // Steady for a second: a display change right after the start restarts the engine.
    QElapsedTimer steady;
    // The lambda carries `steady` from poll to poll. If the engine is ready at 400 ms, drops out
    // at 900 ms and is ready again at 1200 ms, the wait succeeds at about 2200 ms; a limit under
    // one second therefore cannot succeed.
    const bool started = waitFor(
        [&steady] {
            const auto* engine = app::facade::OrbelEngine::sharedManager();
            const app::window::MainWindowController* window = mainWindow();
            const bool ready = engine != nullptr && engine->readPellInitializationStatus() == 1 &&
                               !engine->readIsAppInitInProgress() && window != nullptr;
            if (!ready) {
                // Dropping the timer makes the next ready poll start the second from zero.
                steady.invalidate();
                return false;
            }
            if (!steady.isValid()) steady.start();
            return steady.elapsed() >= 1000;
        },
        limit);
    return started || fail(why, "the engine did not start on the lab");
}

void ProgramHarness::setTarget(const MainViewData& target) {
    UIManager& hub = UIManager::sharedManager();
    // The hub gets a copy of its own, so the caller's `target` need not outlive this call.
    hub.updateCurrentCalibrationData(std::make_shared<MainViewData>(target));
    hub.updateCurrentCalibrationMode(target.calibrationMode);
}

namespace {

// Presses the run screen's Next as the pointer does at each step of its
// wizard until `reached` holds (`goal` names it); a step that prepares the
// instrument turns the buttons off meanwhile, and the start turns Next off.
bool driveRunUntil(app::window::MainWindowController& window, bool validation, const std::function<bool()>& reached,
                   const std::string& goal, std::chrono::milliseconds limit, std::string* why) {
    const std::string kind = validation ? "validation" : "calibration";
    // Asked again on each use and not kept, since the events run between presses can close the
    // screen.
    auto runScreen = [&window, validation] {
        return validation ? window.validationProcess() : window.calibrationProcess();
    };
    QElapsedTimer elapsed;
    elapsed.start();
    bool done = false;
    // The goal is tested before the time, so one reached during the last pause still counts.
    while (!(done = reached())) {
        if (elapsed.elapsed() >= limit.count()) break;
        app::window::IRunScreenController* screen = runScreen();
        // `goal` is a bare verb phrase such as "reach its result", so that it fits both this
        // sentence and the "did not" one at the end.
        if (screen == nullptr) return fail(why, "the " + kind + " run screen closed before it could " + goal + stateText());
        // Untracked while the instrument is prepared: the pointer's press would not count yet.
        app::widgets::PaintedButton* next = pressableButton(*screen->view(), QStringLiteral("m_objBtnNext"));
        if (next != nullptr && next->hoverTracking()) ProgramHarness::clickAsPointer(*next);
        // A condition that never holds turns the wait into a 100 ms pause with the event loop
        // running, which gives the wizard time to react before Next is looked at again.
        ProgramHarness::waitFor([] { return false; }, 100ms);
    }
    if (done) return true;
    std::string next = " (no run screen)";
    // Time has run out: the text lists the properties that decide whether Next was pressed, to
    // show which one held the wizard up.
    if (app::window::IRunScreenController* screen = runScreen()) {
        const auto* button = screen->view()->findChild<app::widgets::PaintedButton*>(QStringLiteral("m_objBtnNext"));
        next = button == nullptr ? " (no Next)"
                                 : " (Next visible " + std::to_string(button->isVisible()) + ", enabled " +
                                       std::to_string(button->isEnabled()) + ", height " +
                                       std::to_string(button->height()) + ", tracking " +
                                       std::to_string(button->hoverTracking()) + ")";
    }
    return fail(why, "the " + kind + " did not " + goal + stateText() + next);
}

bool driveRunToResult(app::window::MainWindowController& window, bool validation, std::int32_t result,
                      std::chrono::milliseconds limit, std::string* why) {
    // The state has to equal `result` at the moment of a poll, roughly every 100 ms; one that
    // comes and goes between two polls is not noticed.
    return driveRunUntil(
        window, validation, [result] { return UIManager::sharedManager().getCurrentUIState() == result; },
        "reach its result", limit, why);
}

}  // namespace

bool ProgramHarness::prepareWindowAndInstrument(std::string* why) {
    app::window::MainWindowController* window = mainWindow();
    if (window == nullptr) return fail(why, "no main window");
    // A window already visible is left alone, so the call can be repeated.
    if (window->window() == nullptr || !window->window()->isVisible()) window->showWindow();
    if (window->isTutorialViewOpen()) window->closeTutorialViewController();
    auto* engine = app::facade::OrbelEngine::sharedManager();
    if (engine == nullptr || engine->m_ptrObjMCCAppManager() == nullptr) return fail(why, "no application manager");
    engine->m_ptrObjMCCAppManager()->recordActiveCalibrator(e_CALIBRATOR_I1DISPLAY_PRO, e_MODE_DEFAULT);
    return true;
}

// Works in two rounds: the pointer's click gets at most 3 s, then the button's signal is emitted
// and `took` gets a fresh `limit`. With 10 s that is up to about 13 s in all. `took` should
// describe a lasting change, since a press that takes effect late is followed by a second trigger.
bool ProgramHarness::press(QWidget& button, const std::function<bool()>& took, std::chrono::milliseconds limit) {
    const QPointer<QWidget> pressed(&button);  // a press may close and delete the button's view
    clickAsPointer(button);
    if (waitFor(took, std::min<std::chrono::milliseconds>(limit, 3s))) return true;
    // If the button was deleted meanwhile, the weak pointer gives null and the cast too, so
    // nothing is emitted; the same holds for a widget that is no `PaintedButton`. The last wait
    // still runs.
    if (auto* painted = qobject_cast<app::widgets::PaintedButton*>(pressed.data())) Q_EMIT painted->actionTriggered();
    return waitFor(took, limit);
}

bool ProgramHarness::pressToRunScreen(app::widgets::KestCustomButton& start) {
    // The button's own `mbIsEnabled` flag is polled here, not the widget's `isEnabled`. `start` is
    // held by reference, so it must survive the wait.
    if (!waitFor([&start] { return start.isVisible() && start.mbIsEnabled(); }, 20s)) return false;
    return press(start, [] { return UIManager::sharedManager().getCurrentUIState() == eUIStateCalibrationRun; }, 10s);
}

bool ProgramHarness::closeShownMessages(QWidget& window, std::string* why) {
    // Held weakly from the start: closing one message may delete another.
    std::vector<QPointer<app::widgets::KestErrorPopUpViewController>> shown;
    // The list is taken once: a message that opens while these are being closed is not in it.
    for (auto* message : window.findChildren<app::widgets::KestErrorPopUpViewController*>()) shown.emplace_back(message);
    for (const QPointer<app::widgets::KestErrorPopUpViewController>& message : shown) {
        if (message.isNull() || !message->isVisible()) continue;
        // Read before the press, because afterwards the message may be gone and the failure text
        // could not name it.
        const std::string text = message->readCurrentMessage().toStdString();
        // The lambda copies the weak pointer, so a message deleted by the press reads as null and
        // counts as closed.
        if (!press(*message->okButton(), [message] { return message.isNull() || !message->isVisible(); }, 5s)) {
            return fail(why, "the message stayed: " + text);
        }
    }
    return true;
}

app::window::ISetupScreenController* ProgramHarness::openSetupTab(const QString& button, std::int32_t state,
                                                                 std::string* why) {
    app::window::MainWindowController* window = mainWindow();
    auto* view = window != nullptr ? dynamic_cast<app::window::MainViewController*>(window->mainViewController()) : nullptr;
    if (view == nullptr) {
        // `fail` is called only to write the reason; its false cannot serve as the pointer this
        // method returns.
        fail(why, "no main view" + stateText());
        return nullptr;
    }
    QWidget* shown = nullptr;
    if (!waitFor([&] { return (shown = findNamed(button)) != nullptr && shown->isVisible(); }, 10s)) {
        fail(why, "tab button " + button.toStdString() + " not shown" + stateText());
        return nullptr;
    }
    // The tab's screen for `state` existing is the proof that the press worked. If it already
    // existed, the first check after the click succeeds at once.
    if (!press(*shown, [&] { return view->setupScreen(state) != nullptr; }, 10s)) {
        fail(why, "no tab after pressing " + button.toStdString() + stateText());
        return nullptr;
    }
    return view->setupScreen(state);
}

bool ProgramHarness::calibrateToResult(std::chrono::milliseconds limit, std::string* why) {
    // The larger value wins: a scale of 0 is raised to 0.01, while 1 stays 1. The object has to
    // live to the end of the method so that it covers the run.
    const platform::ScopedTimeScale pace(std::max(platform::Clock::timeScale(), kLoadedMachinePace));
    app::window::MainWindowController* window = mainWindow();
    if (window == nullptr) return fail(why, "no main window");
    // The user presses Next in the shown window.
    if (window->window() == nullptr || !window->window()->isVisible()) window->showWindow();
    // A first start shows the tutorial over the window; the user closes it.
    if (window->isTutorialViewOpen()) window->closeTutorialViewController();
    window->launchCalibrationProcessViewController();
    if (window->calibrationProcess() == nullptr) return fail(why, "the calibration run screen did not open" + stateText());
    if (!driveRunToResult(*window, false, eUIStateCalibrationResult, limit, why)) return false;
    // The UI state can change before the result widget is visible, so the widget gets a wait of
    // its own, 5 s on top of `limit`.
    const bool shown = waitFor([] { return findNamed(QStringLiteral("CalibrationResultViewController")) != nullptr; }, 5s);
    return shown || fail(why, "the calibration result screen is not shown" + stateText());
}

bool ProgramHarness::startCalibrationRun(std::chrono::milliseconds limit, std::string* why) {
    app::window::MainWindowController* window = mainWindow();
    const auto* engine = app::facade::OrbelEngine::sharedManager();
    if (window == nullptr || engine == nullptr) return fail(why, "no main window or engine");
    if (window->window() == nullptr || !window->window()->isVisible()) window->showWindow();
    if (window->isTutorialViewOpen()) window->closeTutorialViewController();
    window->launchCalibrationProcessViewController();
    if (window->calibrationProcess() == nullptr) return fail(why, "the calibration run screen did not open" + stateText());
    return driveRunUntil(
        *window, false, [engine] { return engine->isCalibrationInProgress() && engine->readAlgorithmThread() != 0; },
        "start its run", limit, why);
}

bool ProgramHarness::validateToResult(std::chrono::milliseconds limit, std::string* why,
                                      const std::function<void(QWidget&)>& prepare) {
    const platform::ScopedTimeScale pace(std::max(platform::Clock::timeScale(), kLoadedMachinePace));
    app::window::MainWindowController* window = mainWindow();
    if (window == nullptr) return fail(why, "no main window");
    // From the calibration result: its Validation button, as the pointer presses it.
    if (QWidget* result = findNamed(QStringLiteral("CalibrationResultViewController"))) {
        auto* button = result->findChild<app::widgets::PaintedButton*>(QStringLiteral("m_ValidationBtn"));
        if (button == nullptr || !button->isVisible()) return fail(why, "the calibration result has no Validation");
        clickAsPointer(*button);
        // The answer is not used, because the check for a null `validationProcess` below covers a
        // timeout in this branch and a failed launch in the other.
        waitFor([window] { return window->validationProcess() != nullptr; }, 5s);
    } else {
        window->launchValidationProcessViewController(1);
    }
    if (window->validationProcess() == nullptr) {
        std::string where;
        // Looked up again, since events have run since the click and the result screen may have
        // closed. The button's place and the window's size show whether the click could land
        // inside the window.
        if (QWidget* result = findNamed(QStringLiteral("CalibrationResultViewController"))) {
            if (auto* button = result->findChild<app::widgets::PaintedButton*>(QStringLiteral("m_ValidationBtn"))) {
                const QPoint at = button->mapTo(button->window(), button->rect().center());
                where = " (Validation at " + std::to_string(at.x()) + "," + std::to_string(at.y()) + " in " +
                        std::to_string(button->window()->width()) + "x" + std::to_string(button->window()->height()) +
                        ", enabled " + std::to_string(button->isEnabled()) + ", tracking " +
                        std::to_string(button->hoverTracking()) + ")";
            }
        }
        return fail(why, "the validation run screen did not open" + stateText() + where);
    }
    // An empty function tests false and is skipped. The call comes before the driver's first press
    // of Next, so what it sets is in place when the wizard moves on.
    if (prepare) prepare(*window->validationProcess()->view());
    return driveRunToResult(*window, true, eUIStateValidationResult, limit, why);
}

bool ProgramHarness::validateFromMainView(std::chrono::milliseconds limit, std::string* why) {
    const platform::ScopedTimeScale pace(std::max(platform::Clock::timeScale(), kLoadedMachinePace));
    app::window::MainWindowController* window = mainWindow();
    if (window == nullptr) return fail(why, "no main window");
    QWidget* tab = nullptr;
    if (!waitFor([&] { return (tab = findNamed(QStringLiteral("Validation"))) != nullptr && tab->isVisible(); }, 10s)) {
        return fail(why, "the main view shows no Validation tab" + stateText());
    }
    // The tab is known here only as a `QWidget`, so its flag is read as a property by name; a
    // widget without that property would read as false and end in the timeout. This wait and the
    // ones around it have their own 10 s, and `limit` covers only the run.
    if (!waitFor([&] { return tab->property("mbIsEnabled").toBool(); }, 10s)) {
        return fail(why, "the main view's Validation tab stays disabled" + stateText());
    }
    if (!press(*tab, [window] { return window->validationProcess() != nullptr; }, 10s)) {
        return fail(why, "the Validation tab opened no validation run screen" + stateText());
    }
    return driveRunToResult(*window, true, eUIStateValidationResult, limit, why);
}

bool ProgramHarness::calibrateThenValidate(std::chrono::milliseconds limit, std::string* why) {
    // Validation is tried only after a successful calibration, whose shown result screen is where
    // it finds its button. Each run gets the full `limit`, so the pair may take twice as long.
    return calibrateToResult(limit, why) && validateToResult(limit, why);
}

}  // namespace screen_test
