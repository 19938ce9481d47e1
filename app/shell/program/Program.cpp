/*
 * Builds the whole program in one constructor, connects its parts through callbacks and takes them
 * down in a set order in the destructor. The engine facade comes first, followed by the
 * instruments, tray, automated test, window, automation and event handling, with the delegate last
 * because it uses nearly all of them. Parts that need something built later look it up through the
 * shared Parts object when called and do nothing, or return a neutral value, while it is null.
 * start() then hands control to the delegate, and the application's quit signal leads to the
 * delegate's shut-down.
 */
#include "shell/program/Program.h"

#include <chrono>
#include <memory>
#include <string>
#include <variant>

#include <QCoreApplication>

#include "autotest/AutoTestProtocol.h"
#include "autotest/AutoTestRequests.h"
#include "autotest/FacadeAutoTestPorts.h"

#include "displays/LabDisplaySource.h"
#include "displays/MonitorTables.h"
#include "facade/HubConnection.h"
#include "facade/MonitorUsbCable.h"
#include "facade/OrbelEngine.h"
#include "facade/ProgramEnvironment.h"
#include "helpers/LoginItems.h"
#include "helpers/ProgramBusNames.h"
#include "helpers/ProgramInstance.h"
#include "helpers/ProgramMessages.h"
#include "helpers/TrustedSenders.h"
#include "lab/harness/LabApplication.h"
#include "lab/harness/LabUsbBus.h"
#include "platform/Logger.h"
#include "platform/NotificationCenter.h"
#include "platform/qt/DistributedNotifications.h"
#include "platform/qt/MainThreadDispatcher.h"
#include "productdata/ProductData.h"
#include "autotest/AutomatedRunDuties.h"
#include "shell/PreferenceManager.h"
#include "shell/hub/HubTypes.h"
#include "shell/events/ProgramEvents.h"
#include "shell/hub/UIManager.h"
#include "shell/window/MainWindowController.h"
#include "shell/automation/AutoCalibrationFlow.h"
#include "shell/program/AppDelegate.h"
#include "shell/program/AutoLaunchHelper.h"
#include "shell/program/ErrorPopupPresenter.h"
#include "shell/program/OrbelProgramEngine.h"
#include "shell/program/ProgramActivation.h"
#include "shell/program/ProgramAutomation.h"
#include "shell/program/ProgramInstruments.h"
#include "shell/program/ProgramLab.h"
#include "shell/program/ProgramWindow.h"
#include "shell/program/ScreenSnapshotList.h"
#include "shell/program/SoftwareIncompatibleWindowController.h"
#include "shell/program/TrayMenu.h"
#include "updates/AutoUpdateManager.h"
#include "usb/LabInstrumentDevices.h"
#include "usb/MonitorControlIds.h"
#include "usb/MonitorUsbWatcher.h"
#include "values/DisplaySleepInhibitor.h"
#include "widgets/ImageStore.h"

