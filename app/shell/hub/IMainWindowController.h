#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

// Everything the hub asks of the main window and its error pop-up. The main
// window controller implements it; every call runs on the main thread.
class IMainWindowController {
public:
    // Called with the pop-up's origin and how it was closed.
    using PopupCompletion = std::function<void(std::int32_t origin, std::int32_t flow)>;

    virtual ~IMainWindowController() = default;

    virtual void showWindow() = 0;
    virtual void refreshMainWindowView() = 0;
    virtual void initiailizeView() = 0;
    // The screen of a T_E_UI_STATE value.
    virtual void loadDesiredView(std::int32_t view) = 0;

    virtual void launchCalibrationProcessViewController() = 0;
    virtual void closeCalibrationProcessViewController(bool showResult, bool clearPattern) = 0;
    virtual void launchCalibrationResultUI() = 0;
    virtual void closeCalibrationResultUI() = 0;
    // Source: 1 the main view, 2 the calibration result screen.
    virtual void launchValidationProcessViewController(std::int32_t source) = 0;
    virtual void closeValidationProcessViewController(bool showResult) = 0;
    virtual void launchValidationResultUI() = 0;
    virtual void closeValidationResultUI() = 0;
    virtual void closeTutorialViewController() = 0;
    virtual void closeConfigureReservationUI() = 0;
    // The screen is named by its T_E_UI_STATE value.
    virtual void normalizeFullScreenForViewController(std::int32_t screen) = 0;
    virtual void monitorUSBCablePluggedIn() = 0;
    virtual void monitorUSBCablePluggedOut() = 0;
    virtual void hideMainWindowView(const std::vector<std::int32_t>& views) = 0;
    virtual void movePellAppToMainScreen() = 0;

    // At most one error pop-up: a new one replaces the open one without its completion.
    virtual void showErrorDialog(const std::string& message, PopupCompletion completion) = 0;
    // The same pop-up laid over `view` (a screen of the window); the tray is left as it is.
    virtual void showErrorDialogRelativeTo(const std::string& message, QWidget* view, PopupCompletion completion) = 0;
    // Closes the open pop-up without calling its completion.
    virtual void closeErrorDialog() = 0;
};
