/*
 * Runs the application's main window: it swaps screens in and out of one content area and takes
 * over the full screen for calibration, validation and tutorial runs. Requests to show a screen go
 * through loadDesiredView, which empties the area, records the state in the hub and places the
 * view. Closing a run or result screen drops its controller and goes back to the main view, which
 * is kept and reused. The engine, tray and instruments are reached through function ports, and
 * delayed or cross-thread work is posted to the main thread behind a weak liveness flag.
 */
#include "shell/window/MainWindowController.h"

#include <chrono>

#include <QGuiApplication>
#include <QVBoxLayout>
#include <QWidget>

#include "shell/Ports.h"
#include "platform/Clock.h"
#include "platform/Logger.h"
#include "platform/NotificationCenter.h"
#include "platform/qt/MainThreadDispatcher.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/window/CoveringScreens.h"
#include "shell/window/KestMainWindow.h"
#include "engine/values/LocalizedText.h"

namespace app::window {
namespace {

using namespace std::chrono_literals;

// Counted from each showing of the main view; the instrument type is read when the delay ends, not
// when it starts.
constexpr auto kKestReselectDelay = 2s;
constexpr auto kPatternClearDelay = 2s;
constexpr auto kCalibratorReselectWait = 500ms;
constexpr std::int32_t kKestCalibratorType = 13;

// These types are released, given a pause and selected again before a run. Type 13 is not among
// them because resetCalibratorHavingIntializeOption handles it in its own branch.
bool needsReselection(std::int32_t type) {
    return type == 8 || type == 11 || type == 12 || type == 14 || type == 22;
}

// Detaches a screen's view without destroying it, so the controller can place it again later. It
// is hidden first because a widget without a parent counts as a window of its own. A null
// controller or a null view is ignored.
void takeOut(IScreenController* controller) {
    if (controller == nullptr) return;
    if (QWidget* view = controller->view()) {
        view->hide();
        view->setParent(nullptr);
    }
}

}  // namespace

// Builds the window but shows nothing: observers and the main view wait for windowDidLoad, which
// showWindow calls on the first showing.
MainWindowController::MainWindowController(UIManager& hub, WindowPorts ports, IScreenFactory& screens,
                                           ErrorDialogPort errors, platform::qt::MainThreadDispatcher& dispatcher,
                                           platform::NotificationCenter* center)
    : m_hub(hub),
      m_ports(std::move(ports)),
      m_screens(screens),
      m_errors(std::move(errors)),
      m_dispatcher(dispatcher),
      m_center(center) {
    // The audit reads the member, since the parameter has already been moved from.
    ports::audit("WindowPorts", m_ports);
    buildWindow();
}

// The window's first showing: the observers go on and the main view is shown.
void MainWindowController::windowDidLoad() {
    // Set before the rest so that a showWindow call made during loading cannot load a second time
    // and install the observers twice.
    m_windowLoaded = true;
    installObservers();
    m_isResolutionWindow = false;
    refreshMainWindowView();
}

MainWindowController::~MainWindowController() { releaseWidgets(); }

// The order matters. Observers go first so no new event reaches a half-released controller. The
// screen controllers go before the window because a placed view is a child of the window's content
// area: the main view controller, for one, owns its view through a unique_ptr, and Qt would delete
// the same widget along with its parent if the window went first.
void MainWindowController::releaseWidgets() {
    removeObservers();
    tell(m_errors.close);
    m_objTutorialViewController.reset();
    m_objConfigureReservationViewController.reset();
    m_objValidationResultViewController.reset();
    m_objValidationProcessViewController.reset();
    m_objCalibrationResultViewController.reset();
    m_objCalibrationProcessViewController.reset();
    m_objMainViewController.reset();
    // The remaining raw pointers are borrowed, the widget ones from the window, so they are
    // cleared before it is destroyed. Functions that test them for null then do nothing.
    m_cachedViewController = nullptr;
    m_contentView = nullptr;
    m_objMainContentView = nullptr;
    m_closeButton = nullptr;
    m_window.reset();
}

void MainWindowController::buildWindow() {
    auto window = std::make_unique<KestMainWindow>();
    window->setWindowTitle(QStringLiteral("Lumivane"));
    window->resize(KestMainWindow::kWindowSize);
    // Both callbacks capture the bare controller, which is sound because the controller owns the
    // window and destroys it in releaseWidgets.
    window->onBackgroundClick = [this] { mouseDown(); };
    window->onCloseClick = [this] { didClickOnCloseButton(); };
    m_contentView = window->contentView();
    m_objMainContentView = window->mainContentView();
    m_closeButton = window->closeButton();
    // Moving the unique_ptr does not move the window object, so the three borrowed pointers taken
    // above stay valid.
    m_window = std::move(window);
    applyContentLook(true);
}

// The cast holds because buildWindow stores a KestMainWindow here. It yields null once the widgets
// are released, which is why callers test the result.
KestMainWindow* MainWindowController::mainWindow() const { return static_cast<KestMainWindow*>(m_window.get()); }

void MainWindowController::applyContentLook(bool rounded) {
    if (KestMainWindow* window = mainWindow()) window->setRounded(rounded);
}

bool MainWindowController::isWindowVisible() const { return m_window && m_window->isVisible(); }

// Stops events and closes any dialog but leaves the window and its screens alive, unlike
// releaseWidgets. Running both is harmless, since the observer ids are cleared the first time.
void MainWindowController::cleanup() {
    removeObservers();
    tell(m_errors.close);
}

// Instrument events arrive on the instrument's thread; their window work runs on the main thread.
void MainWindowController::installObservers() {
    if (m_center == nullptr) return;
    // The flag is captured weakly so that the callback does not keep it alive itself. It is tested
    // inside the posted task, because the controller may be destroyed between the posting and the
    // moment the main thread runs it.
    m_observers.push_back(m_center->addObserver("CalibratorPositionEvent", [this, alive = std::weak_ptr<bool>(m_alive)](const auto&) {
        m_dispatcher.post([this, alive] {
            if (!alive.expired()) updateCalibrationProcessSubState();
        });
    }));
    m_observers.push_back(m_center->addObserver("SCREEN_PARAM_CHANGE_NOTIFICATION", [this, alive = std::weak_ptr<bool>(m_alive)](const auto&) {
        m_dispatcher.post([this, alive] {
            if (!alive.expired()) handleScreenResolutionChange();
        });
    }));
}

void MainWindowController::removeObservers() {
    if (m_center == nullptr) return;
    for (const std::uint64_t id : m_observers) m_center->removeObserver(id);
    m_observers.clear();
}

// A closed (hidden) window is shown and a minimised one restored; either way
// it comes to the front with its full-screen or normal state kept.
void MainWindowController::showWindow() {
    if (!m_window) return;
    if (!m_windowLoaded) windowDidLoad();
    // Only the minimised bit is masked out: a window both minimised and full screen comes back
    // full screen.
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// Screen switching.

void MainWindowController::clearMainContentView() {
    if (m_objMainContentView == nullptr) return;
    // Direct children only, as these are the placed screen views. A recursive search would also
    // unparent the labels and buttons inside each screen and take it apart. The views are not
    // deleted, as their controllers may place them again.
    for (QWidget* child : m_objMainContentView->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        m_objMainContentView->layout()->removeWidget(child);
        child->hide();
        child->setParent(nullptr);
    }
}

void MainWindowController::place(QWidget* view) {
    if (view == nullptr || m_objMainContentView == nullptr) return;
    view->setParent(m_objMainContentView);
    m_objMainContentView->layout()->addWidget(view);
    // Needed even for a view that was visible before, because Qt hides a widget when its parent
    // changes.
    view->show();
}

void MainWindowController::loadDesiredView(std::int32_t state) {
    // Tested before anything is touched, so a refused request leaves both the page on show and the
    // hub's recorded state as they were.
    if (IsMultiEDIDResultPageDisplayed()) {
        platform::log::plain("Main window: the multi-EDID result page stays up (view %d)", state);
        return;
    }
    clearMainContentView();
    // Recorded before the screen is made or placed, so code that runs while the screen is built
    // already reads the new state from the hub.
    m_hub.setCurrentUIState(state);
    switch (state) {
    case eUIStateMainView: displayMainViewController(); break;
    case eUIStateCalibrationResult: displayCalibrationResultViewControler(); break;
    case eUIStateValidationResult: displayValidationResultViewControler(); break;
    case eUIStateCalibrationReservation:
        if (m_objConfigureReservationViewController) {
            takeOut(m_objConfigureReservationViewController.get());
        } else {
            m_objConfigureReservationViewController = m_screens.makeConfigureReservation();
        }
        place(m_objConfigureReservationViewController->view());
        break;
    // A state without a case is still recorded, but the content area stays empty.
    default: break;
    }
    applyContentLook(true);
}

bool MainWindowController::isCalibrationTabCurrent() {
    const std::int64_t menu = m_hub.getCurrentCalibrationMenuType();
    // A range test on the enum's order: any menu type numbered between the 1D LUT and HDR entries
    // counts as a calibration tab, so a new entry put between them would count too.
    return menu >= eCalibrationMenu1DLUT && menu <= eCalibrationMenuHDR;
}

void MainWindowController::displayMainViewController() {
    if (IsMultiEDIDResultPageDisplayed()) {
        platform::log::plain("Main window: the multi-EDID result page stays up");
        return;
    }
    // The main view is made once and then reused, so its tabs and set-up screens keep their state
    // across runs and results.
    if (m_objMainViewController) {
        takeOut(m_objMainViewController.get());
    } else {
        m_objMainViewController = m_screens.makeMainView(*this);
    }
    place(m_objMainViewController->view());
    tell(m_ports.enableTrayMenu, kTrayIdle);
    showAnimationIcon(isCalibrationTabCurrent());
    // Each showing queues its own check. The selected type is asked for only when the check runs,
    // so an instrument changed within the two seconds is judged by its new type.
    m_dispatcher.postAfter(kKestReselectDelay, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.expired()) return;
        if (ask(m_ports.getSelectedCalibratorType, 0) == kKestCalibratorType) tell(m_ports.resetKestCalibrator);
    });
}

