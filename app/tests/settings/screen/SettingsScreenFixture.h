/*
 * Gives the settings screen tests a screen whose outside effects are recorded instead of carried
 * out. Tests write a preference file, call makeScreen(), act on the screen or its view, and read
 * the results from the record and the file. The ports refer back to the fixture, so the flags and
 * the time can be changed while a screen exists.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QProcess>

#include "HelperTestSupport.h"
#include "platform/Clock.h"
#include "platform/IsoDate.h"
#include "platform/qt/MainThreadDispatcher.h"
#include "screen/SettingsView.h"
#include "screen/SettingsViewController.h"
#include "shell/PreferenceManager.h"

namespace settings_test {

using app::settings::screen::SettingsPorts;
using app::settings::screen::SettingsViewController;

// A UTC time written as ISO 8601 with seconds; the epoch when it does not parse.
inline platform::Date utc(const char* text) {
    return platform::parseIsoDate(text, platform::IsoDatePrecision::Seconds).value_or(platform::Date{});
}

// What the screen did through its ports.
struct PortRecord {
    // Entries stay in call order, and repeated calls are kept, so tests can count them.
    std::vector<std::string> localPosts;
    std::vector<std::pair<std::string, platform::UserInfo>> distributedPosts;
    std::vector<bool> loginItemCalls;
    int schedulerLaunches = 0;
    std::vector<QString> openedFiles;
    std::vector<QString> openedUrls;
};

// A settings screen on a preference file of a home folder of its own, with
// recording ports: the monitor supports reservations, login items succeed.
class SettingsScreenTest : public helpers_test::HomeFolderTest {
protected:
    // The lambdas capture the fixture and read its members when called, not when the ports are
    // built. The fixture must therefore outlive the screen that holds them.
    SettingsPorts recordingPorts() {
        SettingsPorts ports;
        ports.isAutoSchedulerSupportedMonitor = [this] { return reservationSupported; };
        // The result follows loginItemsWork, but the call is recorded either way. The error text
        // is left untouched.
        ports.setAutoLaunchHelperLoginItem = [this](bool on, std::string*) {
            record.loginItemCalls.push_back(on);
            return loginItemsWork;
        };
        ports.launchSchedulerService = [this](std::string*) {
            ++record.schedulerLaunches;
            return loginItemsWork;
        };
        ports.postLocal = [this](const std::string& name) { record.localPosts.push_back(name); };
        ports.postDistributed = [this](const std::string& name, const platform::UserInfo& info) {
            record.distributedPosts.emplace_back(name, info);
        };
        ports.openFile = [this](const QString& file) { record.openedFiles.push_back(file); };
        ports.openUrl = [this](const QString& address) { record.openedUrls.push_back(address); };
        ports.now = [this] { return now; };
        ports.programVersion = QStringLiteral("1.2.3");
        return ports;
    }

    // The screen gets a plain pointer to the preferences, so these are made first. The returned
    // reference holds until the next makeScreen() or TearDown().
    SettingsViewController& makeScreen(SettingsPorts ports) {
        preferences = std::make_unique<app::shell::PreferenceManager>(preferenceFile());
        screen = std::make_unique<SettingsViewController>(std::move(ports), preferences.get(), dispatcher);
        return *screen;
    }
    SettingsViewController& makeScreen() { return makeScreen(recordingPorts()); }

    app::settings::screen::SettingsView& view() { return screen->settingsView(); }

    // The preference file as plistutil prints it (XML); empty when it is missing.
    std::string preferenceXml() {
        // Lets a test tell a missing file from stored content without starting the tool.
        if (!std::filesystem::exists(preferenceFile())) return {};
        QProcess tool;
        tool.start(QStringLiteral(LUMIVANE_PLISTUTIL),
                   {QStringLiteral("-i"), QString::fromStdString(preferenceFile().string()), QStringLiteral("-f"),
                    QStringLiteral("xml")});
        tool.waitForFinished(10000);
        return tool.readAllStandardOutput().toStdString();
    }

    // The screen goes first because it points to the preferences, and the home folder's own
    // clean-up comes last.
    void TearDown() override {
        screen.reset();
        preferences.reset();
        HomeFolderTest::TearDown();
    }

    // Declared before the screen, so it is destroyed after it. The screen is given this object
    // when it is made.
    platform::qt::MainThreadDispatcher dispatcher;
    PortRecord record;
    bool reservationSupported = true;
    bool loginItemsWork = true;
    // The epoch until a test sets it. Tests that depend on dates must do so before they act on the
    // screen.
    platform::Date now{};
    std::unique_ptr<app::shell::PreferenceManager> preferences;
    std::unique_ptr<SettingsViewController> screen;
};

}  // namespace settings_test
