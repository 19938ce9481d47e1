#pragma once

#include <functional>
#include <memory>

#include "shell/program/ProgramScreens.h"
#include "screens/result/FacadeResultPorts.h"
#include "shell/program/ErrorPopupPresenter.h"
#include "shell/window/MainViewPorts.h"
#include "shell/window/WindowPorts.h"

class UIManager;

namespace platform {
class NotificationCenter;
}
namespace platform::qt {
class DistributedNotifications;
class MainThreadDispatcher;
}  // namespace platform::qt
namespace app::events {
class DisplayEventCoordinator;
}
namespace app::facade {
class OrbelEngine;
}
namespace app::autotest {
class AutomatedRunDuties;
}  // namespace app::autotest
namespace app::shell {
class PreferenceManager;
}
namespace app::window {
class MainWindowController;
}

namespace app::program {

class ProgramInstruments;

class TrayMenu;

// What the program's main window is made of; each must outlive it.
struct ProgramWindowParts {
    UIManager& hub;
    TrayMenu& tray;
    platform::qt::DistributedNotifications& distributed;
    platform::NotificationCenter& center;
    platform::qt::MainThreadDispatcher& dispatcher;
    shell::PreferenceManager& preferences;
    // The engine facade; without one the window offers no calibration and starts no run.
    facade::OrbelEngine* engine = nullptr;
    // The attached instruments the set-up tabs list; none: the engine's active instrument alone.
    ProgramInstruments* instruments = nullptr;
    // The display-event handling, made after the window's factory; null until then.
    std::function<events::DisplayEventCoordinator*()> events = {};
    // What the run and result screens do for an outside automated test; null for nothing.
    autotest::AutomatedRunDuties* automatedDuties = nullptr;
    // The automatic calibration's restoring of the window after its run; made after the window.
    std::function<void()> handlePellWindowStateForAutoCalibration = {};
};

// The program's main window: the main window controller on the placeholder
// screens and the run screens and calibration result screen, with the one error pop-up, the tray and the engine facade behind
// its ports. Installs itself as the hub's window factory; when destroyed it
// destroys the hub's window and removes the factory. Main thread only.
class ProgramWindow {
public:
    explicit ProgramWindow(ProgramWindowParts parts);
    ~ProgramWindow();
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;

    // The window the hub made, if any.
    window::MainWindowController* window() const;
    ErrorPopupPresenter& errorPopup() { return m_errorPopup; }
    const ErrorPopupPresenter& errorPopup() const { return m_errorPopup; }

    // Drops the widgets of the hub's window while the application object exists.
    void releaseWidgets();

private:
    std::unique_ptr<window::MainWindowController> makeWindow();
    // The calibration run screen on the engine facade.
    ProgramScreens::RunScreenMaker calibrationRunMaker();
    // The validation run screen on the engine facade.
    ProgramScreens::RunScreenMaker validationRunMaker();
    // The validation result screen on the hub's result and the engine facade.
    ProgramScreens::ResultScreenMaker validationResultMaker();
    // The calibration result screen on the engine facade.
    ProgramScreens::ResultScreenMaker calibrationResultMaker();
    // What the end of a run and the result screen need of the program.
    result::ProgramResultHooks resultHooks() const;
    window::WindowPorts windowPorts() const;
    window::MainViewPorts mainViewPorts() const;
    // The set-up tab of a UI state: the settings screen, the slider's 1D LUT
    // stand-in, or a named placeholder.
    std::unique_ptr<window::ISetupScreenController> makeSetupScreen(std::int32_t state) const;

    ProgramWindowParts m_parts;
    ErrorPopupPresenter m_errorPopup;
    std::unique_ptr<ProgramScreens> m_screens;
};

}  // namespace app::program
