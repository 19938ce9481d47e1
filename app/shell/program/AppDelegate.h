#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "helpers/ProgramInstance.h"
#include "platform/NotificationCenter.h"
#include "shell/program/ProcessRequests.h"

class UIManager;

namespace app::shell {
class PreferenceManager;
}
namespace platform::qt {
class DistributedNotifications;
}
namespace app::automation {
class HelperRequests;
class SchedulerService;
}  // namespace app::automation
namespace app::autotest {
class AutoTestRequests;
}

namespace app::program {

class IProgramEngine;
class IProgramMainWindow;
class TrayMenu;

// The display, sleep and key handling of the delegate, registered with the
// observers at start-up and removed at shut-down. Every hook is optional.
struct DelegateEventHooks {
    // The hot keys (first stage).
    std::function<void()> registerHotKeys;
    // Display reconfiguration (second stage); false when it could not be registered.
    std::function<bool()> registerDisplayCallback;
    std::function<void()> unregisterDisplayCallback;
    // Removes the key monitors the hot keys installed.
    std::function<void()> removeEventMonitors;
    // Drops a pending delayed display-change or plug-in handling.
    std::function<void()> cancelPendingDisplayChange;
    // The display changes the event handling counts and whether one is being handled.
    std::function<std::uint32_t()> displayChangeCount = {};
    std::function<bool()> isDisplayChangeTriggered = {};
    // The monitor's USB cable was plugged in or out.
    std::function<void(bool pluggedIn)> triggerDisplayChangeEvent = {};
};

// Everything the delegate starts, asks and ends; each must outlive it.
struct AppDelegateParts {
    IProgramEngine& engine;
    UIManager& hub;
    shell::PreferenceManager& preferences;
    platform::NotificationCenter& localCenter;
    platform::qt::DistributedNotifications& distributed;
    TrayMenu& tray;
    // Hands a task to the main thread's event loop.
    std::function<void(std::function<void()>)> postToMain;
    // Claims the program's single instance: its bus name, or without a session
    // bus its instance lock.
    std::function<helpers::InstanceClaim()> claimSingleInstance;
    // Asks the instance that runs already to show and raise its main window;
    // false, with the reason, when it did not answer.
    std::function<bool(std::string* why)> showRunningInstance;
    // Ends the program with a failure status: it could not make sure it runs once.
    std::function<void()> refuseToStart;
    // The incompatible-software check; returns once its window (if any) is confirmed.
    std::function<void()> showIncompatibleSoftware;
    // The update check: true when the update window is on screen.
    std::function<bool()> shouldShowAutoUpdate;
    std::function<bool()> isAutoLaunchHelperRunning;
    // Turns the auto-launch helper's login item on; false when it could not.
    std::function<bool()> enableAutoLaunchHelperLoginItem;
    // The main window controller once the hub has made it.
    std::function<IProgramMainWindow*()> mainWindow;
    // The outside automated test's commands and the helper programs' requests;
    // without them they are only logged.
    app::autotest::AutoTestRequests* autoTestRequests = nullptr;
    app::automation::HelperRequests* helperRequests = nullptr;
    // The calibration scheduler's login item and restart; none: nothing to do.
    app::automation::SchedulerService* scheduler = nullptr;
    DelegateEventHooks events;
};

// The application delegate: the program's two start-up stages and its
// ordered shut-down. Main thread only.
class AppDelegate {
public:
    explicit AppDelegate(AppDelegateParts parts);
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The one delegate while it lives, else null.
    static AppDelegate* sharedInstance();

    // First stage: single instance, observers, incompatible software, update check.
    void applicationDidFinishLaunching();
    // Second stage: helpers, preferences, engine start, main window and tray. Runs once.
    void initiatePellApp();
    void softwareUpdateWindowClosed();
    void showMainWindowController();
    // Shut-down; a repeated call does nothing.
    void applicationWillTerminate();

    // Whether this process found another instance (or could not tell) and is ending.
    bool isSecondInstance() const { return m_isSecondInstance; }
    bool hasStartedSecondStage() const { return m_hasStartedSecondStage; }

    // Read and written by the display-change handling, the facade and the hub.
    // The count and the triggered flag are the event handling's.
    bool m_bDisplayChangeTriggered() const;
    bool m_bISDisplayChEvReceived() const { return m_displayChangeReceived; }
    void setM_bISDisplayChEvReceived(bool received) { m_displayChangeReceived = received; }
    std::uint32_t m_iDisplayChangeEvCount() const;
    void triggerDisplayChangeEvent(bool pluggedIn);

    // The calibration scheduler (through the scheduler service; nothing without one).
    bool checkIfSchedulerServiceIsRunning() const;
    void launchSchedulerService();
    void removeSchedulerService();
    // Restarts the scheduler so that it reads the preferences afresh; the main thread keeps running.
    void launchSechedulerServiceIfKilled();
    std::int64_t m_ePreviousCalibrationMenuTypeForMultiEDI() const { return m_previousMenuTypeForMultiEdid; }
    void setM_ePreviousCalibrationMenuTypeForMultiEDI(std::int64_t menuType) {
        m_previousMenuTypeForMultiEdid = menuType;
    }

private:
    bool terminateIfAlreadyRunning();
    void registerNotification();
    void registerWindowMaximizeNotification();
    void registerApplicationWillTerminationNotification();
    void unregisterNotification();
    void removeObservers();
    void tellAutoLaunchHelperToQuit();
    void onEngineStarted();

    AppDelegateParts m_parts;
    ProcessRequests m_requests;
    // Engine-start completions posted to the main thread check it, so none
    // reaches a delegate that is gone.
    std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);
    std::vector<platform::NotificationCenter::ObserverId> m_localObservers;
    std::vector<platform::NotificationCenter::ObserverId> m_distributedObservers;
    bool m_isSecondInstance = false;
    bool m_hasStartedSecondStage = false;
    bool m_hasTerminated = false;
    bool m_isWillTerminateObserved = false;

    std::atomic<bool> m_displayChangeReceived{false};
    std::atomic<std::int64_t> m_previousMenuTypeForMultiEdid{0};
};

}  // namespace app::program