void MainWindowController::displayCalibrationResultViewControler() {
    displayResultScreen(m_objCalibrationResultViewController, [this] { return m_screens.makeCalibrationResult(); });
}

void MainWindowController::displayValidationResultViewControler() {
    displayResultScreen(m_objValidationResultViewController, [this] { return m_screens.makeValidationResult(); });
}

// Takes the owning member by reference, so a newly made screen is stored in the controller and
// found again next time. The factory is called only when no screen is held, and if it returns null
// nothing is placed.
void MainWindowController::displayResultScreen(std::unique_ptr<IResultScreenController>& result,
                                               const std::function<std::unique_ptr<IResultScreenController>()>& make) {
    if (result && result->readDisplayState()) return;
    if (result) {
        takeOut(result.get());
    } else {
        result = make();
        if (!result) return;
    }
    place(result->view());
}

// Shows the main view and then works out which tabs to hide. If the monitor supports DICOM but
// neither 3D LUT nor HDR, the list is {2, 3}. Codes 1 and 4 are hidden only when the whole set is,
// that is when the UI cannot be enabled or the exceptional type is 4.
void MainWindowController::refreshMainWindowView() {
    loadDesiredView(eUIStateMainView);
    std::vector<std::int32_t> hidden;
    if (!ask(m_ports.canOrbelUIEnable, false) || ask(m_ports.getOrbelExceptionalType, std::int64_t{0}) == 4) {
        hidden = {0, 1, 2, 3, 4};
    } else {
        if (!ask(m_ports.isCurrentMonitorSupportsDicom, false)) hidden.push_back(0);
        if (!ask(m_ports.is3DLUTSupportedMonitor, false)) hidden.push_back(2);
        if (!ask(m_ports.isHDRSupportedMonitor, false)) hidden.push_back(3);
    }
    // Sent through the hub instead of straight to the main view.
    m_hub.hideMainWindowView(hidden);
    completeDeferredAnimationRemoval();
    // Last, because turning tracking on is refused while a dialog is open or an animation is
    // running.
    enableTracking(true);
}

