/*
 * Builds the hub's main window and fills the callable ports through which the window, its tabs and
 * the run and result screens reach the engine, the tray, the instrument list and the display
 * events. The constructor gives screen makers to ProgramScreens and a window factory to the hub;
 * windows and screens are made later, when those callables run. Many callables hold this object or
 * references from its parts, so they depend on its lifetime and on that of the parts. What may
 * come late or be absent, such as the window and the display-event coordinator, is looked up at
 * the call and tested for null. The destructor undoes the hub's side before the members go.
 */
#include "shell/program/ProgramWindow.h"

#include <QGuiApplication>
#include <QScreen>

#include "facade/LastCalibration.h"
#include "facade/OrbelEngine.h"
#include "manager/DIRIAppManager.h"
#include "platform/Logger.h"
#include "platform/NotificationCenter.h"
#include "platform/qt/DistributedNotifications.h"
#include "records/ProfileManagementHandler.h"
#include "settings/screen/SettingsEnvironment.h"
#include "settings/screen/SettingsViewController.h"
#include "screens/instrument_prep/FacadePreparationPorts.h"
#include "screens/run/CalibrationProcessViewController.h"
#include "screens/run/FacadeRunScreenPorts.h"
#include "screens/run/FacadeRunSuccessPorts.h"
#include "screens/setup/CalibrationViewController.h"
#include "screens/validation_result/ProgramValidationResult.h"
#include "screens/validation_result/ValidationResultViewController.h"
#include "report/KestPDFKITCreater.h"
#include "screens/setup/DICOMViewController.h"
#include "screens/result/CalibrationResultViewController.h"
#include "screens/validation/FacadeValidationScreenPorts.h"
#include "screens/validation/ValidationProcessViewController.h"
#include "shell/PreferenceManager.h"
#include "shell/events/DisplayEventCoordinator.h"
#include "settings/reservation/ReservationPopUpFactory.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/program/ProgramCapabilities.h"
#include "shell/program/ProgramInstruments.h"
#include "shell/program/ProgramSetupTabs.h"
#include "shell/program/TrayMenu.h"
#include "shell/window/MainViewController.h"
#include "shell/window/MainWindowController.h"
#include "usb/InstrumentIdentity.h"
#include "values/InputNotifications.h"

namespace app::program {
namespace {

using lumivane::manager::DIRIAppManager;

// A screen other than the one of the monitor under calibration; null when there is none.
QScreen* otherScreen(QScreen* orbelScreen) {
    // Takes the first screen in Qt's order that differs. With screens A, B, C and B passed in, the
    // answer is A; with B alone it is null. A null argument differs from every listed screen, so
    // the first one is returned.
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != orbelScreen) return screen;
    }
    return nullptr;
}

// Next's re-selection on the port path of the user's selection, which a re-plugged instrument may have changed.
prep::ReselectionPort reselection(facade::OrbelEngine& engine, ProgramInstruments* instruments) {
    // The path is read from the list when the port asks for it, not when the port is made, so a
    // selection made in between counts. The empty optional says that there is no list to ask.
    return prep::facadeReselectionPort(engine, [instruments]() -> std::optional<std::string> {
        if (instruments == nullptr) return std::nullopt;
        return instruments->list().readSelectedCalibratorComportPath();
    });
}

// The user's selection in the instrument list, not the engine's active instrument; 0 without a list.
std::function<std::int32_t()> selectedCalibratorType(ProgramInstruments* instruments) {
    // Captures the pointer by value and reads the list at each call, so the callable can be copied
    // into longer-lived ports; the instrument list's owner must outlive them all.
    return [instruments] {
        return instruments != nullptr ? static_cast<std::int32_t>(instruments->list().getSelectedCalibratorType()) : 0;
    };
}

// The run screens' instrument check: the instrument the current target names
// is among the attached ones in the program's list (the engine's own selection
// is taken down and made again while a screen prepares its instrument).
std::function<bool()> targetInstrumentAttached(UIManager& hub, ProgramInstruments* instruments) {
    // The target is fetched anew at each call, so the check follows a change of target in the hub.
    // The shared pointer keeps that target alive while its instrument info is compared; no target
    // or no list counts as not attached.
    return [&hub, instruments] {
        const std::shared_ptr<MainViewData> target = hub.readCurrentCalibrationData();
        return instruments != nullptr && target != nullptr &&
               instruments->list().checkIsCalibratorConnected(target->calibratorInfo);
    };
}

}  // namespace

