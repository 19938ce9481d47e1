/*
 * Gives delegate tests a complete set of parts that record into one log in the order they are
 * called. The fixture owns the fakes, the real preferences, hub and tray menu, and the queue that
 * stands for the main thread. parts() ties them together, and makeDelegate() builds the delegate
 * from them. A test sets its preferences and the answers it wants, makes the delegate, calls it,
 * runs the queue when it chooses to and compares the log. The delegate refers back into the
 * fixture, so it has to be destroyed first.
 */
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HelperTestSupport.h"
#include "platform/NotificationCenter.h"
#include "platform/qt/DistributedNotifications.h"
#include "shell/PreferenceManager.h"
#include "shell/hub/UIManager.h"
#include "shell/program/AppDelegate.h"
#include "shell/program/ProgramEngine.h"
#include "shell/program/ProgramMainWindow.h"
#include "shell/program/TrayMenu.h"

namespace program_test {

using Log = std::vector<std::string>;

// The engine facade: a start keeps its completion for the test to run.
class FakeProgramEngine final : public app::program::IProgramEngine {
public:
    explicit FakeProgramEngine(Log& log) : m_log(log) {}
    void startOrbelEngine(std::function<void()> completion) override {
        m_log.push_back("engine start");
        startCompletion = std::move(completion);
    }
    void stopOrbelEngine() override {
        // Logged before the hook is called, so entries made by the hook follow the stop. The hook
        // may be left empty.
        m_log.push_back("engine stop");
        if (onStop) onStop();
    }
    std::int32_t initializationStatus() const override { return 1; }
    void terminateApp() override { m_log.push_back("terminate"); }

    std::function<void()> startCompletion;
    std::function<void()> onStop;

private:
    Log& m_log;
};

// The main window as the delegate sees it.
class FakeMainWindow final : public app::program::IProgramMainWindow {
public:
    explicit FakeMainWindow(Log& log) : m_log(log) {}
    bool isWindowVisible() const override { return isVisible; }
    void removeAnimation() override { m_log.push_back("remove animation"); }
    void showResolutionWindow(std::int32_t source) override {
        m_log.push_back("resolution " + std::to_string(source));
    }
    void cleanup() override { m_log.push_back("window cleanup"); }
    void showWindow() override {
        // Makes the window count as visible from here on, which the delegate asks about when the
        // engine's start completes.
        isVisible = true;
        m_log.push_back("window shown");
    }
    void refreshMainWindowView() override { m_log.push_back("refresh"); }
    // This function and the empty ones below leave no entry, so a call to them does not show when
    // a test compares the log.
    void initiailizeView() override {}
    void loadDesiredView(std::int32_t) override {}
    void launchCalibrationProcessViewController() override {}
    void closeCalibrationProcessViewController(bool, bool) override {}
    void launchCalibrationResultUI() override {}
    void closeCalibrationResultUI() override {}
    void launchValidationProcessViewController(std::int32_t) override {}
    void closeValidationProcessViewController(bool) override {}
    void launchValidationResultUI() override {}
    void closeValidationResultUI() override {}
    void closeTutorialViewController() override {}
    void closeConfigureReservationUI() override {}
    void normalizeFullScreenForViewController(std::int32_t) override {}
    void monitorUSBCablePluggedIn() override {}
    void monitorUSBCablePluggedOut() override {}
    void hideMainWindowView(const std::vector<std::int32_t>&) override {}
    void movePellAppToMainScreen() override {}
    void showErrorDialog(const std::string&, PopupCompletion) override {}
    void showErrorDialogRelativeTo(const std::string&, QWidget*, PopupCompletion) override {}
    void closeErrorDialog() override {}

    bool isVisible = false;

private:
    Log& m_log;
};

// The delegate in a home folder of its own, with every part it drives
// recording into one log, and a main-thread queue the test runs.
class DelegateTest : public helpers_test::HomeFolderTest {
protected:
    void SetUp() override {
        // Comes first because the preference file lies in the home folder that the base class sets
        // up.
        HomeFolderTest::SetUp();
        preferences = std::make_unique<app::shell::PreferenceManager>(preferenceFile());
        hub = std::make_unique<UIManager>(*preferences);
        // The hub calls this only when it creates the window, so `mainWindow` stays null until
        // then. The hub owns the window, and the fixture keeps a plain pointer that is valid only
        // while the hub holds it.
        hub->setMainWindowFactory([this] {
            auto window = std::make_unique<FakeMainWindow>(log);
            mainWindow = window.get();
            return window;
        });
        app::program::TrayServices services;
        services.enableScreenSleep = [this] { log.push_back("tray allows sleep"); };
        tray = std::make_unique<app::program::TrayMenu>(services);
    }