namespace app::program {
namespace {

using namespace std::chrono_literals;

// The engine stop joins a run thread and disconnects the monitor.
constexpr auto kEngineStopLimit = 30s;

// Failure to load the product data or the tables is logged and gives empty tables, so the program
// still starts without them.
displays::MonitorTables loadTables() {
    const auto productData = lumivane::productdata::ProductData::loadDefault();
    if (!productData) {
        LV_LOG("%s", productData.error.toStdString().c_str());
        return {};
    }
    auto tables = displays::loadMonitorTables(*productData.data);
    if (!tables.tables) {
        LV_LOG("%s", tables.error.toStdString().c_str());
        return {};
    }
    return *tables.tables;
}

// The activation is served before the name is claimed: a second start that
// finds the name finds the activation behind it.
helpers::InstanceClaim claimProgramInstance(ProgramActivation& activation) {
    // A failed listen() is only logged, and the claim is still made: bringing the window up for a
    // second start is a convenience, while the claim decides whether this process may run.
    if (!activation.listen()) LV_LOG("A second start cannot bring this instance's window up: no session bus");
    std::string why;
    const auto claim = helpers::claimInstance(helpers::busNameOf(helpers::programs::kLumivane), &why);
    if (claim == helpers::InstanceClaim::Unavailable) LV_LOG("%s", why.c_str());
    return claim;
}

// What the monitor USB watcher follows: on the lab a watch of its own on the
// lab's bus, with the lab monitor's control device plugged in; the system's
// USB devices otherwise.
std::unique_ptr<platform::usb::UsbEventSource> monitorUsbSource(lab::LabApplication* lab,
                                                                const usb::MonitorControlIds& ids) {
    if (lab == nullptr) return platform::usb::makeUdevUsbEventSource();
    // A refused device is logged and the watch is returned all the same, so the caller gets a
    // source in either case.
    if (!lab->attachMonitorControlDevice(usb::labMonitorControlDevice(ids))) {
        LV_LOG("The lab's bus refused the monitor's USB control device");
    }
    return lab->usbBus().newSource();
}

bool isRunScreenState(std::int32_t state) { return state == eUIStateCalibrationRun || state == eUIStateValidationRun; }

// Does `work` on the main window once the hub has made it.
template <class Work>
void withWindow(const ProgramWindow* programWindow, Work work) {
    // The work is silently dropped while there is no program window or it has not yet got its
    // controller, which makes these calls harmless early in start-up and late in shut-down.
    if (window::MainWindowController* shown = programWindow ? programWindow->window() : nullptr) work(*shown);
}

template <class Work>
void withWindow(const ProgramWindow& programWindow, Work work) {
    withWindow(&programWindow, std::move(work));
}

}  // namespace

// Lives on the heap behind Program's pointer, so the callbacks may keep references to it and its
// members. What the destructor does not reset itself goes in reverse order of declaration; the
// display source, for one, is made from `screens` and must stay declared after it.
struct Program::Parts {
    ProgramLab lab;
    platform::qt::MainThreadDispatcher dispatcher;
    platform::qt::DistributedNotifications distributed;
    ScreenSnapshotList screens;
    std::unique_ptr<displays::IDisplaySource> displays = displays::makeDisplaySourceFromEnvironment(screens);
    UIManager& hub = UIManager::sharedManager();
    // Not owned here: the facade belongs to the process-wide slot filled by
    // installSharedManager(), and this pointer is valid only until the slot is emptied.
    facade::OrbelEngine* engine = nullptr;
    // The monitor's USB control link, watched from the facade's creation on,
    // and the facade's observers of it.
    std::unique_ptr<facade::MonitorUsbCableObservers> monitorUsbCable;
    std::unique_ptr<platform::usb::UsbEventSource> monitorUsbSource;
    std::unique_ptr<usb::MonitorUsbWatcher> monitorUsbWatcher;
    std::unique_ptr<OrbelProgramEngine> programEngine;
    // Made right after the engine, whose starts fill it; gone after the engine.
    std::unique_ptr<ProgramInstruments> instruments;
    std::unique_ptr<TrayMenu> tray;
    // The desktop's activation of the running program (a second start asks for it).
    std::unique_ptr<ProgramActivation> activation;
    // The outside automated test: the protocol, the delegate's handlers and the screens' duties.
    std::unique_ptr<autotest::AutoTestProtocol> autoTest;
    std::unique_ptr<autotest::AutoTestRequests> autoTestRequests;
    std::unique_ptr<autotest::AutomatedRunDuties> automatedDuties;
    std::unique_ptr<ProgramWindow> window;
    std::unique_ptr<ProgramAutomation> automation;
    std::unique_ptr<events::ProgramEvents> events;
    std::unique_ptr<AppDelegate> delegate;
};

Program::Program() : m_parts(std::make_unique<Parts>()) {
    Parts& parts = *m_parts;
    // Put in place before `distributed` is given to any other part, so that no part can work with
    // it before the sender rule applies.
    helpers::acceptTrustedMessagesOnlyFromTheirSenders(parts.distributed);

    // The window callbacks capture `parts` rather than the window, because the window is made much
    // later in this constructor. They look it up on each call and also cope with it being gone
    // again during shut-down.
    auto environment = facade::programEnvironment({
        .dispatcher = parts.dispatcher,
        .notifications = parts.distributed,
        .hub = parts.hub,
        .displays = *parts.displays,
        .screens = parts.screens,
        .tables = loadTables(),
        .window =
            {
                .showBusyAnimation =
                    [&parts] { withWindow(parts.window.get(), [](auto& shown) { shown.showAnimation(); }); },
                .restoreMultiEdidResultPage =
                    [&parts] { withWindow(parts.window.get(), [](auto& shown) { shown.HandleResultPageforMultiEDID(); }); },
            },
        // The run screens take the engine's reports only from this process's own centre.
        .observeManagerPosts =
            [patches = parts.lab.patchObserver(), &center = platform::NotificationCenter::defaultCenter()](
                const platform::Notification& notification) {
                // The lab's patch observer, when there is one, sees the report before the
                // observers at the centre do.
                if (patches) patches(notification);
                center.post(notification);
            },
    });
    environment.previewPicture = [](const std::string& name) {
        return widgets::ImageStore::shared().pixmap(QString::fromStdString(name)).toImage();
    };
    // The events are made below, before the delegate starts the engine.
    environment.pendingDisplayChanges = [&parts] {
        // Before the events exist, and after they are gone, no display change counts as pending.
        return parts.events ? static_cast<int>(parts.events->coordinator().pendingDisplayChanges()) : 0;
    };
    environment.isDisplayChangeTriggered = [&parts] {
        return parts.events && parts.events->coordinator().debounce().isDisplayChangeTriggered();
    };
    environment.cancelCalibrationInProgress = [&parts] {
        return parts.events && parts.events->coordinator().cancels().isCancelCalibrationInProgress();
    };
    environment.cancelCalibration = [&parts](bool userInitiated, bool stopped) {
        if (parts.events) parts.events->coordinator().cancels().cancelCalibration(userInitiated, stopped);
    };
    environment.onDisplayChangeEvent = [&parts](int eventType) {
        if (parts.events) parts.events->coordinator().restart().onDisplayChangeEvent(eventType);
    };
    environment.startInstrumentWatcher = [&parts] {
        // The instruments need the engine and so are made after it; the check covers a call that
        // comes before they exist.
        if (parts.instruments) parts.instruments->startWatcher();
    };
    environment.enumerateInstruments = [&parts] {
        if (parts.instruments) parts.instruments->enumerate();
    };
    // The environment is moved into the engine, so callbacks must be set above this line; setting
    // one afterwards would not reach the engine.
    facade::OrbelEngine::installSharedManager(std::make_unique<facade::OrbelEngine>(std::move(environment)));
    parts.engine = facade::OrbelEngine::sharedManager();
    const auto monitorControl = usb::MonitorControlIds::fromShippedProductData();
    // The result holds either the control device's ids or a text with the reason there are none.
    // Without ids the text is logged, no cable watcher is made and the program goes on.
    if (const auto* ids = std::get_if<usb::MonitorControlIds>(&monitorControl)) {
        platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
        // Observers, source and watcher are made in this order and started last, because the
        // watcher works on the source. The destructor takes them down the other way round.
        parts.monitorUsbCable = std::make_unique<facade::MonitorUsbCableObservers>(*parts.engine, center);
        parts.monitorUsbSource = monitorUsbSource(parts.lab.application(), *ids);
        // The watcher gets a way to hand tasks to the main thread through the dispatcher, which is
        // declared early in Parts and so outlives it.
        parts.monitorUsbWatcher = std::make_unique<usb::MonitorUsbWatcher>(
            *parts.monitorUsbSource, *ids, center,
            [&dispatcher = parts.dispatcher](std::function<void()> task) { dispatcher.post(std::move(task)); });
        if (!parts.monitorUsbWatcher->start()) LV_LOG("The monitor's USB control link cannot be watched");
    } else {
        LV_LOG("Monitor USB control devices: %s", std::get<std::string>(monitorControl).c_str());
    }
    // get_if gives null when the ids could not be read, so the instruments are also made without
    // them.
    parts.instruments = std::make_unique<ProgramInstruments>(
        *parts.engine, platform::NotificationCenter::defaultCenter(),
        [&dispatcher = parts.dispatcher](std::function<void()> task) { dispatcher.post(std::move(task)); },
        parts.lab.application(), std::get_if<usb::MonitorControlIds>(&monitorControl));
    parts.programEngine = std::make_unique<OrbelProgramEngine>(*parts.engine, kEngineStopLimit);
    // These queries hold the engine and a plain pointer to the instruments while the hub, which is
    // process-wide, outlives both. The destructor must therefore take them from the hub before
    // either one goes.
    parts.hub.setEngineFacade(std::make_shared<facade::FacadeQueries>(
        *parts.engine,
        facade::FacadeQueries::Sources{
            .isSameKindOfCalibratorAttached = [instruments = parts.instruments.get()] {
                return instruments->list().isSameKindOfCalibratorAttached();
            },
            .menuTypeSavedForPictureModeChange = []() -> std::int64_t {
                const AppDelegate* delegate = AppDelegate::sharedInstance();
                // Zero, the delegate's own initial value, is returned while no delegate exists.
                return delegate != nullptr ? delegate->m_ePreviousCalibrationMenuTypeForMultiEDI() : 0;
            },
        }));

    // Asks the hub for the window on each call instead of keeping a pointer, so it stays valid
    // when the window is made later. Without a window nothing happens. The activation, the tray
    // and the automation share this one action.
    const auto openProgram = [&hub = parts.hub] {
        if (IMainWindowController* window = hub.readMainWindowController()) window->showWindow();
    };
    const auto exitProgram = [&hub = parts.hub, engine = parts.engine] {
        // An open error pop-up is closed before the engine is asked to exit; its completion is
        // dropped, not called.
        if (IMainWindowController* window = hub.readMainWindowController()) window->closeErrorDialog();
        engine->exitApp();
    };
    parts.activation = std::make_unique<ProgramActivation>(openProgram);
    parts.tray = std::make_unique<TrayMenu>(TrayServices{
        .disableScreenSleep = [] { values::DisplaySleepInhibitor::shared().disableScreenSleep(); },
        .enableScreenSleep = [] { values::DisplaySleepInhibitor::shared().enableScreenSleep(); },
        .clearCalibrationProgress = [engine = parts.engine] { engine->updateCalibrationProgressStatus(false); },
        .isRunInProgress = [&hub = parts.hub] { return isRunScreenState(hub.getCurrentUIState()); },
        .openOrbelApp = openProgram,
        .exitOrbelApp = exitProgram,
    });
    const auto postAfter = [&dispatcher = parts.dispatcher](platform::Clock::Duration delay, std::function<void()> task) {
        dispatcher.postAfter(delay, std::move(task));
    };
    // The protocol comes first because the request handlers and the duties below both work on it.
    // It takes the instrument list, which is why the destructor ends it before the instruments.
    parts.autoTest = std::make_unique<autotest::AutoTestProtocol>(
        parts.hub, autotest::facadeAutoTestPorts(*parts.engine, parts.instruments->list()),
        [&distributed = parts.distributed](const platform::Notification& note) { return distributed.post(note); });
    parts.autoTestRequests = std::make_unique<autotest::AutoTestRequests>(*parts.autoTest, postAfter, &parts.distributed);
    parts.automatedDuties = std::make_unique<autotest::AutomatedRunDuties>(
        *parts.autoTest, parts.distributed, postAfter, [&hub = parts.hub]() -> QWidget* {
            // The cast gives null for a missing window as well as for a controller of another
            // type, and the duties then get no widget.
            const auto* shown = dynamic_cast<window::MainWindowController*>(hub.readMainWindowController());
            return shown != nullptr ? shown->window() : nullptr;
        });

    parts.window = std::make_unique<ProgramWindow>(ProgramWindowParts{
        .hub = parts.hub,
        .tray = *parts.tray,
        .distributed = parts.distributed,
        .center = platform::NotificationCenter::defaultCenter(),
        .dispatcher = parts.dispatcher,
        .preferences = shell::PreferenceManager::sharedPreferenceManager(),
        .engine = parts.engine,
        .instruments = parts.instruments.get(),
        .events = [&parts]() -> events::DisplayEventCoordinator* {
            // The events are made after the window, so their coordinator is looked up on each call
            // and may be null.
            return parts.events ? &parts.events->coordinator() : nullptr;
        },
        .automatedDuties = parts.automatedDuties.get(),
        .handlePellWindowStateForAutoCalibration =
            [&parts] {
                if (parts.automation) parts.automation->flow().handlePellWindowStateForAutoCalibration();
            },
    });

    // The automation and the events keep this reference in their callbacks. Both are destroyed
    // before the window, and that order must hold.
    ProgramWindow& programWindow = *parts.window;
    parts.automation = std::make_unique<ProgramAutomation>(ProgramAutomationParts{
        .hub = parts.hub,
        .engine = *parts.engine,
        .instruments = parts.instruments->list(),
        .preferences = shell::PreferenceManager::sharedPreferenceManager(),
        .distributed = parts.distributed,
        .mainWindow = [&programWindow]() -> QWidget* {
            // The program window exists from here on, but its controller may not, so each callback
            // still checks for it.
            const window::MainWindowController* shown = programWindow.window();
            return shown != nullptr ? shown->window() : nullptr;
        },
        .isTutorialOpen =
            [&programWindow] {
                const window::MainWindowController* shown = programWindow.window();
                return shown != nullptr && shown->isTutorialViewOpen();
            },
        .openProgram = openProgram,
        .exitProgram = exitProgram,
    });
    // The events' callbacks refer to this flow directly, without a null check, so the automation
    // must outlive the events.
    automation::AutoCalibrationFlow& autoCalibration = parts.automation->flow();
    parts.events = std::make_unique<events::ProgramEvents>(
        *parts.engine, parts.hub, parts.dispatcher, &shell::PreferenceManager::sharedPreferenceManager(),
        events::HubShellWindows::Extras{
            .isErrorDialogOpen = [&programWindow] { return programWindow.errorPopup().isErrorDialogOpen(); },
            .showAnimation = [&programWindow] { withWindow(programWindow, [](auto& shown) { shown.showAnimation(); }); },
            .removeAnimation =
                [&programWindow] { withWindow(programWindow, [](auto& shown) { shown.removeAnimation(); }); },
            .hideTrayMenuDuringAppInit = [tray = parts.tray.get()](bool hide) { tray->hidTrayMenuDuringAppInit(hide); },
            .enableTrayMenu = [tray = parts.tray.get()](std::int32_t state) { tray->enableTrayMenu(state); },
            .showResolutionWindow =
                [&programWindow] { withWindow(programWindow, [](auto& shown) { shown.showResolutionWindow(0); }); },
            .updateCancelCalibrationAnimation =
                [&programWindow](bool show) {
                    withWindow(programWindow, [show](auto& shown) { shown.updateCancelCalibrationAnimation(show); });
                },
            .updateCancelValidationAnimation =
                [&programWindow](bool show) {
                    withWindow(programWindow, [show](auto& shown) { shown.updateCancelValidationAnimation(show); });
                },
            .startAutoCalibrationAfterSetPeakBrightnessDisplayChange =
                [&autoCalibration] { autoCalibration.startAutoCalibrationAfterSetPeakBrightnessDisplayChange(); },
            .restoreWindowStateAfterAutoCalibration =
                [&autoCalibration] { autoCalibration.handlePellWindowStateForAutoCalibration(); },
        },
        &parts.instruments->list());
    // The delegate's hooks below use this reference unchecked. That is sound only because the
    // delegate is made after the events and destroyed before them.
    events::DisplayEventCoordinator& eventHandling = parts.events->coordinator();

    // Made last, since it takes references and pointers to the parts above. Making it starts
    // nothing; the first stage begins in start().
    parts.delegate = std::make_unique<AppDelegate>(AppDelegateParts{
        .engine = *parts.programEngine,
        .hub = parts.hub,
        .preferences = shell::PreferenceManager::sharedPreferenceManager(),
        .localCenter = platform::NotificationCenter::defaultCenter(),
        .distributed = parts.distributed,
        .tray = *parts.tray,
        .postToMain = [&dispatcher = parts.dispatcher](std::function<void()> task) { dispatcher.post(std::move(task)); },
        .claimSingleInstance = [activation = parts.activation.get()] { return claimProgramInstance(*activation); },
        .showRunningInstance =
            [](std::string* why) {
                // Addresses the same bus name that claimProgramInstance() tries to claim, so a
                // second start reaches the process that holds it.
                return activateRunningInstance(helpers::busNameOf(helpers::programs::kLumivane), why);
            },
        .refuseToStart = [] { QCoreApplication::exit(1); },
        .showIncompatibleSoftware = [] { SoftwareIncompatibleWindowController().showWindowAndReturnStatus(); },
        .shouldShowAutoUpdate = [] { return settings::updates::AutoUpdateManager::sharedAutoUpdateManager().shouldShowAutoUpdate(); },
        .isAutoLaunchHelperRunning = auto_launch_helper::isRunning,
        .enableAutoLaunchHelperLoginItem = auto_launch_helper::enableLoginItem,
        .mainWindow = [&hub = parts.hub] { return dynamic_cast<IProgramMainWindow*>(hub.readMainWindowController()); },
        .autoTestRequests = parts.autoTestRequests.get(),
        .helperRequests = &parts.automation->helperRequests(),
        .scheduler = &parts.automation->scheduler(),
        .events =
            {
                .registerHotKeys = [&eventHandling] { eventHandling.registerHotKeys(); },
                .registerDisplayCallback =
                    [programEvents = parts.events.get(), &screens = parts.screens] {
                        // Goes through ProgramEvents rather than the coordinator, because
                        // registering also needs the screen list; the result tells the delegate
                        // whether it worked.
                        return programEvents->registerDisplayCallback(screens);
                    },
                .unregisterDisplayCallback = [&eventHandling] { eventHandling.unregisterDisplayCallback(); },
                .removeEventMonitors = [&eventHandling] { eventHandling.removeEventMonitors(); },
                .cancelPendingDisplayChange = [&eventHandling] { eventHandling.cancelPendingDisplayChange(); },
                .displayChangeCount = [&eventHandling] { return eventHandling.pendingDisplayChanges(); },
                .isDisplayChangeTriggered = [&eventHandling] { return eventHandling.debounce().isDisplayChangeTriggered(); },
                .triggerDisplayChangeEvent =
                    [&eventHandling](bool pluggedIn) { eventHandling.debounce().triggerDisplayChangeEvent(pluggedIn); },
            },
    });
    // The application object must exist before a Program is made, since it is both sender and
    // context of this connection. The plain delegate pointer means the quit signal has to come
    // while this Program is still alive.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, QCoreApplication::instance(),
                     [delegate = parts.delegate.get()] { delegate->applicationWillTerminate(); });
}

