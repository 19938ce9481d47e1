#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "updates/UpdateCheck.h"

namespace app::settings::updates {

class AutoUpdateWindowController;

// The program's own sources: the shared preference store, "UpdateServerURL" of
// the program's user defaults, the default route, the accessibility bus, the
// build's project version and the desktop's browser.
UpdateEnvironment defaultUpdateEnvironment();

// Posted once on platform::NotificationCenter::defaultCenter(), on the main
// thread, with no user info, when the update window closes (Close, Cancel,
// Download, or closed by the window manager). Start-up goes on when it arrives.
inline constexpr const char* kAutoUpdateNotification = "PELL_SOFTWARE_AUTO_UPDATE_NOTIFICATION";

// Asks once per launch whether a newer version of the program is published and,
// if so, shows the update window.
//
// Start-up (main thread, after the application object exists):
//   observe kAutoUpdateNotification -> second stage;
//   if (!AutoUpdateManager::sharedAutoUpdateManager().shouldShowAutoUpdate()) second stage now;
// On true the window is on screen and the notification follows exactly once.
class AutoUpdateManager {
public:
    // The process's manager, made on first use (thread-safe) and never destroyed.
    static AutoUpdateManager& sharedAutoUpdateManager();

    // A manager on its own environment (tests); the shared one uses the defaults.
    explicit AutoUpdateManager(UpdateEnvironment environment = defaultUpdateEnvironment());
    // Waits for a check still running (it ends within its transfer bounds).
    ~AutoUpdateManager();
    AutoUpdateManager(const AutoUpdateManager&) = delete;
    AutoUpdateManager& operator=(const AutoUpdateManager&) = delete;

    // Main thread. false at once when the auto-update preference is off;
    // otherwise runs shouldAutoUpdateApplication() and, when it answers true,
    // shows the update window (made once, kept) and answers true.
    bool shouldShowAutoUpdate();

    // true when a newer version is published. Blocks the calling thread at most
    // 10 s on the platform clock; the check runs on a thread of its own that owns
    // its state, so an answer after the time-out is dropped. Every failure is false.
    bool shouldAutoUpdateApplication();

    // A default route exists (IPv4 or IPv6).
    static bool isNetworkAvailable();

    // The window shown by shouldShowAutoUpdate, or null before.
    AutoUpdateWindowController* windowController() const;

private:
    UpdateEnvironment m_environment;
    std::string m_latestVersionUrl;
    // The last check's thread; it ends within its own transfer bounds.
    std::thread m_checkThread;
    std::unique_ptr<AutoUpdateWindowController> m_objAutoUpdateWindowController;
};

}  // namespace app::settings::updates
