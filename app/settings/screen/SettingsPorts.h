#pragma once

#include <functional>
#include <string>

#include <QString>

#include "platform/Value.h"
#include "shell/Ports.h"

namespace app::settings::screen {

// What the settings screen asks of the rest of the program. An empty port
// answers the neutral value beside it (or does nothing).
struct SettingsPorts {
    // The current monitor supports reserved (scheduled) calibration.
    std::function<bool()> isAutoSchedulerSupportedMonitor;  // false
    // Writes (on) or removes (off) the auto-launch helper's autostart entry.
    // False, with the reason, when the entry could not be written or removed.
    std::function<bool(bool on, std::string* why)> setAutoLaunchHelperLoginItem;  // false
    // Makes sure the scheduler runs: nothing when it runs, else its autostart
    // entry is written and it is started. False, with the reason, when the
    // entry could not be written. Called on the screen's work queue.
    std::function<bool(std::string* why)> launchSchedulerService;  // false
    // A notification of this program (no user info).
    std::function<void(const std::string& name)> postLocal;
    // A notification to the other programs.
    std::function<void(const std::string& name, const platform::UserInfo& userInfo)> postDistributed;
    // Opens a local file or a web address with the desktop's default application.
    std::function<void(const QString& file)> openFile;
    std::function<void(const QString& address)> openUrl;
    // The current instant.
    ports::Optional<platform::Date()> now;  // empty: the system clock
    // The folder of the installed help pages (holding Overview.html and lang/),
    // and the per-user folder the pages are opened from.
    std::function<QString()> helpPagesFolder;  // none: help opens nothing
    std::function<QString()> helpCacheFolder;  // none: help opens nothing
    // The maker's web site, e.g. "https://example.com"; empty when not set.
    std::function<QString()> makerSiteBase;
    // An update server is set, so the start-up update check can run.
    std::function<bool()> isUpdateServerSet;  // false
    // The program's version, as the build gives it.
    QString programVersion;

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("isAutoSchedulerSupportedMonitor", isAutoSchedulerSupportedMonitor);
        visit("setAutoLaunchHelperLoginItem", setAutoLaunchHelperLoginItem);
        visit("launchSchedulerService", launchSchedulerService);
        visit("postLocal", postLocal);
        visit("postDistributed", postDistributed);
        visit("openFile", openFile);
        visit("openUrl", openUrl);
        visit("now", now);
        visit("helpPagesFolder", helpPagesFolder);
        visit("helpCacheFolder", helpCacheFolder);
        visit("makerSiteBase", makerSiteBase);
        visit("isUpdateServerSet", isUpdateServerSet);
        visit("programVersion", programVersion);
    }
};

}  // namespace app::settings::screen