void MainWindowController::hideMainWindowView(const std::vector<std::int32_t>& hidden) {
    if (m_objMainViewController) {
        m_objMainViewController->updatedSupportedCalibrationForMonitor(hidden);
        m_objMainViewController->updateViewWithDesiredView();
    }
    showAnimationIcon(isCalibrationTabCurrent());
}

void MainWindowController::initiailizeView() {
    // True asks the main view to drop the manual white point; the paths that return from a run,
    // result or reservation screen pass false to keep it.
    if (m_objMainViewController) m_objMainViewController->initializeView(true);
}

// Run and result screens.

void MainWindowController::resetCalibratorHavingIntializeOption(std::int32_t option) {
    // Read once, before the instrument is released, because the same type is handed back to
    // setActiveCalibrator afterwards. The option matters only for type 13: 1 posts an
    // initialisation, 0 also releases the instrument if it is connected, and any other value, such
    // as validation source 2, leaves it alone.
    const std::int32_t type = ask(m_ports.getSelectedCalibratorType, 0);
    if (needsReselection(type)) {
        // Selected again before the run screen opens, after the instrument's
        // moment on this thread.
        tell(m_ports.unInitCalibrator);
        // Blocks the calling thread for the full half second, so the window does not respond
        // meanwhile when called from the main thread.
        platform::Clock::sleepFor(kCalibratorReselectWait);
        tell(m_ports.setActiveCalibrator, type);
    } else if (type == kKestCalibratorType) {
        if (option == 1) {
            tell(m_ports.postInitKestCalibrator);
        } else if (option == 0) {
            tell(m_ports.postInitKestCalibrator);
            if (ask(m_ports.isCalibratorConnected, false, kKestCalibratorType)) tell(m_ports.unInitCalibrator);
        }
    }
}

