/*
 * Takes the program from launch to quit in two stages. The first claims the single instance and
 * registers the observers; the second, in initiatePellApp, starts the engine and shows the window,
 * either at once or after the update window closes. Commands arriving as notifications are handed
 * to m_requests, while optional hooks in m_parts do the platform work and are skipped or given a
 * default when unset. The flags for second instance, second stage and termination keep each stage
 * from running twice, and m_alive lets late callbacks notice that the delegate is gone.
 */
#include "shell/program/AppDelegate.h"

#include <QCoreApplication>

#include "autotest/AutoRunMessages.h"
#include "helpers/ProgramMessages.h"
#include "platform/Logger.h"
#include "platform/qt/DistributedNotifications.h"
#include "shell/PreferenceManager.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/automation/SchedulerService.h"
#include "shell/program/ProgramEngine.h"
#include "shell/program/ProgramMainWindow.h"
#include "shell/program/TrayMenu.h"
#include "updates/AutoUpdateManager.h"

namespace app::program {
namespace {

// The delegate built last; it is null before the first one and after that one is destroyed.
AppDelegate* s_sharedInstance = nullptr;

constexpr std::int32_t kResolutionCheckAtStartUp = 0;

}  // namespace

// m_requests is built from members of m_parts, so m_parts has to be declared before it in the
// class.
AppDelegate::AppDelegate(AppDelegateParts parts)
    : m_parts(std::move(parts)), m_requests(m_parts.autoTestRequests, m_parts.helperRequests) {
    s_sharedInstance = this;
}

AppDelegate::~AppDelegate() {
    *m_alive = false;
    // The observers capture a bare this, so they must leave both centres before the members go
    // away.
    removeObservers();
    // A newer delegate may have taken the pointer over; only the one it still names clears it.
    if (s_sharedInstance == this) s_sharedInstance = nullptr;
}

AppDelegate* AppDelegate::sharedInstance() { return s_sharedInstance; }

// The program's bus name (or lock) decides at once: the first claimant keeps
// it, so two instances started together never both end. A second start brings
// the running instance's window up, as the desktop does when it activates a
// running application, and ends with status 0.
bool AppDelegate::terminateIfAlreadyRunning() {
    const helpers::InstanceClaim claim =
        m_parts.claimSingleInstance ? m_parts.claimSingleInstance() : helpers::InstanceClaim::Owned;
    if (claim == helpers::InstanceClaim::Owned) return false;
    // Set for an unavailable claim too, so that a later applicationWillTerminate neither stops the
    // engine nor saves preferences, and initiatePellApp refuses to run.
    m_isSecondInstance = true;
    if (claim == helpers::InstanceClaim::Unavailable) {
        LV_LOG("Lumivane does not start: it cannot make sure it runs only once");
        if (m_parts.refuseToStart) {
            m_parts.refuseToStart();
        } else {
            m_parts.engine.terminateApp();
        }
        return true;
    }
    std::string why;
    // Failing to show the other window changes only the log text; this instance ends in both
    // cases.
    if (m_parts.showRunningInstance && m_parts.showRunningInstance(&why)) {
        LV_LOG("Lumivane runs already; its window is shown and this instance ends");
    } else {
        LV_LOG("Lumivane runs already; its window could not be shown (%s); this instance ends", why.c_str());
    }
    m_parts.engine.terminateApp();
    return true;
}

void AppDelegate::applicationDidFinishLaunching() {
    // Comes first, so an instance that is about to end registers no observers and shows no
    // windows.
    if (terminateIfAlreadyRunning()) return;
    m_displayChangeReceived = false;
    // Registered before the update window can appear, so the notification that it closed finds its
    // observer.
    registerNotification();
    registerWindowMaximizeNotification();
    if (m_parts.showIncompatibleSoftware) m_parts.showIncompatibleSoftware();
    const bool isUpdateWindowShown = m_parts.shouldShowAutoUpdate && m_parts.shouldShowAutoUpdate();
    // While the update window is up, the second stage waits for kAutoUpdateNotification, which
    // reaches it through softwareUpdateWindowClosed.
    if (!isUpdateWindowShown) initiatePellApp();
    m_previousMenuTypeForMultiEdid = 0;
}

void AppDelegate::registerNotification() {
    // The returned ids are kept in one list per centre, because removeObservers has to give each
    // id back to the centre that issued it.
    m_localObservers.push_back(m_parts.localCenter.addObserver(
        settings::updates::kAutoUpdateNotification, [this](const platform::Notification&) { softwareUpdateWindowClosed(); }));
    auto& distributed = m_parts.distributed;
    m_distributedObservers.push_back(
        distributed.addObserver(autotest::kCalibrationCommand, [this](const platform::Notification& note) {
            m_requests.startAutoCalibration(note);
        }));
    m_distributedObservers.push_back(
        distributed.addObserver(autotest::kValidationCommand, [this](const platform::Notification& note) {
            m_requests.startAutoValidation(note);
        }));
    m_distributedObservers.push_back(
        distributed.addObserver(helpers::messages::kLastShownReminderDateTime, [this](const platform::Notification& note) {
            m_requests.receiveLastShownDateValue(note);
        }));
    // Hot keys are application shortcuts here: no trust is asked, so none can be refused.
    if (m_parts.events.registerHotKeys) m_parts.events.registerHotKeys();
}

void AppDelegate::registerWindowMaximizeNotification() {
    auto& distributed = m_parts.distributed;
    m_distributedObservers.push_back(
        distributed.addObserver(helpers::messages::kMaximizeMainWindow, [this](const platform::Notification& note) {
            m_requests.maximizePellAppWindow(note);
        }));
    m_distributedObservers.push_back(
        distributed.addObserver(helpers::messages::kLaunchCalibrationWindow, [this](const platform::Notification& note) {
            m_requests.maximizeAutoCalibrationWindow(note);
        }));
}

// May be called more than once; initiatePellApp ignores repeats.
void AppDelegate::softwareUpdateWindowClosed() { initiatePellApp(); }

bool AppDelegate::m_bDisplayChangeTriggered() const {
    return m_parts.events.isDisplayChangeTriggered && m_parts.events.isDisplayChangeTriggered();
}

std::uint32_t AppDelegate::m_iDisplayChangeEvCount() const {
    // Without the hook the count reads as 0.
    return m_parts.events.displayChangeCount ? m_parts.events.displayChangeCount() : 0;
}

bool AppDelegate::checkIfSchedulerServiceIsRunning() const {
    return m_parts.scheduler != nullptr && m_parts.scheduler->checkIfSchedulerServiceIsRunning();
}

void AppDelegate::launchSchedulerService() {
    if (m_parts.scheduler) m_parts.scheduler->launchSchedulerService();
}

void AppDelegate::removeSchedulerService() {
    if (m_parts.scheduler) m_parts.scheduler->removeSchedulerService();
}

void AppDelegate::launchSechedulerServiceIfKilled() {
    if (m_parts.scheduler) m_parts.scheduler->launchSechedulerServiceIfKilled();
}

void AppDelegate::triggerDisplayChangeEvent(bool pluggedIn) {
    if (m_parts.events.triggerDisplayChangeEvent) m_parts.events.triggerDisplayChangeEvent(pluggedIn);
}

void AppDelegate::initiatePellApp() {
    // Refuses a repeat, a second instance, and a start after termination, which a late update
    // notification could otherwise cause.
    if (m_hasStartedSecondStage || m_isSecondInstance || m_hasTerminated) return;
    m_hasStartedSecondStage = true;
    tellAutoLaunchHelperToQuit();
    m_parts.preferences.loadUserPreferences();
    const shell::preferenceSettingInformation preferences = m_parts.preferences.getUserPreference();
    if (preferences.isAutoStartON) {
        // A missing hook counts as not enabled. The result is only logged, and the start goes on
        // without the login item.
        const bool enabled = m_parts.enableAutoLaunchHelperLoginItem && m_parts.enableAutoLaunchHelperLoginItem();
        LV_LOG("The auto-launch helper's login item is %s", enabled ? "on" : "not on");
    }
    // A failed or missing registration does not stop the start; the program then runs without that
    // display callback.
    if (!m_parts.events.registerDisplayCallback || !m_parts.events.registerDisplayCallback()) {
        LV_LOG(" Failed to register display change notification handler");
    }
    // The liveness flag is checked twice: before m_parts is touched, and again once the posted
    // call runs, since the delegate may be destroyed in between. Holding the flag weakly keeps the
    // callback from extending its life.
    m_parts.engine.startOrbelEngine([alive = std::weak_ptr<std::atomic<bool>>(m_alive), this] {
        const auto live = alive.lock();
        if (!live || !*live) return;
        m_parts.postToMain([alive, this] {
            if (const auto stillLive = alive.lock(); stillLive && *stillLive) onEngineStarted();
        });
    });
    m_parts.preferences.loadUserPreferences();
    // Set before the window is loaded, so the window finds the 1D LUT menu type already current.
    m_parts.hub.setCurrentCalibrationMenuType(eCalibrationMenu1DLUT);
    showMainWindowController();
    registerApplicationWillTerminationNotification();
}

void AppDelegate::tellAutoLaunchHelperToQuit() {
    // Nothing is posted when the helper is not running or when no hook can tell.
    if (!m_parts.isAutoLaunchHelperRunning || !m_parts.isAutoLaunchHelperRunning()) return;
    m_parts.distributed.post(helpers::messages::kWakelingTermination, {}, helpers::messages::kMainProgramObject);
}

void AppDelegate::onEngineStarted() {
    platform::log::plain("Lumivane: engine start finished with state %d", m_parts.engine.initializationStatus());
    IProgramMainWindow* window = m_parts.mainWindow ? m_parts.mainWindow() : nullptr;
    // A missing or hidden window is left as it is; the engine state has been logged by then.
    if (window == nullptr || !window->isWindowVisible()) return;
    window->refreshMainWindowView();
    window->removeAnimation();
    window->showResolutionWindow(kResolutionCheckAtStartUp);
}

void AppDelegate::showMainWindowController() {
    m_parts.hub.loadMainWindow();
    // The tray menu is made after the hub has loaded the window.
    m_parts.tray.createTrayMenuBar();
}

void AppDelegate::registerApplicationWillTerminationNotification() {
    // Connects once at most, and not at all without a Qt application.
    if (m_isWillTerminateObserved || QCoreApplication::instance() == nullptr) return;
    m_isWillTerminateObserved = true;
    // The application serves as the connection's context, so Qt does not drop the connection when
    // the delegate goes. The liveness check stands in for that.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, QCoreApplication::instance(),
                     [alive = std::weak_ptr<std::atomic<bool>>(m_alive), this] {
                         if (const auto live = alive.lock(); live && *live) applicationWillTerminate();
                     });
}