// The pop-up's tracking callback is set up before any window exists, so it looks the window up
// when called and does nothing without one. It goes through m_parts, which is declared, and so
// initialised, before m_errorPopup.
ProgramWindow::ProgramWindow(ProgramWindowParts parts)
    : m_parts(std::move(parts)), m_errorPopup([this](bool enabled) {
          if (window::MainWindowController* shown = window()) shown->enableTracking(enabled);
      }) {
    // Both callables keep a pointer to this object; the deleted copy operations in the header also
    // rule out moving it, so the pointer stays good until destruction. The main view's ports are
    // built anew for each view.
    m_screens = std::make_unique<ProgramScreens>(
        [this](window::IMainViewDelegate& delegate) {
            return std::make_unique<window::MainViewController>(m_parts.hub, mainViewPorts(), &delegate, &m_parts.center);
        },
        [this] { return reservation::makeConfigureReservationPopUp(m_parts.hub, m_parts.preferences, m_parts.distributed); });
    // The four makers dereference the engine pointer without testing it, so they are installed
    // only here, behind the one check.
    if (m_parts.engine != nullptr) {
        m_screens->setCalibrationRunMaker(calibrationRunMaker());
        m_screens->setCalibrationResultMaker(calibrationResultMaker());
        m_screens->setValidationRunMaker(validationRunMaker());
        m_screens->setValidationResultMaker(validationResultMaker());
        // The instrument type goes in as a callable, so the report can ask for the user's
        // selection at the time of printing rather than the one at start-up.
        report::KestPDFKITCreater::Shared().setSources(
            validationresult::programReportSources(m_parts.hub, *m_parts.engine, m_parts.preferences,
                                                   selectedCalibratorType(m_parts.instruments)));
    }
    // Installed last, because makeWindow() hands out *m_screens, which must be complete with its
    // makers before the hub can ask for a window.
    m_parts.hub.setMainWindowFactory([this] { return makeWindow(); });
}

// The window's ports refer to this object: the window goes first.
ProgramWindow::~ProgramWindow() {
    // Widgets go first, while window() can still find the window through the hub; then the hub
    // drops the window. The empty factory comes last, so the hub is not left with a callable that
    // points to this object. The pop-up and the screens, being members, outlive this whole body.
    releaseWidgets();
    m_parts.hub.dropMainWindow();
    m_parts.hub.setMainWindowFactory({});
}

// The cast gives null both when the hub has no controller and when it holds one of another type,
// so callers must test the result.
window::MainWindowController* ProgramWindow::window() const {
    return dynamic_cast<window::MainWindowController*>(m_parts.hub.readMainWindowController());
}

// The pop-up is closed before the window's widgets are released, as it is shown on a host widget
// passed in by its caller. Closing it does not depend on a window being there.
void ProgramWindow::releaseWidgets() {
    m_errorPopup.closeErrorDialog();
    if (window::MainWindowController* shown = window()) shown->releaseWidgets();
}

// The returned maker runs once for each run screen and builds a fresh set of ports. It starts from
// the facade's ports and then sets single fields, so the assignments must stay after that call,
// which returns the whole object.
ProgramScreens::RunScreenMaker ProgramWindow::calibrationRunMaker() {
    return [this](window::IRunScreenDelegate& delegate, std::shared_ptr<screens::RunFigures> figures) {
        run::RunScreenPorts ports = run::facadeRunScreenPorts(*m_parts.engine, m_parts.hub, m_parts.preferences);
        // The capture binds to the tray itself, not to this object, so the callable needs only the
        // tray to be alive.
        ports.enableTrayMenu = [&tray = m_parts.tray](std::int32_t state) { tray.enableTrayMenu(state); };
        ports.isErrorDialogOpen = [this] { return m_errorPopup.isErrorDialogOpen(); };
        // The state names which full-screen view the hub is to shrink; the validation maker passes
        // its own state here.
        ports.switchToWindowSize = [&hub = m_parts.hub] {
            hub.switchFullSCreenViewControllerToWindowSize(eUIStateCalibrationRun);
        };
        ports.preparation.setActiveCalibrator = reselection(*m_parts.engine, m_parts.instruments);
        ports.isCalibratorConnected = targetInstrumentAttached(m_parts.hub, m_parts.instruments);
        // The preparation step gets a copy of the run screen's check, so both judge the instrument
        // by the same rule.
        ports.preparation.isCalibratorConnected = ports.isCalibratorConnected;
        // The completion ports take the same hooks as the result screen, so the end of a run and
        // the result screen reach the program in the same way.
        result::CompletionPorts completion = result::facadeCompletionPorts(*m_parts.engine, m_parts.hub,
                                                                           m_parts.distributed, m_parts.center, resultHooks());
        run::RunSuccessPorts success = run::facadeRunSuccessPorts(*m_parts.engine, [this] {
            if (window::MainWindowController* shown = window()) shown->showAnimation();
        });
        return std::make_unique<run::CalibrationProcessViewController>(
            run::RunScreenContext{m_parts.hub, m_parts.preferences, std::move(ports), m_parts.center, m_parts.center,
                                  m_parts.distributed, m_parts.dispatcher, std::move(figures), m_parts.automatedDuties,
                                  std::move(completion), std::move(success)},
            delegate);
    };
}