void MainWindowController::launchCalibrationProcessViewController() {
    // A pop-up left over the main view (a warning of the screen's size, say)
    // would lie under the run screen, unseen, and hold back every report of the
    // run, since the screen acts on none while a pop-up is open: it goes now.
    closeErrorDialog();
    resetCalibratorHavingIntializeOption(0);
    tell(m_ports.enableTrayMenu, kTrayRunScreen);
    if (m_objCalibrationProcessViewController) {
        takeOut(m_objCalibrationProcessViewController.get());
    } else {
        m_objCalibrationProcessViewController = m_screens.makeCalibrationProcess(*this);
        if (!m_objCalibrationProcessViewController) return;  // no engine to run
    }
    // Called for a reused screen as well, which may still hold the mode of an earlier run.
    m_objCalibrationProcessViewController->updateSelectedCalibrationMode();
    m_hub.setCurrentUIState(eUIStateCalibrationRun);
    enterFullScreenForViewController(*m_objCalibrationProcessViewController);
}

void MainWindowController::launchValidationProcessViewController(std::int32_t source) {
    // The validation source doubles as the initialise option, so sources 0 and 1 initialise a type
    // 13 instrument and source 2 does not.
    resetCalibratorHavingIntializeOption(source);
    // Source 2 discards the calibration result screen, so the next result is shown by a newly made
    // one.
    if (source == 2 && m_objCalibrationResultViewController) {
        takeOut(m_objCalibrationResultViewController.get());
        m_objCalibrationResultViewController.reset();
    }
    const IEngineFacadeQueries* engine = m_hub.engineFacade();
    // With two instruments of the same kind attached the run is refused before a run screen is
    // made or the UI state changes. The hub's menu goes back to the previous one and the main view
    // selects the matching tab, so the two agree.
    if (engine != nullptr && engine->isSameKindOfCalibratorAttached()) {
        m_hub.showErrorDialog(app::values::localizedText("T_SYSTEM_LIMITATION_FOR_PELL").toStdString(),
                              {});
        const std::int64_t previous = m_hub.getPreviousCalibrationMenuType();
        m_hub.setCurrentCalibrationMenuType(previous);
        if (m_objMainViewController) m_objMainViewController->selectTab(previous);
        return;
    }
    if (m_objValidationProcessViewController) {
        takeOut(m_objValidationProcessViewController.get());
    } else {
        m_objValidationProcessViewController = m_screens.makeValidationProcess(*this);
        if (!m_objValidationProcessViewController) return;  // no engine to run
    }
    m_objValidationProcessViewController->setValidationSource(source);
    m_hub.setCurrentUIState(eUIStateValidationRun);
    enterFullScreenForViewController(*m_objValidationProcessViewController);
    tell(m_ports.enableTrayMenu, kTrayRunScreen);
}

