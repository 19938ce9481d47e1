#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QSize>

#include "shell/program/ProgramMainWindow.h"
#include "shell/window/ScreenControllers.h"
#include "shell/window/WindowPorts.h"
#include "widgets/KestOverlayView.h"
#include "widgets/Spinner.h"

class QScreen;
class QWidget;
class UIManager;

namespace platform {
class NotificationCenter;
}

namespace platform::qt {
class MainThreadDispatcher;
}

namespace app::window {

class KestMainWindow;

// The main window: owns the controller of every open screen (a screen is open
// exactly while its controller exists), records the screen on display in the
// hub and carries out the steps of opening and closing the run, result,
// tutorial and reservation screens, full screen and back. Main thread only.
class MainWindowController final : public app::program::IProgramMainWindow,
                                   public IMainViewDelegate,
                                   public ITutorialDelegate,
                                   public IRunScreenDelegate {
public:
    static constexpr int kFullScreenTopOffset = -30;
    // Tray menu states.
    static constexpr std::int32_t kTrayErrorOverMainWindow = 1;
    static constexpr std::int32_t kTrayRunScreen = 2;
    static constexpr std::int32_t kTrayIdle = 3;

    MainWindowController(UIManager& hub, WindowPorts ports, IScreenFactory& screens, ErrorDialogPort errors,
                         platform::qt::MainThreadDispatcher& dispatcher,
                         platform::NotificationCenter* center = nullptr);
    ~MainWindowController() override;
    MainWindowController(const MainWindowController&) = delete;
    MainWindowController& operator=(const MainWindowController&) = delete;

    // IProgramMainWindow
    bool isWindowVisible() const override;
    void removeAnimation() override;
    // Ends a removal deferred by a display change once no change is pending and no start runs.
    void completeDeferredAnimationRemoval();
    void showResolutionWindow(std::int32_t state) override;
    void cleanup() override;

    // IMainWindowController
    void showWindow() override;
    void refreshMainWindowView() override;
    void initiailizeView() override;
    void loadDesiredView(std::int32_t state) override;
    void launchCalibrationProcessViewController() override;
    void closeCalibrationProcessViewController(bool displayChange, bool clearPattern) override;
    void launchCalibrationResultUI() override;
    void closeCalibrationResultUI() override;
    void launchValidationProcessViewController(std::int32_t source) override;
    void closeValidationProcessViewController(bool displayChange) override;
    void launchValidationResultUI() override;
    void closeValidationResultUI() override;
    void closeTutorialViewController() override;
    void closeConfigureReservationUI() override;
    void normalizeFullScreenForViewController(std::int32_t screen) override;
    void monitorUSBCablePluggedIn() override;
    void monitorUSBCablePluggedOut() override;
    void hideMainWindowView(const std::vector<std::int32_t>& hidden) override;
    void movePellAppToMainScreen() override;
    void showErrorDialog(const std::string& message, PopupCompletion completion) override;
    void showErrorDialogRelativeTo(const std::string& message, QWidget* view, PopupCompletion completion) override;
    void closeErrorDialog() override;

    // IMainViewDelegate
    void launchOrbelTutorial() override;
    // IRunScreenDelegate (closeValidationProcessViewController above)
    void closeCalibrationProcessViewControllerCallBack(bool displayChange) override;

    // Placements.
    void displayMainViewController();
    void displayCalibrationResultViewControler();
    void displayValidationResultViewControler();
    // Instrument re-initialisation before a run: option 0 or 1.
    void resetCalibratorHavingIntializeOption(std::int32_t option);
    bool IsMultiEDIDResultPageDisplayed() const;
    void HandleResultPageforMultiEDID();

    bool isCalibrationProcessViewOpen() const { return m_objCalibrationProcessViewController != nullptr; }
    bool isValidationProcessViewOpen() const { return m_objValidationProcessViewController != nullptr; }
    bool isCalibrationResultViewOpen() const { return m_objCalibrationResultViewController != nullptr; }
    bool isValidationResultViewOpen() const { return m_objValidationResultViewController != nullptr; }
    bool isTutorialViewOpen() const { return m_objTutorialViewController != nullptr; }
    bool isConfigureReservationViewOpen() const { return m_objConfigureReservationViewController != nullptr; }
    QWidget* readCalibrationProcessViewController() const;
    QWidget* readValidationProcessViewController() const;
    IMainViewController* mainViewController() const { return m_objMainViewController.get(); }
    IRunScreenController* calibrationProcess() const { return m_objCalibrationProcessViewController.get(); }
    IRunScreenController* validationProcess() const { return m_objValidationProcessViewController.get(); }

    // Forwards to the main view, when it exists.
    void open3DLUTTabView();
    void openDICOMTabView();
    void updateBrightnessSlider(std::int32_t brightness);

    // Window and input.
    void toggleCloseButton(bool enable);
    bool isCloseButtonEnabled() const;
    void enableTracking(bool enable);
    bool isTrackingEnabled() const { return m_isTrackingEnabled; }
    // A click on the window background.
    void mouseDown();
    void didClickOnCloseButton();
    // An instrument event: brings the window forward when the maker's
    // calibrator is selected and no run or tutorial is up. Main thread.
    void updateCalibrationProcessSubState();

    // Full screen and placement (WindowPresentation.cpp).
    void enterFullScreenForViewController(IScreenController& vc);
    void exitFullScreenForViewController(IScreenController& vc);
    void normalizeFullScreenForViewController(IScreenController& vc);
    bool isFullScreenMode() const { return m_ISFullScreenWindow; }
    void handleScreenResolutionChange();
    QRect savedWindowFrame() const { return m_previousWindowFrame; }
    QScreen* cachedScreen() const { return m_cachedScreen; }
    int contentTopOffset() const { return m_contentTopOffset; }

    // Overlay and busy indicator (BusyIndicator.cpp).
    void addOverlayView();
    void removeOverlayView();
    void showAnimation();
    void showAnimationIcon(bool show) override;
    bool isAnimationRunning() const { return m_isAnimationStarted; }
    app::widgets::KestOverlayView* overlayView() const { return m_overlay; }
    app::widgets::Spinner* busyIndicator() const { return m_busyIndicator; }
    void updateCancelCalibrationAnimation(bool show);
    void updateCancelValidationAnimation(bool show);

    QWidget* window() const { return m_window.get(); }
    QWidget* contentView() const { return m_contentView; }
    QWidget* mainContentView() const { return m_objMainContentView; }
    // Drops the screens and the window now (before the application object goes).
    void releaseWidgets();

private:
    void buildWindow();
    void closeResultScreen(std::unique_ptr<IResultScreenController>& result);
    void displayResultScreen(std::unique_ptr<IResultScreenController>& result,
                             const std::function<std::unique_ptr<IResultScreenController>()>& make);
    void windowDidLoad();
    void clearMainContentView();
    void place(QWidget* view);
    void applyContentLook(bool rounded);
    bool isCalibrationTabCurrent();
    void restoreWindowChrome();
    KestMainWindow* mainWindow() const;
    QScreen* screenOfRun() const;
    void installObservers();
    void removeObservers();

    UIManager& m_hub;
    WindowPorts m_ports;
    IScreenFactory& m_screens;
    ErrorDialogPort m_errors;
    platform::qt::MainThreadDispatcher& m_dispatcher;
    platform::NotificationCenter* m_center;
    std::vector<std::uint64_t> m_observers;
    // Deferred tasks hold it weakly and do nothing once the controller is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    std::unique_ptr<QWidget> m_window;
    QWidget* m_contentView = nullptr;
    QWidget* m_objMainContentView = nullptr;
    QWidget* m_closeButton = nullptr;

    // Declared after the window: they go first, with their views.
    std::unique_ptr<IMainViewController> m_objMainViewController;
    std::unique_ptr<IRunScreenController> m_objCalibrationProcessViewController;
    std::unique_ptr<IResultScreenController> m_objCalibrationResultViewController;
    std::unique_ptr<IRunScreenController> m_objValidationProcessViewController;
    std::unique_ptr<IResultScreenController> m_objValidationResultViewController;
    std::unique_ptr<IScreenController> m_objTutorialViewController;
    std::unique_ptr<IScreenController> m_objConfigureReservationViewController;

    QPointer<app::widgets::Spinner> m_busyIndicator;
    QPointer<app::widgets::KestOverlayView> m_overlay;
    bool m_isAnimationStarted = false;
    // A removal came while a display change was counted; the refresh that
    // follows the change's handling completes it.
    bool m_isAnimationRemovalDeferred = false;
    bool m_isResolutionWindow = false;
    bool m_ISFullScreenWindow = false;
    bool m_isTrackingEnabled = true;
    bool m_windowLoaded = false;
    QRect m_previousWindowFrame;
    IScreenController* m_cachedViewController = nullptr;
    QPointer<QScreen> m_cachedScreen;
    QSize m_cachedScreenSize;
    int m_contentTopOffset = 0;
    Qt::WindowFlags m_windowedFlags;
};

}  // namespace app::window
