/*
 * Connects the settings screen to the running program. programSettingsPorts fills a set of
 * callbacks with the login items, notifications, desktop opener, help folders and update settings,
 * and makeSettingsViewController hands them to the screen together with the shared preference
 * store. The folder and site functions are stored as callbacks, not called here, so their lookups
 * happen when the screen asks.
 */
#include "screen/SettingsEnvironment.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUrl>

#include "helpers/LoginItems.h"
#include "helpers/ProgramBusNames.h"
#include "helpers/ProgramMessages.h"
#include "platform/NotificationCenter.h"
#include "platform/qt/DistributedNotifications.h"
#include "productdata/ProductData.h"
#include "screen/SettingsViewController.h"
#include "shell/PreferenceManager.h"
#include "shell/ProgramUserDefaults.h"
#include "updates/UpdateAddress.h"
#include "updates/UpdateCheck.h"

namespace app::settings::screen {

QString installedHelpPagesFolder() {
    const QString fromEnvironment = qEnvironmentVariable("LUMIVANE_HELP_PAGES");
    // The environment value is taken as it is, without checking that the folder holds pages.
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    const QFileInfo executable(QStringLiteral("/proc/self/exe"));
    // The canonical path resolves the /proc link to the real program file, so the search starts
    // from where the program lies and not from the working folder.
    const QString programFolder = QFileInfo(executable.canonicalFilePath()).absolutePath();
    if (!programFolder.isEmpty()) {
        const QString installed = QDir::cleanPath(programFolder + QStringLiteral("/../share/lumivane/Help/WebPages"));
        // The folder counts only if it holds Overview.html. A program in /usr/bin looks in
        // /usr/share/lumivane/Help/WebPages; without the page there, the build's folder is used.
        if (QFileInfo(installed + QStringLiteral("/Overview.html")).isFile()) return installed;
    }
    return QStringLiteral(LUMIVANE_HELP_BUILD_FOLDER);
}

QString helpCacheFolder() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // An empty location must stay empty: with the suffix added it would become "/Lumivane/Help" at
    // the file system's root. prepareHelpPages stops on an empty cache folder.
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/Lumivane/Help");
}

QString makerSiteBaseFromProductData() {
    const auto loaded = lumivane::productdata::ProductData::loadDefault();
    if (!loaded) return {};
    // A missing or non-text "base" turns into an empty string through toString, so callers have
    // one case to handle for "not set".
    return loaded.data->section(u"makerWebSite").value(QStringLiteral("base")).toString();
}

SettingsPorts programSettingsPorts(platform::qt::DistributedNotifications& distributed,
                                   std::function<bool()> isAutoSchedulerSupportedMonitor) {
    // The `now` port is not filled here, which leaves the screen on the system clock.
    SettingsPorts ports;
    ports.isAutoSchedulerSupportedMonitor = std::move(isAutoSchedulerSupportedMonitor);
    ports.setAutoLaunchHelperLoginItem = [](bool on, std::string* why) {
        namespace login_items = helpers::login_items;
        return on ? login_items::enable(helpers::programs::kWakeling, why)
                  : login_items::disable(helpers::programs::kWakeling, why);
    };
    ports.launchSchedulerService = [](std::string* why) {
        // A running scheduler counts as success at once, so its autostart entry is not written
        // again and `why` stays untouched.
        if (helpers::isProgramRunning(helpers::programs::kTidewatch)) return true;
        return helpers::login_items::enable(helpers::programs::kTidewatch, why);
    };
    ports.postLocal = [](const std::string& name) { platform::NotificationCenter::defaultCenter().post(name); };
    // Holds a reference, not a copy: the notification object must outlive the ports and the screen
    // that owns them.
    ports.postDistributed = [&distributed](const std::string& name, const platform::UserInfo& userInfo) {
        distributed.post(name, userInfo);
    };
    ports.openFile = [](const QString& file) { QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };
    ports.openUrl = [](const QString& address) { QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode)); };
    ports.helpPagesFolder = installedHelpPagesFolder;
    ports.helpCacheFolder = helpCacheFolder;
    ports.makerSiteBase = makerSiteBaseFromProductData;
    // The address is read anew on each call, so a changed setting counts without rebuilding the
    // ports. It is judged by whether latestVersionUrl can make an address from it, not by being
    // non-empty.
    ports.isUpdateServerSet = [] {
        namespace updates = app::settings::updates;
        const std::string base = app::shell::program_defaults::readStringFromUserDefaults(updates::kUpdateServerUrlKey);
        return !updates::latestVersionUrl(QString::fromStdString(base)).isEmpty();
    };
    ports.programVersion = QStringLiteral(LUMIVANE_PROJECT_VERSION);
    return ports;
}

// The screen receives its own ports, but only a pointer to the shared preference store, which it
// must not delete.
std::unique_ptr<SettingsViewController> makeSettingsViewController(
    platform::qt::DistributedNotifications& distributed, platform::qt::MainThreadDispatcher& dispatcher,
    std::function<bool()> isAutoSchedulerSupportedMonitor) {
    return std::make_unique<SettingsViewController>(
        programSettingsPorts(distributed, std::move(isAutoSchedulerSupportedMonitor)),
        &shell::PreferenceManager::sharedPreferenceManager(), dispatcher);
}

}  // namespace app::settings::screen