void MainWindowController::closeCalibrationProcessViewControllerCallBack(bool displayChange) {
    closeCalibrationProcessViewController(displayChange, false);
}

void MainWindowController::closeCalibrationProcessViewController(bool displayChange, bool clearPattern) {
    toggleCloseButton(true);
    closeErrorDialog();
    if (m_objCalibrationProcessViewController) {
        // Full screen is left while the controller still exists, because the exit works on that
        // controller; only then is it destroyed.
        exitFullScreenForViewController(*m_objCalibrationProcessViewController);
        m_objCalibrationProcessViewController.reset();
    }
    // After a display change the event port is called instead of loading the main view here.
    // Otherwise the main view is loaded and initialised with the manual white point kept.
    if (displayChange) {
        tell(m_ports.onDisplayChangeEvent, 0);
    } else {
        loadDesiredView(eUIStateMainView);
        if (m_objMainViewController) m_objMainViewController->initializeView(false);
    }
    platform::log::plain("Main window: calibration run screen closed");
    if (clearPattern) {
        // The clearing runs two seconds after the close, by which time the run screen is already
        // gone, so it uses only the port and the liveness flag.
        m_dispatcher.postAfter(kPatternClearDelay, [this, alive = std::weak_ptr<bool>(m_alive)] {
            if (alive.expired()) return;
            platform::log::plain("Main window: clearing the internal pattern");
            tell(m_ports.clearInternalPattern);
        });
    }
}

void MainWindowController::closeValidationProcessViewController(bool displayChange) {
    toggleCloseButton(true);
    if (m_objValidationProcessViewController) {
        exitFullScreenForViewController(*m_objValidationProcessViewController);
        m_objValidationProcessViewController.reset();
    }
    // Restored before the main view loads, since displayMainViewController reads the current menu
    // to decide on the animation icon.
    m_hub.setCurrentCalibrationMenuType(m_hub.getPreviousCalibrationMenuType());
    if (displayChange) {
        tell(m_ports.onDisplayChangeEvent, 0);
    } else {
        loadDesiredView(eUIStateMainView);
        if (m_objMainViewController) m_objMainViewController->initializeView(false);
    }
}

void MainWindowController::launchCalibrationResultUI() {
    // The run screen is removed first so that the result is placed in the normal window and not
    // under a full-screen view.
    if (m_objCalibrationProcessViewController) {
        exitFullScreenForViewController(*m_objCalibrationProcessViewController);
        m_objCalibrationProcessViewController.reset();
    }
    loadDesiredView(eUIStateCalibrationResult);
    toggleCloseButton(true);
}

void MainWindowController::launchValidationResultUI() {
    if (m_objValidationProcessViewController) {
        exitFullScreenForViewController(*m_objValidationProcessViewController);
        m_objValidationProcessViewController.reset();
    }
    // A validation can end with a menu that is not a calibration tab; the 1D LUT menu is then set
    // before the result screen is made or placed.
    if (!isCalibrationTabCurrent()) m_hub.setCurrentCalibrationMenuType(eCalibrationMenu1DLUT);
    loadDesiredView(eUIStateValidationResult);
    toggleCloseButton(true);
}

void MainWindowController::closeCalibrationResultUI() {
    platform::log::plain("Main window: calibration result screen closed");
    closeResultScreen(m_objCalibrationResultViewController);
}

void MainWindowController::closeValidationResultUI() { closeResultScreen(m_objValidationResultViewController); }