ProgramScreens::RunScreenMaker ProgramWindow::validationRunMaker() {
    // The screen hands its result over through the hub, not the calibration's figures.
    return [this](window::IRunScreenDelegate& delegate, std::shared_ptr<screens::RunFigures>) {
        // These ports hold the general run ports in their member run, so the shared overrides are
        // set one level deeper than in calibrationRunMaker().
        validation::ValidationScreenPorts ports =
            validation::facadeValidationScreenPorts(*m_parts.engine, m_parts.hub, m_parts.preferences);
        ports.run.enableTrayMenu = [&tray = m_parts.tray](std::int32_t state) { tray.enableTrayMenu(state); };
        ports.run.switchToWindowSize = [&hub = m_parts.hub] {
            hub.switchFullSCreenViewControllerToWindowSize(eUIStateValidationRun);
        };
        // Builds a whole set of window ports to take one callable from it. That callable holds its
        // own copy of the events function, so it outlives the temporary set.
        ports.resetKestCalibrator = windowPorts().resetKestCalibrator;
        ports.showBusyAnimation = [this] {
            if (window::MainWindowController* shown = window()) shown->showAnimation();
        };
        // The program's cancel sequence: the engine's run stopped and ended, then the screen closed.
        ports.cancelValidation = [events = m_parts.events, &hub = m_parts.hub](bool closeWithResult, bool stopped) {
            // Tests twice: events may be an empty function, and the coordinator it returns may be
            // null. In either case the fallback closes the screen through the hub, passing
            // closeWithResult on and leaving stopped unused.
            if (events::DisplayEventCoordinator* coordinator = events ? events() : nullptr) {
                coordinator->cancels().cancelValidation(closeWithResult, stopped);
            } else {
                platform::log::plain("Validation run: no cancel sequence; the screen closes");
                hub.closeValidationProcessViewController(closeWithResult);
            }
        };
        ports.run.preparation.setActiveCalibrator = reselection(*m_parts.engine, m_parts.instruments);
        ports.run.isCalibratorConnected = targetInstrumentAttached(m_parts.hub, m_parts.instruments);
        ports.run.preparation.isCalibratorConnected = ports.run.isCalibratorConnected;
        return std::make_unique<validation::ValidationProcessViewController>(
            validation::ValidationScreenContext{m_parts.hub, std::move(ports), m_parts.center, m_parts.center,
                                                m_parts.dispatcher, {}, m_parts.automatedDuties},
            delegate);
    };
}

ProgramScreens::ResultScreenMaker ProgramWindow::calibrationResultMaker() {
    return [this]() -> std::unique_ptr<window::IResultScreenController> {
        // Made when the screen is made, not at start-up, so the hooks copy what m_parts holds at
        // that moment.
        const result::ProgramResultHooks hooks = resultHooks();
        return std::make_unique<result::CalibrationResultViewController>(
            result::facadeResultScreenPorts(*m_parts.engine, m_parts.hub, m_parts.preferences, hooks), &m_parts.center);
    };
}

