/*
 * Builds the list of folders and autostart entries the clean-up deletes, and the place of the
 * Trash, from the environment at the time of the call. The variables are checked before a path is
 * built, so a caller gets either the full list or nothing.
 */
#include "UninstallTargets.h"

#include <cstdlib>

#include "helpers/LoginItems.h"
#include "helpers/ProgramMessages.h"
#include "platform/Paths.h"

namespace helpers::sweepcraft {
namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

std::filesystem::path cacheFolder() {
    const std::string configured = variable("XDG_CACHE_HOME");
    // An empty XDG_CACHE_HOME counts as unset, since variable() gives "" for both. With /var/c the
    // result is /var/c/Lumivane.
    const std::filesystem::path cacheHome =
        configured.empty() ? platform::paths::home() / ".cache" : std::filesystem::path(configured);
    return cacheHome / "Lumivane";
}

}  // namespace

std::optional<UninstallTargets> uninstallTargets(std::string* why) {
    if (!isAbsolute(variable("HOME"))) {
        if (why) *why = "HOME is unset or not an absolute path";
        return std::nullopt;
    }
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        const std::string value = variable(name);
        // A relative base such as "cache" would depend on the working directory, so the deletion
        // could hit another folder.
        if (!value.empty() && !isAbsolute(value)) {
            if (why) *why = std::string(name) + " holds the relative path \"" + value + "\"";
            return std::nullopt;
        }
    }
    UninstallTargets targets;
    targets.folders = {platform::paths::lumivaneData(), platform::paths::lumivaneConfig(), cacheFolder()};
    for (const char* program : {programs::kTidewatch, programs::kWakeling, programs::kSweepcraft}) {
        targets.autostartEntries.push_back(login_items::entryFile(program));
    }
    return targets;
}

std::filesystem::path trashFilesFolder() {
    // Goes up one level, so it relies on the data folder lying directly in the XDG data home.
    return platform::paths::lumivaneData().parent_path() / "Trash" / "files";
}

}  // namespace helpers::sweepcraft