// The result screen is dropped before the main view is asked for, because loadDesiredView refuses
// to switch while a multi-EDID result page counts as open. The refresh then recomputes the hidden
// tabs, which loading alone does not do.
void MainWindowController::closeResultScreen(std::unique_ptr<IResultScreenController>& result) {
    if (result) {
        takeOut(result.get());
        result.reset();
    }
    loadDesiredView(eUIStateMainView);
    refreshMainWindowView();
    if (m_objMainViewController) m_objMainViewController->initializeView(false);
}

void MainWindowController::closeConfigureReservationUI() {
    if (m_objConfigureReservationViewController) {
        takeOut(m_objConfigureReservationViewController.get());
        m_objConfigureReservationViewController.reset();
    }
    loadDesiredView(eUIStateMainView);
    if (m_objMainViewController) m_objMainViewController->initializeView(false);
}

// The view stays owned by its controller, so the pointer is good only until the run screen is
// closed. Null means no run screen is held.
QWidget* MainWindowController::readCalibrationProcessViewController() const {
    return m_objCalibrationProcessViewController ? m_objCalibrationProcessViewController->view() : nullptr;
}

QWidget* MainWindowController::readValidationProcessViewController() const {
    return m_objValidationProcessViewController ? m_objValidationProcessViewController->view() : nullptr;
}

// Needs both the engine's success flag and the matching result view to be open; either alone does
// not hold the page. Without an engine the answer is false, so screens switch freely.
bool MainWindowController::IsMultiEDIDResultPageDisplayed() const {
    const IEngineFacadeQueries* engine = m_hub.engineFacade();
    if (engine == nullptr) return false;
    if (engine->isPictureModeChangeOnCalibrationSuccess() && isCalibrationResultViewOpen()) {
        platform::log::plain("Main window: calibration result page of a multi-EDID monitor is up");
        return true;
    }
    if (engine->isPictureModeChangeOnValidationSuccess() && isValidationResultViewOpen()) {
        platform::log::plain("Main window: validation result page of a multi-EDID monitor is up");
        return true;
    }
    return false;
}

void MainWindowController::HandleResultPageforMultiEDID() {
    const IEngineFacadeQueries* engine = m_hub.engineFacade();
    if (engine == nullptr) return;
    // Read now and captured, so the posted task acts on the result that was current at the call
    // even if the engine's flags change. Calibration wins when both flags are set.
    const bool calibration = engine->isPictureModeChangeOnCalibrationSuccess();
    if (!calibration && !engine->isPictureModeChangeOnValidationSuccess()) return;
    m_dispatcher.post([this, calibration, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.expired()) return;
        // A reference to the chosen member, so a screen made on the next line is stored in the
        // controller. That screen is not put in full screen here; it is made only to handle the
        // success.
        auto& run = calibration ? m_objCalibrationProcessViewController : m_objValidationProcessViewController;
        if (!run) run = calibration ? m_screens.makeCalibrationProcess(*this) : m_screens.makeValidationProcess(*this);
        if (run) run->handleOnSuccess();
    });
}

// Tutorial.

void MainWindowController::launchOrbelTutorial() {
    tell(m_ports.enableTrayMenu, 0);
    if (m_objTutorialViewController) {
        takeOut(m_objTutorialViewController.get());
    } else {
        m_objTutorialViewController = m_screens.makeTutorial(*this);
    }
    m_hub.setCurrentUIState(eUIStateTutorial);
    enterFullScreenForViewController(*m_objTutorialViewController);
}

void MainWindowController::closeTutorialViewController() {
    if (m_objTutorialViewController) {
        exitFullScreenForViewController(*m_objTutorialViewController);
        m_objTutorialViewController.reset();
    }
    // Undoes the menu choice that led to the tutorial before the main view is loaded and reads it.
    m_hub.setCurrentCalibrationMenuType(m_hub.getPreviousCalibrationMenuType());
    loadDesiredView(eUIStateMainView);
}

// Forwards to the main view.

void MainWindowController::open3DLUTTabView() {
    if (m_objMainViewController) m_objMainViewController->open3DLUTTabView();
}

void MainWindowController::openDICOMTabView() {
    if (m_objMainViewController) m_objMainViewController->openDICOMTabView();
}