ProgramScreens::ResultScreenMaker ProgramWindow::validationResultMaker() {
    return [this]() -> std::unique_ptr<window::IResultScreenController> {
        // Copies the duties pointer, so the callable works without this object; without duties,
        // showing the result has no further effect.
        auto shown = [duties = m_parts.automatedDuties] {
            if (duties != nullptr) duties->validationResultShown();
        };
        // Holds the dispatcher by reference and moves the task on, so the dispatcher must still
        // exist when the screen posts a delayed task.
        auto postAfter = [&dispatcher = m_parts.dispatcher](platform::Clock::Duration delay, std::function<void()> task) {
            dispatcher.postAfter(delay, std::move(task));
        };
        auto ports = validationresult::programValidationResultPorts(m_parts.hub, *m_parts.engine, std::move(shown),
                                                                    std::move(postAfter));
        // Looks the window up at the call, as the result screen may ask for the animation's
        // removal when the window is already gone.
        ports.removeAnimation = [this] {
            if (window::MainWindowController* main = window()) main->removeAnimation();
        };
        // The report prints the patch set the run measured; the preference only when none was recorded.
        return std::make_unique<validationresult::ValidationResultViewController>(
            validationresult::programValidationResultInputs(m_parts.hub, *m_parts.engine, m_parts.preferences),
            std::move(ports));
    };
}

result::ProgramResultHooks ProgramWindow::resultHooks() const {
    // Most hooks capture single parts rather than this object; only the animation hook needs this,
    // to find the window.
    result::ProgramResultHooks hooks;
    hooks.postToMainAfter = [&dispatcher = m_parts.dispatcher](platform::Clock::Duration delay,
                                                               std::function<void()> task) {
        dispatcher.postAfter(delay, std::move(task));
    };
    hooks.resetKestCalibrator = windowPorts().resetKestCalibrator;
    // Copies the function as it stands now. An empty one stays empty in the hooks, so whoever
    // calls it has to test it first.
    hooks.handlePellWindowStateForAutoCalibration = m_parts.handlePellWindowStateForAutoCalibration;
    ProgramInstruments* instruments = m_parts.instruments;
    // Without an instrument list the count is 0, and the matching test below answers false.
    hooks.numberOfConnectedCalibrators = [instruments] {
        return instruments != nullptr ? instruments->list().numberOfConnectedCalibrators() : 0;
    };
    hooks.findsMatchingCalibrator = [instruments] {
        return instruments != nullptr && instruments->list().hasMatchingCalibrator();
    };
    // Takes the plain pointer from m_screens, which the constructor sets before a maker can run.
    // The figures are read only when the result is shown, so they are those of the run just ended
    // and not those present when the hooks were made. The hook is valid as long as this object is.
    hooks.automatedResultShown = [duties = m_parts.automatedDuties,
                                  screens = m_screens.get()](std::function<bool()> mayStartValidation) {
        if (duties != nullptr) duties->calibrationResultShown(screens->figures(), std::move(mayStartValidation));
    };
    // False means that nobody took the error over: either there are no duties, or they declined
    // the text.
    hooks.reportAutomatedRunError = [duties = m_parts.automatedDuties](const std::string& text) {
        return duties != nullptr && duties->reportRunError(text);
    };
    hooks.removeMainWindowAnimation = [this] {
        if (window::MainWindowController* shown = window()) shown->removeAnimation();
    };
    return hooks;
}

std::unique_ptr<window::MainWindowController> ProgramWindow::makeWindow() {
    // The window gets calls into this object's single pop-up rather than one of its own, so an
    // error opened through the window is also seen by isErrorDialogOpen() in the calibration run
    // screen's ports.
    window::ErrorDialogPort errors{
        .show = [this](const std::string& message, QWidget* host, IMainWindowController::PopupCompletion done) {
            m_errorPopup.showErrorDialog(message, host, std::move(done));
        },
        .close = [this] { m_errorPopup.closeErrorDialog(); },
        .isOpen = [this] { return m_errorPopup.isErrorDialogOpen(); },
    };
    // The window goes to the hub, which asked for it through the factory, while the screens stay
    // owned here; that is why the destructor has the hub drop the window before m_screens is
    // destroyed.
    return std::make_unique<window::MainWindowController>(m_parts.hub, windowPorts(), *m_screens, std::move(errors),
                                                          m_parts.dispatcher, &m_parts.center);
}