    void TearDown() override {
        // Users go before what they use: the delegate refers to the tray, the hub and the
        // preferences, and the hub to the preferences. This is done here because the members
        // themselves are destroyed only after the base class has cleared its folder.
        delegate.reset();
        tray.reset();
        hub.reset();
        preferences.reset();
        HomeFolderTest::TearDown();
    }

    // Each call gives a new set that refers to the same fixture objects, so a test can replace
    // single entries before it builds a delegate.
    app::program::AppDelegateParts parts() {
        // Designated initialisers have to follow the order in which the struct declares its
        // members, so a new entry cannot go just anywhere.
        return {
            .engine = engine,
            .hub = *hub,
            .preferences = *preferences,
            .localCenter = localCenter,
            .distributed = distributed,
            .tray = *tray,
            .postToMain = [this](std::function<void()> task) { mainQueue.push_back(std::move(task)); },
            .claimSingleInstance = [this] {
                log.push_back("single instance");
                // Read when the delegate asks and not when the parts are made, so a test may still
                // change the answer after makeDelegate(). The same goes for the other answers
                // below.
                return instanceClaim;
            },
            .showRunningInstance = [this](std::string* why) {
                log.push_back("show running instance");
                // The reason is filled in only when there is no answer.
                if (!doesRunningInstanceAnswer) *why = "no answer";
                return doesRunningInstanceAnswer;
            },
            .refuseToStart = [this] { log.push_back("refuse to start"); },
            .showIncompatibleSoftware = [this] { log.push_back("incompatible software"); },
            .shouldShowAutoUpdate = [this] {
                log.push_back("update check");
                return isUpdateOffered;
            },
            .isAutoLaunchHelperRunning = [] { return false; },
            .enableAutoLaunchHelperLoginItem = [this] {
                log.push_back("login item on");
                return true;
            },
            .mainWindow = [this] { return dynamic_cast<app::program::IProgramMainWindow*>(hub->readMainWindowController()); },
            .events = {
                .registerHotKeys = [this] { log.push_back("hot keys"); },
                .registerDisplayCallback = [this] {
                    log.push_back("display callback");
                    return true;
                },
                .unregisterDisplayCallback = [this] { log.push_back("display callback removed"); },
                .removeEventMonitors = [this] { log.push_back("event monitors removed"); },
                .cancelPendingDisplayChange = [this] { log.push_back("display timer dropped"); },
            },
        };
    }

    // The new delegate is complete before a previous one is destroyed, so call delegate.reset()
    // first if the two must not overlap.
    void makeDelegate() { delegate = std::make_unique<app::program::AppDelegate>(parts()); }

    void runMainQueue() {
        while (!mainQueue.empty()) {
            // Each task is moved out and removed before it runs, so it may queue further tasks.
            // Those run in the same call, which ends only when the queue is empty.
            auto task = std::move(mainQueue.front());
            mainQueue.pop_front();
            task();
        }
    }

    // Declared before the engine, which keeps a reference to it.
    Log log;
    FakeProgramEngine engine{log};
    platform::NotificationCenter localCenter;
    platform::qt::DistributedNotifications distributed;
    std::unique_ptr<app::shell::PreferenceManager> preferences;
    std::unique_ptr<UIManager> hub;
    std::unique_ptr<app::program::TrayMenu> tray;
    std::unique_ptr<app::program::AppDelegate> delegate;
    // Not owned, and null until the hub has created the window.
    FakeMainWindow* mainWindow = nullptr;
    std::deque<std::function<void()>> mainQueue;
    // The defaults describe a plain first start: the instance claim succeeds and no update is
    // offered.
    helpers::InstanceClaim instanceClaim = helpers::InstanceClaim::Owned;
    bool doesRunningInstanceAnswer = true;
    bool isUpdateOffered = false;
};

}  // namespace program_test