void MainWindowController::updateBrightnessSlider(std::int32_t brightness) {
    if (m_objMainViewController) m_objMainViewController->updateBrightnessSlider(brightness);
}

// Window and input.

void MainWindowController::didClickOnCloseButton() {
    // With the reservation screen open, the close button leaves only that screen and the window
    // stays. Otherwise the window is hidden, not destroyed, so showWindow can bring it back with
    // its screens.
    if (isConfigureReservationViewOpen()) {
        closeConfigureReservationUI();
        m_hub.updatePellWindowManuallyClosed(false);
        return;
    }
    if (m_window) m_window->hide();
    m_hub.updatePellWindowManuallyClosed(true);
    m_hub.setCurrentCalibrationMenuType(eCalibrationMenu1DLUT);
    // The previous menu is reset too, since closing a validation run or the tutorial restores it
    // and would otherwise bring back a tab from before the window was closed.
    m_hub.setPreviousCalibrationMenuType(eCalibrationMenu1DLUT);
}

void MainWindowController::toggleCloseButton(bool enable) {
    if (KestMainWindow* window = mainWindow()) window->setCloseButtonEnabled(enable);
}

bool MainWindowController::isCloseButtonEnabled() const {
    return m_closeButton != nullptr && m_closeButton->isEnabled();
}

void MainWindowController::enableTracking(bool enable) {
    // Only turning on can be refused; turning off takes effect at once. A refused request is not
    // remembered, so it has to be made again when the dialog or animation ends.
    if (enable && ask(m_errors.isOpen, false)) return;
    if (enable && isAnimationRunning()) return;
    m_isTrackingEnabled = enable;
    if (KestMainWindow* window = mainWindow()) window->setButtonTracking(enable);
    // The casts give the list one common type. Screens that have not been made appear as null and
    // are skipped; the tutorial and reservation screens are not in the list.
    for (IScreenController* screen :
         {static_cast<IScreenController*>(m_objMainViewController.get()),
          static_cast<IScreenController*>(m_objCalibrationProcessViewController.get()),
          static_cast<IScreenController*>(m_objCalibrationResultViewController.get()),
          static_cast<IScreenController*>(m_objValidationProcessViewController.get()),
          static_cast<IScreenController*>(m_objValidationResultViewController.get())}) {
        if (screen != nullptr) screen->enableTracking(enable);
    }
}

void MainWindowController::mouseDown() { tell(m_ports.postMouseEvent, 0); }

void MainWindowController::monitorUSBCablePluggedIn() { tell(m_ports.triggerDisplayChangeEvent, true); }

void MainWindowController::monitorUSBCablePluggedOut() { tell(m_ports.triggerDisplayChangeEvent, false); }

// Brings the window forward on a position event, but only for a type 13 instrument, and not while
// a covering screen is up or a calibration is running.
void MainWindowController::updateCalibrationProcessSubState() {
    const std::int32_t state = m_hub.getCurrentUIState();
    if (ask(m_ports.getSelectedCalibratorType, 0) != kKestCalibratorType) return;
    if (isCoveringScreenState(state)) return;
    if (ask(m_ports.isCalibrationInProgress, false)) return;
    showWindow();
}

// The tray is updated before the dialog opens, and the dialog is attached to the window's content
// view. The completion is moved on, so the dialog port receives it.
void MainWindowController::showErrorDialog(const std::string& message, PopupCompletion completion) {
    tell(m_ports.hideTrayMenuDuringAppInit, false);
    tell(m_ports.enableTrayMenu, kTrayErrorOverMainWindow);
    tell(m_errors.show, message, m_contentView, std::move(completion));
}

void MainWindowController::showErrorDialogRelativeTo(const std::string& message, QWidget* view,
                                                     PopupCompletion completion) {
    // A null view falls back to the window's content view. Unlike showErrorDialog, this leaves the
    // tray as it is.
    tell(m_errors.show, message, view != nullptr ? view : m_contentView, std::move(completion));
}

void MainWindowController::closeErrorDialog() { tell(m_errors.close); }

}  // namespace app::window
