/*
 * Decides at start-up whether to offer a newer version, and puts the offer on screen.
 * shouldShowAutoUpdate looks at the preference, then lets shouldAutoUpdateApplication run the
 * check on a worker thread and wait for it within a bound. Worker and waiter share only a
 * CheckState, so a late answer changes nothing in the manager. The address used for the check is
 * kept in m_latestVersionUrl and handed on to the window.
 */
#include "updates/AutoUpdateManager.h"

#include <atomic>
#include <stop_token>

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include "shell/PreferenceManager.h"
#include "shell/ProgramUserDefaults.h"
#include "updates/AutoUpdateWindowController.h"
#include "updates/NetworkRoute.h"
#include "updates/ScreenReader.h"
#include "updates/ServerWait.h"
#include "updates/UpdateAddress.h"

#ifndef LUMIVANE_PROJECT_VERSION
#error "LUMIVANE_PROJECT_VERSION must name the build's version"
#endif

namespace app::settings::updates {
namespace {

// What one check and its waiter share; the check's thread holds it as long as it runs.
struct CheckState {
    // Stays false until the check answers, so a wait that runs out reads as "no newer version".
    std::atomic<bool> newer{false};
    // Used as a wake-up signal for the waiter; it does not ask the check to stop.
    std::stop_source ended;
};

}  // namespace

UpdateEnvironment defaultUpdateEnvironment() {
    UpdateEnvironment environment;
    environment.preferences = &app::shell::PreferenceManager::sharedPreferenceManager();
    // A callable rather than a value, so the setting is read again at each check.
    environment.serverBaseUrl = [] { return app::shell::program_defaults::readStringFromUserDefaults(kUpdateServerUrlKey); };
    environment.isNetworkAvailable = &AutoUpdateManager::isNetworkAvailable;
    environment.isScreenReaderOn = &isScreenReaderEnabled;
    environment.installedVersion = LUMIVANE_PROJECT_VERSION;
    environment.openUrl = [](const std::string& url) {
        QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
    };
    return environment;
}

AutoUpdateManager& AutoUpdateManager::sharedAutoUpdateManager() {
    static AutoUpdateManager* const manager = new AutoUpdateManager();
    return *manager;
}

AutoUpdateManager::AutoUpdateManager(UpdateEnvironment environment) : m_environment(std::move(environment)) {}

AutoUpdateManager::~AutoUpdateManager() {
    // Destroying a joinable std::thread calls std::terminate, so the join is required.
    if (m_checkThread.joinable()) m_checkThread.join();
}

bool AutoUpdateManager::shouldShowAutoUpdate() {
    if (m_environment.preferences == nullptr || !m_environment.preferences->getUserPreference().isAutoUpdateON) {
        return false;
    }
    if (!shouldAutoUpdateApplication()) return false;
    if (!m_objAutoUpdateWindowController) {
        AutoUpdateWindowController::DownloadSource source;
        source.latestVersionUrl = QUrl(QString::fromStdString(m_latestVersionUrl));
        source.installed = parseInstalledVersion(m_environment.installedVersion);
        source.openUrl = m_environment.openUrl;
        source.fetchBound = m_environment.answerBound;
        m_objAutoUpdateWindowController = std::make_unique<AutoUpdateWindowController>(std::move(source));
    }
    m_objAutoUpdateWindowController->showWindow();
    return true;
}

bool AutoUpdateManager::shouldAutoUpdateApplication() {
    const QUrl url = latestVersionUrl(
        QString::fromStdString(m_environment.serverBaseUrl ? m_environment.serverBaseUrl() : std::string()));
    if (url.isEmpty()) return false;
    m_latestVersionUrl = url.toString(QUrl::FullyEncoded).toStdString();

    // Assigning over a joinable std::thread would also terminate, so an earlier check is joined
    // before the new one starts.
    if (m_checkThread.joinable()) m_checkThread.join();
    auto state = std::make_shared<CheckState>();
    // Everything is captured by value, so the check uses none of the manager's members after a
    // time-out.
    m_checkThread = std::thread([state, environment = m_environment, address = m_latestVersionUrl] {
        // Stored before the stop request, so a waiter woken by that request reads the final
        // answer.
        state->newer.store(runUpdateCheck(environment, address));
        state->ended.request_stop();
    });
    waitForServer(m_environment.answerBound, state->ended.get_token());
    return state->newer.load();
}

bool AutoUpdateManager::isNetworkAvailable() { return hasDefaultRoute(); }

AutoUpdateWindowController* AutoUpdateManager::windowController() const {
    return m_objAutoUpdateWindowController.get();
}

}  // namespace app::settings::updates
