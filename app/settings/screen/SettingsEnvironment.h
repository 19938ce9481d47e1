#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "screen/SettingsPorts.h"

namespace platform::qt {
class DistributedNotifications;
class MainThreadDispatcher;
}  // namespace platform::qt

namespace app::settings::screen {

class SettingsViewController;

// The installed help pages: $LUMIVANE_HELP_PAGES, else
// <program folder>/../share/lumivane/Help/WebPages, else the build's copy.
QString installedHelpPagesFolder();
// "$XDG_CACHE_HOME/Lumivane/Help".
QString helpCacheFolder();
// The maker's web site from the product-data file's "makerWebSite" table
// ("base"); empty when the table or the entry is missing.
QString makerSiteBaseFromProductData();

// The ports of the running program: the helpers' autostart entries, the
// program's notification centre and bus, the desktop's opener, the system clock.
SettingsPorts programSettingsPorts(platform::qt::DistributedNotifications& distributed,
                                   std::function<bool()> isAutoSchedulerSupportedMonitor);

// The screen as the main view makes it for the Settings tab, on the shared preference store.
std::unique_ptr<SettingsViewController> makeSettingsViewController(
    platform::qt::DistributedNotifications& distributed, platform::qt::MainThreadDispatcher& dispatcher,
    std::function<bool()> isAutoSchedulerSupportedMonitor);

}  // namespace app::settings::screen
