#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/program/ProgramMainWindow.h"

class QWidget;

namespace app::program {

class ErrorPopupPresenter;
class TrayMenu;

// The main window until its screens exist: an empty window with a content
// view that carries the error pop-up. Screen requests are logged and ignored.
class BareMainWindowController final : public IProgramMainWindow {
public:
    // `tray` may be null (tests without a tray).
    explicit BareMainWindowController(TrayMenu* tray);
    ~BareMainWindowController() override;

    // IProgramMainWindow
    bool isWindowVisible() const override;
    void removeAnimation() override;
    void showResolutionWindow(std::int32_t source) override;
    void cleanup() override;

    // IMainWindowController
    void showWindow() override;
    void refreshMainWindowView() override;
    void initiailizeView() override;
    void loadDesiredView(std::int32_t view) override;
    void launchCalibrationProcessViewController() override;
    void closeCalibrationProcessViewController(bool showResult, bool clearPattern) override;
    void launchCalibrationResultUI() override;
    void closeCalibrationResultUI() override;
    void launchValidationProcessViewController(std::int32_t source) override;
    void closeValidationProcessViewController(bool showResult) override;
    void launchValidationResultUI() override;
    void closeValidationResultUI() override;
    void closeTutorialViewController() override;
    void closeConfigureReservationUI() override;
    void normalizeFullScreenForViewController(std::int32_t screen) override;
    void monitorUSBCablePluggedIn() override;
    void monitorUSBCablePluggedOut() override;
    void hideMainWindowView(const std::vector<std::int32_t>& views) override;
    void movePellAppToMainScreen() override;
    // Over the window's content view: tray items shown, tray state 1.
    void showErrorDialog(const std::string& message, PopupCompletion completion) override;
    void closeErrorDialog() override;

    // Ends the window and its pop-up now (before the application object goes).
    void releaseWidgets();

    QWidget* window() const { return m_window.get(); }
    QWidget* contentView() const { return m_contentView; }
    ErrorPopupPresenter& errorPopup() const { return *m_errorPopup; }
    bool isTrackingEnabled() const { return m_isTrackingEnabled; }
    int refreshCount() const { return m_refreshCount; }

private:
    void notYet(const char* request) const;

    TrayMenu* m_tray;
    std::unique_ptr<QWidget> m_window;
    QWidget* m_contentView;
    std::unique_ptr<ErrorPopupPresenter> m_errorPopup;
    bool m_isTrackingEnabled = true;
    int m_refreshCount = 0;
};

}  // namespace app::program
