#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "shell/hub/IMainWindowController.h"

class QScreen;
class QWidget;

namespace app::window {

// What the main window asks of the engine facade, the application delegate and
// the tray. The program sets every port (shell/Ports.h); where a test leaves
// one empty, a query answers the neutral value given beside it and a command
// does nothing.
struct WindowPorts {
    // Engine facade: which calibration kinds the tab strip offers.
    std::function<bool()> canOrbelUIEnable;                 // false
    std::function<std::int64_t()> getOrbelExceptionalType;  // 0
    std::function<bool()> isCurrentMonitorSupportsDicom;    // false
    std::function<bool()> is3DLUTSupportedMonitor;          // false
    std::function<bool()> isHDRSupportedMonitor;            // false
    std::function<bool()> isInternalPatternMonitor;         // false

    // Instruments.
    std::function<std::int32_t()> getSelectedCalibratorType;  // 0
    std::function<void()> resetKestCalibrator;
    std::function<void()> unInitCalibrator;
    // Selects the instrument type again with the active measurement mode and its port.
    std::function<void(std::int32_t type)> setActiveCalibrator;
    std::function<bool(std::int32_t type)> isCalibratorConnected;  // false
    // Posts "NotificationInitKestCalibrator".
    std::function<void()> postInitKestCalibrator;

    // Screens: the one of the monitor under calibration and another one.
    std::function<QScreen*()> readCurrentOrbelScreen;     // none
    std::function<QScreen*()> readCurrentNonOrbelScreen;  // none

    // Engine.
    std::function<void(std::int32_t eventType)> onDisplayChangeEvent;
    std::function<void()> clearInternalPattern;
    std::function<bool()> isCalibrationInProgress;  // false

    // Application delegate.
    std::function<void(bool pluggedIn)> triggerDisplayChangeEvent;
    std::function<int()> displayChangeCount;  // 0
    std::function<bool()> isAppInitInProgress;  // false

    // Tray.
    std::function<void(std::int32_t state)> enableTrayMenu;
    std::function<void(bool hide)> hideTrayMenuDuringAppInit;

    // "MOUSE_KEY_PRESSED_NOTIFICATION" with the event code.
    std::function<void(std::int32_t code)> postMouseEvent;

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("canOrbelUIEnable", canOrbelUIEnable);
        visit("getOrbelExceptionalType", getOrbelExceptionalType);
        visit("isCurrentMonitorSupportsDicom", isCurrentMonitorSupportsDicom);
        visit("is3DLUTSupportedMonitor", is3DLUTSupportedMonitor);
        visit("isHDRSupportedMonitor", isHDRSupportedMonitor);
        visit("isInternalPatternMonitor", isInternalPatternMonitor);
        visit("getSelectedCalibratorType", getSelectedCalibratorType);
        visit("resetKestCalibrator", resetKestCalibrator);
        visit("unInitCalibrator", unInitCalibrator);
        visit("setActiveCalibrator", setActiveCalibrator);
        visit("isCalibratorConnected", isCalibratorConnected);
        visit("postInitKestCalibrator", postInitKestCalibrator);
        visit("readCurrentOrbelScreen", readCurrentOrbelScreen);
        visit("readCurrentNonOrbelScreen", readCurrentNonOrbelScreen);
        visit("onDisplayChangeEvent", onDisplayChangeEvent);
        visit("clearInternalPattern", clearInternalPattern);
        visit("isCalibrationInProgress", isCalibrationInProgress);
        visit("triggerDisplayChangeEvent", triggerDisplayChangeEvent);
        visit("displayChangeCount", displayChangeCount);
        visit("isAppInitInProgress", isAppInitInProgress);
        visit("enableTrayMenu", enableTrayMenu);
        visit("hideTrayMenuDuringAppInit", hideTrayMenuDuringAppInit);
        visit("postMouseEvent", postMouseEvent);
    }
};

// Calls a port when it is set; answers `fallback` when it is not.
template <class R, class... Args, class... Given>
R ask(const std::function<R(Args...)>& port, R fallback, Given&&... args) {
    return port ? port(std::forward<Given>(args)...) : fallback;
}

template <class... Args, class... Given>
void tell(const std::function<void(Args...)>& port, Given&&... args) {
    if (port) port(std::forward<Given>(args)...);
}

// The program's one error pop-up, laid over a host view.
struct ErrorDialogPort {
    std::function<void(const std::string& message, QWidget* host, IMainWindowController::PopupCompletion)> show;
    std::function<void()> close;
    std::function<bool()> isOpen;  // false

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("show", show);
        visit("close", close);
        visit("isOpen", isOpen);
    }
};

}  // namespace app::window