window::WindowPorts ProgramWindow::windowPorts() const {
    window::WindowPorts ports;
    // A local reference, but capturing it by reference binds the callables to the tray object
    // itself, so they stay valid after this method returns.
    TrayMenu& tray = m_parts.tray;
    ports.enableTrayMenu = [&tray](std::int32_t state) { tray.enableTrayMenu(state); };
    ports.hideTrayMenuDuringAppInit = [&tray](bool hide) { tray.hidTrayMenuDuringAppInit(hide); };
    ports.postMouseEvent = [](std::int32_t code) { values::postNotificationForMouseEvent(code); };
    ports.postInitKestCalibrator = [&center = m_parts.center] { center.post("NotificationInitKestCalibrator"); };
    // Each callable below takes its own copy of the function and asks it for the coordinator at
    // each call, so ports made before the coordinator start to work once it exists. Until then,
    // the count is 0 and the other three do nothing.
    const auto events = m_parts.events;
    ports.displayChangeCount = [events] {
        const events::DisplayEventCoordinator* coordinator = events ? events() : nullptr;
        return coordinator ? static_cast<int>(coordinator->pendingDisplayChanges()) : 0;
    };
    ports.triggerDisplayChangeEvent = [events](bool pluggedIn) {
        if (events::DisplayEventCoordinator* coordinator = events ? events() : nullptr) {
            coordinator->debounce().triggerDisplayChangeEvent(pluggedIn);
        }
    };
    ports.resetKestCalibrator = [events] {
        if (events::DisplayEventCoordinator* coordinator = events ? events() : nullptr) {
            coordinator->kestCalibrator().resetKestCalibrator();
        }
    };
    ports.onDisplayChangeEvent = [events](std::int32_t eventType) {
        if (events::DisplayEventCoordinator* coordinator = events ? events() : nullptr) {
            coordinator->restart().onDisplayChangeEvent(eventType);
        }
    };

    // Set before the engine check, since the selection comes from the instrument list and can be
    // answered without an engine.
    ports.getSelectedCalibratorType = selectedCalibratorType(m_parts.instruments);

    facade::OrbelEngine* engine = m_parts.engine;
    // Past this point the engine pointer is captured without further tests. Without an engine the
    // remaining ports keep the defaults of WindowPorts, so a port that needs the engine belongs
    // below this line and others above it.
    if (engine == nullptr) return ports;
    ports.canOrbelUIEnable = [engine] { return engine->canOrbelUIEnable(); };
    ports.getOrbelExceptionalType = [engine] { return engine->getOrbelExceptionalType(); };
    // The facade hands the monitor's capabilities to the reader passed in, so the question is put
    // to the current monitor at each call.
    ports.isCurrentMonitorSupportsDicom = [engine] {
        return engine->capability([](const Capabilities& monitor) { return monitor.isCurrentMonitorSupportsDicom(); });
    };
    ports.is3DLUTSupportedMonitor = [engine] { return engine->is3DLUTSupportedMonitor(); };
    ports.isHDRSupportedMonitor = [engine] {
        return engine->capability([](const Capabilities& monitor) { return monitor.isHDRSupportedMonitor(); });
    };
    ports.isInternalPatternMonitor = [engine] { return engine->isInternalPatternMonitor(); };
    ports.readCurrentOrbelScreen = [engine] { return engine->readCurrentOrbelScreen(); };
    // Derived from the engine's screen at each call, so it follows a change of monitor; null when
    // no other screen is connected.
    ports.readCurrentNonOrbelScreen = [engine] { return otherScreen(engine->readCurrentOrbelScreen()); };
    ports.isCalibrationInProgress = [engine] { return engine->isCalibrationInProgress(); };
    ports.isAppInitInProgress = [engine] { return engine->readIsAppInitInProgress(); };
    // The manager is fetched and tested at each use instead of being kept, here and in the ports
    // below, because the engine may have none.
    ports.unInitCalibrator = [engine] {
        if (DIRIAppManager* manager = engine->m_ptrObjMCCAppManager()) manager->UnInitCalibrator();
    };
    // The selection's measurement mode, on the selection's port.
    ports.setActiveCalibrator = [engine, instruments = m_parts.instruments](std::int32_t type) {
        // Without a manager, the request is dropped silently. Otherwise the type comes from the
        // caller, while the port path and the mode come from the user's selection; without a list,
        // the path keeps its default and the mode follows from the type alone.
        DIRIAppManager* manager = engine->m_ptrObjMCCAppManager();
        if (manager == nullptr) return;
        sCalibratorExtraInitValues extra;
        if (instruments != nullptr) extra.strPortPath = instruments->list().readSelectedCalibratorComportPath();
        const CalibratorMesurementMode mode = instruments != nullptr ? instruments->list().getActiveCalibrationMode()
                                                                      : usb::calibrationModeForType(type);
        // Any result other than 0 counts as a failure. It is only logged, for the port returns
        // nothing, so the caller cannot tell from the call whether the selection worked.
        const int selected = manager->SetActiveCalibrator(static_cast<eCalibratorType>(type), mode, extra);
        if (selected != 0) platform::log::plain("The instrument %d could not be selected again (%d)", type, selected);
    };
    ports.isCalibratorConnected = [engine](std::int32_t type) {
        // Asks the manager, not the program's instrument list that the run screens' check uses, so
        // the two can differ while an instrument is being selected again.
        DIRIAppManager* manager = engine->m_ptrObjMCCAppManager();
        return manager != nullptr && manager->IsCalibratorConnected(static_cast<eCalibratorType>(type));
    };
    ports.clearInternalPattern = [engine] {
        if (DIRIAppManager* manager = engine->m_ptrObjMCCAppManager()) manager->ClearInternalPattern();
    };
    return ports;
}

