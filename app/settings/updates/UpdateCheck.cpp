/*
 * Runs the update check as a chain of early exits, with the local conditions tested before the
 * network fetch, which blocks the calling thread.
 */
#include "updates/UpdateCheck.h"

#include <QUrl>

#include "shell/PreferenceManager.h"
#include "updates/LatestVersionFetch.h"
#include "updates/UpdateAddress.h"

namespace app::settings::updates {

bool runUpdateCheck(const UpdateEnvironment& environment, const std::string& latestVersionUrl) {
    const QUrl url(QString::fromStdString(latestVersionUrl));
    if (!isPermittedUpdateAddress(url)) return false;
    if (environment.preferences != nullptr) {
        // The reload comes first so that the relaunch flag is read from the stored preferences as
        // they are now.
        environment.preferences->loadUserPreferences();
        if (environment.preferences->readIsRelaunched() && environment.isScreenReaderOn &&
            environment.isScreenReaderOn()) {
            return false;
        }
    }
    // A missing isNetworkAvailable function counts as no network, unless the host is loopback.
    if (!isLoopbackAddress(url) && !(environment.isNetworkAvailable && environment.isNetworkAvailable())) {
        return false;
    }
    const InstalledVersion installed = parseInstalledVersion(environment.installedVersion);
    const std::optional<QString> text = fetchLatestVersionText(url, environment.attemptBound);
    if (!text) return false;
    return readLatestVersionText(text->toStdString(), installed).newer;
}

}  // namespace app::settings::updates
