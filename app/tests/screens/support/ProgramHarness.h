#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QString>

#include "ProgramDisplay.h"

class QWidget;
struct MainViewData;

namespace app::program {
class Program;
}
namespace lab {
class LabApplication;
}
namespace app::run {
class CalibrationProcessViewController;
}
namespace app::window {
class ISetupScreenController;
class MainWindowController;
}  // namespace app::window
namespace app::widgets {
class KestCustomButton;
}

namespace screen_test {

// A lab clock at a hundredth of real time, for a test's body once the program
// runs: the calibration run screen's 300 s wait for the engine's sensor check
// then outlasts a loaded machine's delays (at the lab's own "no waiting" it
// can run out before the engine answers), and a run still takes seconds.
inline constexpr double kLoadedMachinePace = 0.01;

// The main program in the test's own process, on the virtual lab named by
// LUMIVANE_LAB (set by the test before it is made; the lab's own time scale
// holds). Screens are found and clicked by their object names; every wait is
// bounded and keeps the event loop running.
class ProgramHarness {
public:
    ProgramHarness();
    ~ProgramHarness();
    ProgramHarness(const ProgramHarness&) = delete;
    ProgramHarness& operator=(const ProgramHarness&) = delete;

    // Runs the program's first start-up stage.
    void start();
    // The lab the program runs on; null without one.
    lab::LabApplication* lab() const;
    app::program::Program& program() const { return *m_program; }

    // Keeps the event loop running until `done` answers true or `limit` has
    // passed; answers whether it became true.
    static bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit);
    // " (UI state N; message: ...)": the UI state and the messages shown, for failure texts.
    static std::string describeState();

    // A visible widget of the program with the object name, or null.
    static QWidget* findNamed(const QString& name);
    // Waits (bounded) for the named widget to be visible and enabled, then
    // clicks its centre; answers false when it did not appear.
    static bool click(const QString& name, std::chrono::milliseconds limit);
    // Clicks a shown button as the pointer does: moves onto it, then presses and releases.
    static void clickAsPointer(QWidget& button);
    // Presses a painted button as the pointer does and waits until `took`; a press the
    // window did not take (its tracking still off after the start-up) is then made by the
    // button's action. Answers whether `took` became true within `limit`.
    static bool press(QWidget& button, const std::function<bool()>& took, std::chrono::milliseconds limit);
    // Waits (at most 20 s) for a set-up tab's Start to be shown and enabled, then
    // presses it as above; answers whether the calibration run screen opened (within 10 s).
    static bool pressToRunScreen(app::widgets::KestCustomButton& start);
    // Closes the error messages shown over `window` with their OK buttons, as the
    // user does (a closed message may be deleted); false with the one that stayed.
    static bool closeShownMessages(QWidget& window, std::string* why);

    // The program's main window; null until the hub has made it.
    static app::window::MainWindowController* mainWindow();
    // The calibration run screen the main window holds; null when none is open.
    static app::run::CalibrationProcessViewController* calibrationRunScreen();

    // The shared run scenario on the program's main window. Each answers
    // false with the reason in `why` when a step did not come in time.
    // Waits for the engine to be initialised and the main window made.
    static bool waitForEngine(std::chrono::milliseconds limit, std::string* why = nullptr);
    // Makes `target` the current calibration target (its mode the current mode).
    static void setTarget(const MainViewData& target);
    // Shows the main window as the user sees it (the first start's tutorial closed)
    // and makes the lab's i1Display Pro the facade's selected instrument, which the
    // set-up tabs choose first; answers false, with the reason, without them.
    static bool prepareWindowAndInstrument(std::string* why = nullptr);
    // Presses the main view's tab button named `button` as the pointer does and
    // answers the set-up tab of UI state `state` the main window then made; null
    // (with the reason in `why`) when none.
    static app::window::ISetupScreenController* openSetupTab(const QString& button, std::int32_t state,
                                                             std::string* why = nullptr);
    // Opens the calibration run screen and drives its wizard as the user does
    // (Next at each step until the run starts), then waits for the result screen.
    // Both runs go at least at kLoadedMachinePace.
    static bool calibrateToResult(std::chrono::milliseconds limit, std::string* why = nullptr);
    // Opens the calibration run screen and drives its wizard as the user does
    // until the engine's run has started (the facade records its run thread);
    // the run goes on, at the caller's pace.
    static bool startCalibrationRun(std::chrono::milliseconds limit, std::string* why = nullptr);
    // Opens the validation run screen (from the calibration result, as its
    // button does), starts it and waits for the validation result screen.
    // `prepare`, when given, acts on the opened screen first (as the user does
    // before the run's Next, e.g. choosing a probe's channel).
    static bool validateToResult(std::chrono::milliseconds limit, std::string* why = nullptr,
                                 const std::function<void(QWidget&)>& prepare = {});
    // Presses the main view's Validation tab as the pointer does (once the
    // tab is enabled), then drives the validation run screen it opens to the result.
    static bool validateFromMainView(std::chrono::milliseconds limit, std::string* why = nullptr);
    // Both in turn.
    static bool calibrateThenValidate(std::chrono::milliseconds limit, std::string* why = nullptr);

private:
    ProgramDisplay m_display;  // first: the program ends before its display
    std::unique_ptr<app::program::Program> m_program;
};

}  // namespace screen_test