// Picks the tab by UI state and gives the caller ownership. The tabs are made with or without an
// engine; a state that matches none of the cases gives null, which the caller has to expect.
std::unique_ptr<window::ISetupScreenController> ProgramWindow::makeSetupScreen(std::int32_t state) const {
    facade::OrbelEngine* engine = m_parts.engine;
    if (state == eUIStateSettingsTab) {
        // Only the scheduler question needs the engine; the short circuit answers false without
        // one, before the capability is read.
        return settings::screen::makeSettingsViewController(m_parts.distributed, m_parts.dispatcher, [engine] {
            return engine != nullptr && engine->capability([](const Capabilities& monitor) {
                       return monitor.isAutoSchedulerSupportedMonitor();
                   });
        });
    }
    if (state == eUIState1DLUTTab) {
        // The window is passed as a callable, because the tab may exist before the window does.
        return std::make_unique<setup::CalibrationViewController>(
            m_parts.hub, m_parts.preferences, setupTabPorts(engine, m_parts.center, [this] { return window(); }, m_parts.instruments));
    }
    if (state == eUIStateDICOMTab) {
        return std::make_unique<setup::DICOMViewController>(
            m_parts.hub, m_parts.preferences, setupTabPorts(engine, m_parts.center, [this] { return window(); }, m_parts.instruments));
    }
    if (state == eUIState3DLUTTab || state == eUIStateHDRTab) {
        // Filled by position, so the values must keep the member order of TargetTabParts. The
        // struct itself is local and ends with this call; the hub, preferences and center inside
        // it are references to longer-lived objects.
        const TargetTabParts parts{engine, m_parts.hub, m_parts.preferences, m_parts.center,
                                   [this] { return window(); }, m_parts.events, m_parts.instruments};
        return state == eUIState3DLUTTab ? make3DLUTTab(parts) : makeHDRTab(parts);
    }
    return nullptr;
}

window::MainViewPorts ProgramWindow::mainViewPorts() const {
    window::MainViewPorts ports;
    // Keeps a pointer to this object, so the main view must not ask for a tab after the program
    // window is destroyed.
    ports.makeSetupScreen = [this](std::int32_t state) { return makeSetupScreen(state); };
    ports.postDistributed = [&distributed = m_parts.distributed](const std::string& name) { distributed.post(name); };
    ports.calibratorNameForType = [](std::int32_t type) { return usb::readCalibratorNameForType(type); };
    ports.numberOfConnectedCalibrators = [instruments = m_parts.instruments] {
        return instruments != nullptr ? instruments->list().numberOfConnectedCalibrators() : 0;
    };
    facade::OrbelEngine* engine = m_parts.engine;
    // The ports above work without an engine; those below stay at their defaults when there is
    // none.
    if (engine == nullptr) return ports;
    ports.getOrbelExceptionalType = [engine] { return engine->getOrbelExceptionalType(); };
    ports.isCurrentMonitorSupportsDicom = [engine] {
        return engine->capability([](const Capabilities& monitor) { return monitor.isCurrentMonitorSupportsDicom(); });
    };
    ports.readIsAppInitInProgress = [engine] { return engine->readIsAppInitInProgress(); };
    ports.isLastCalibratedDataAvailable = [engine] {
        // The handler is fetched at each call and may be null, which is answered as no earlier
        // calibration data.
        const auto handler = engine->readProfileManagementHandler();
        return handler != nullptr && handler->isLastCalibratedDataAvailable();
    };
    ports.fetchLastCalibratedDate = [engine] { return facade::fetchLastCalibratedDate(*engine); };
    ports.peakBrightnessSetOperationState = [engine](bool on) { engine->peakBrightnessSetOperationState(on); };
    ports.isPeakBrightnessModified = [engine] { return engine->isPeakBrightnessModified(); };
    return ports;
}

}  // namespace app::program