void AppDelegate::applicationWillTerminate() {
    if (m_hasTerminated) return;
    // Set before the work starts, so a quit signal raised by one of the steps below returns at the
    // check above. It also blocks a later initiatePellApp.
    m_hasTerminated = true;
    // A second instance neither started the engine nor may write the first one's preferences.
    if (!m_isSecondInstance) {
        // The engine stops before the preferences are written, so the saved file includes whatever
        // was changed in them during the stop.
        m_parts.engine.stopOrbelEngine();
        m_parts.preferences.saveUserPreference();
    }
    // Observers and display callbacks go before terminateApp, so no new request or display change
    // is taken up during the last steps.
    unregisterNotification();
    if (m_parts.events.unregisterDisplayCallback) m_parts.events.unregisterDisplayCallback();
    // Unregistering stops new events; a display change already waiting is cancelled separately.
    if (m_parts.events.cancelPendingDisplayChange) m_parts.events.cancelPendingDisplayChange();
    m_parts.engine.terminateApp();
    // The window is looked up again here because it may never have been made, as in a second
    // instance.
    if (IProgramMainWindow* window = m_parts.mainWindow ? m_parts.mainWindow() : nullptr) window->cleanup();
}

void AppDelegate::unregisterNotification() {
    removeObservers();
    if (m_parts.events.removeEventMonitors) m_parts.events.removeEventMonitors();
}

void AppDelegate::removeObservers() {
    for (const auto id : m_localObservers) m_parts.localCenter.removeObserver(id);
    // Clearing the lists lets this run twice, from applicationWillTerminate and then the
    // destructor, without removing an id again.
    m_localObservers.clear();
    for (const auto id : m_distributedObservers) m_parts.distributed.removeObserver(id);
    m_distributedObservers.clear();
}

}  // namespace app::program
