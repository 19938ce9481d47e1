/*
 * Provides the shared ground for the update tests: an event-loop wait and a fixture that builds an
 * AutoUpdateManager whose surroundings are all under the test's control. The manager reaches the
 * fixture through callbacks that capture it and through a pointer to its preferences, so the order
 * of the members matters. Tests set members first, call manager(), then read the counters and
 * recorded addresses.
 */
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "LoopbackServer.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "shell/PreferenceManager.h"
#include "updates/AutoUpdateManager.h"

namespace app::settings::updates::testing {

// Runs the event loop until `done` holds or `seconds` of real time passed.
inline bool waitUntil(const std::function<bool()>& done, int seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // The condition is tested before the time, so one that already holds returns true without
    // running the event loop.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A manager on a loopback server, a preference file of its own, a recording
// browser and a counter of the update notification.
class UpdateFixture : public ::testing::Test {
protected:
    // The preference file lies in m_folder, which therefore has to be declared before
    // m_preferences.
    UpdateFixture() : m_preferences(std::filesystem::path(m_folder.path().toStdString()) / "GlobalPreferences.plist") {
        m_observer = platform::NotificationCenter::defaultCenter().addObserver(
            kAutoUpdateNotification, [this](const platform::Notification&) { ++m_notifications; });
    }
    ~UpdateFixture() override {
        // The default centre outlives the fixture, and the observer captures `this`, so it must
        // not stay registered.
        platform::NotificationCenter::defaultCenter().removeObserver(m_observer);
    }

    UpdateEnvironment environment() {
        UpdateEnvironment environment;
        environment.preferences = &m_preferences;
        // Reads m_baseUrl at each call, so a test can change the server even after the manager
        // exists.
        environment.serverBaseUrl = [this] { return m_baseUrl; };
        environment.isNetworkAvailable = [this] {
            ++m_routeQuestions;
            return m_route.load();
        };
        environment.isScreenReaderOn = [this] { return m_screenReader.load(); };
        environment.installedVersion = "1.2.3";
        environment.openUrl = [this](const std::string& url) { m_opened.push_back(url); };
        return environment;
    }

    // Built on first use, so that what a test sets beforehand is in place when the manager is
    // constructed.
    AutoUpdateManager& manager() {
        if (!m_manager) m_manager = std::make_unique<AutoUpdateManager>(environment());
        return *m_manager;
    }

    void setPreferences(bool autoUpdate, bool relaunched) {
        m_preferences.updateAutoUpdateState(autoUpdate);
        m_preferences.updateIsRelaunched(relaunched);
        m_preferences.saveUserPreference();
    }

    QTemporaryDir m_folder;
    LoopbackServer m_server;
    app::shell::PreferenceManager m_preferences;
    std::string m_baseUrl = m_server.baseUrl().toStdString();
    // Atomic, as are the next two, so the callbacks may run on a thread other than the test's.
    std::atomic<bool> m_route{true};
    std::atomic<bool> m_screenReader{false};
    std::atomic<int> m_routeQuestions{0};
    std::vector<std::string> m_opened;
    int m_notifications = 0;
    platform::NotificationCenter::ObserverId m_observer = 0;
    // Declared last and so destroyed first, while everything its environment refers to still
    // exists.
    std::unique_ptr<AutoUpdateManager> m_manager;
};

// Has no leading slash because the base address ends in one.
inline const std::string kLatestPath = "ExternalService/Lumivane/Linux/LumivaneLatestVersion.txt";

}  // namespace app::settings::updates::testing