// The hub and the facade slot are process-wide: what they hold of this
// program goes first, while the application object still exists.
Program::~Program() {
    Parts& parts = *m_parts;
    // The delegate goes first, as its hooks call into the events, the automation and the
    // activation. After it each part is ended before those it refers to: events before automation,
    // automation before window, and the automated test's duties and requests before its protocol.
    parts.delegate.reset();
    parts.activation.reset();
    parts.events.reset();
    parts.automation.reset();
    parts.window.reset();
    parts.automatedDuties.reset();
    parts.autoTestRequests.reset();
    parts.autoTest.reset();
    // From here the hub no longer holds the queries that point to the engine and the instruments,
    // both of which end below.
    parts.hub.setEngineFacade(nullptr);
    // The watcher ends before the source it works on, and the observers go last, while the engine
    // they were given still exists.
    parts.monitorUsbWatcher.reset();
    parts.monitorUsbSource.reset();
    parts.monitorUsbCable.reset();
    // The instrument watcher's thread reaches the engine through the list: it ends first.
    if (parts.instruments) parts.instruments->stopWatching();
    // Empties the process-wide slot, after which parts.engine must not be used. The instruments
    // are still there, so an engine call for them during its end finds a valid object.
    facade::OrbelEngine::installSharedManager(nullptr);
    parts.instruments.reset();
    // The window and the delegate were given references to the tray, so it can go only after both.
    parts.tray.reset();
}

// Null when the program does not run on the lab, in which case the system's own USB devices are
// watched.
lab::LabApplication* Program::labApplication() const { return m_parts->lab.application(); }

lab::LabProtocolInstruments* Program::labProtocolInstruments() const { return m_parts->lab.protocolInstruments(); }

// Valid from the end of the constructor until the destructor ends the instruments; callers must
// not keep the reference longer than this Program.
usb::InstrumentList& Program::instrumentList() const { return m_parts->instruments->list(); }

// The instance check happens inside applicationDidFinishLaunching(), so isSecondInstance() is
// meaningful only after it. A process that is ending, because another instance runs or because it
// could not tell, leaves the login items untouched.
void Program::start() {
    m_parts->delegate->applicationDidFinishLaunching();
    if (!m_parts->delegate->isSecondInstance()) helpers::login_items::turnUninstallerOn();
}

}  // namespace app::program
