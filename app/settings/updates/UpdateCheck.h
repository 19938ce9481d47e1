#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Clock.h"

namespace app::shell {
class PreferenceManager;
}

namespace app::settings::updates {

// The program's own version: three numbers; an installed text of two pieces
// has patch 9.
struct InstalledVersion {
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t patch = 0;
};

// A version piece read as a decimal integer: leading white space skipped, an
// optional sign, then digits up to the first other character; no digits read
// as 0, values beyond 32 bits clamp.
std::int32_t readVersionNumber(std::string_view piece);

// "1.2.3" -> 1, 2, 3 (further pieces ignored); "1.2" -> 1, 2, 9; a single
// piece "2" -> 2, 0, 0.
InstalledVersion parseInstalledVersion(std::string_view text);

// What a latest-version text says against the installed version.
struct LatestVersionVerdict {
    // The published version is newer and the text names its archive (the
    // check's answer).
    bool newer = false;
    // The text names exactly one archive "Lumivane_<n>.<n>[.<n>...].zip" (a line
    // end after it aside): that name, the only text a download may use; empty
    // otherwise.
    std::string archiveName;
};

// Reads a latest-version text ("Lumivane_2.1.0.zip", CR LF allowed) and
// compares it with `installed`. One parser for the check and for Download.
LatestVersionVerdict readLatestVersionText(std::string_view text, const InstalledVersion& installed);

// The relative path of the latest-version text under the server's base address.
inline constexpr const char* kLatestVersionPath = "ExternalService/Lumivane/Linux/LumivaneLatestVersion.txt";
// The program's user-defaults key of the server's base address (empty: no check).
inline constexpr const char* kUpdateServerUrlKey = "UpdateServerURL";

// Everything the check reads from outside; defaultUpdateEnvironment() gives the
// program's own sources.
struct UpdateEnvironment {
    // The preference store (isAutoUpdateON, reload, isRelaunched).
    app::shell::PreferenceManager* preferences = nullptr;
    // The server's base address; empty turns the check off.
    std::function<std::string()> serverBaseUrl;
    std::function<bool()> isNetworkAvailable;
    std::function<bool()> isScreenReaderOn;
    // The installed version text (the build's project version).
    std::string installedVersion;
    // Opens an address in the user's browser.
    std::function<void(const std::string& url)> openUrl;
    // How long start-up waits for the answer, and each of the three fetch
    // attempts may take (platform clock, nominal); the attempts fit in the wait.
    platform::Clock::Duration answerBound = std::chrono::seconds(10);
    platform::Clock::Duration attemptBound = std::chrono::seconds(3);
};

// The check's steps once the address `latestVersionUrl` is known, in the calling
// (worker) thread: reload the preferences; no when relaunched with a screen
// reader on; no without a default route (not asked for a loopback host); fetch
// the text; compare it with the installed version. Every failure is false.
bool runUpdateCheck(const UpdateEnvironment& environment, const std::string& latestVersionUrl);

}  // namespace app::settings::updates
