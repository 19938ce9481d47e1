/*
 * Removes what the program left behind and collects what could not be removed. Installed profiles
 * go first, then the target folders, then the autostart entries. A failure does not stop the later
 * steps: it becomes a line in the outcome, and those lines are logged together at the end.
 */
#include "UninstallRemoval.h"

#include <system_error>

#include "platform/Logger.h"
#include "platform/displayprofile/DisplayProfile.h"

namespace helpers::sweepcraft {
namespace {

namespace displayprofile = platform::displayprofile;

void removeOrNote(const std::filesystem::path& target, RemovalOutcome& outcome) {
    std::string why;
    if (!removeWithoutFollowingLinks(target, &why)) outcome.failures.push_back(why);
}

// The displays' temporary profiles are undone first: each gets back what it
// had, and the undo removes its copies. Files still recorded are removed after.
void removeInstalledProfiles(RemovalOutcome& outcome) {
    for (const std::uint32_t display : displayprofile::displaysWithTemporaryProfile()) {
        const auto restored = displayprofile::restoreDisplayProfile(display);
        if (!restored.succeeded()) {
            // A display that cannot be restored is only logged, not added to the failures, and the
            // next one still gets its turn.
            LV_LOG("display %u keeps its temporary profile: %s", display, restored.describe().c_str());
        }
    }
    const auto folder = displayprofile::iccFolder();
    for (const std::string& name : displayprofile::installedProfileFiles()) {
        std::error_code error;
        // Looks at the entry itself, not at what a link points to: a link to a folder is therefore
        // removed as a link, while a real folder is left and noted.
        const auto status = std::filesystem::symlink_status(folder / name, error);
        if (std::filesystem::is_directory(status)) {
            outcome.failures.push_back((folder / name).string() + " is a folder, not a profile; it is left as it is");
            continue;
        }
        removeOrNote(folder / name, outcome);
    }
}

}  // namespace

bool removeWithoutFollowingLinks(const std::filesystem::path& target, std::string* why) {
    std::error_code error;
    // remove_all removes a symbolic link itself and does not descend through one.
    std::filesystem::remove_all(target, error);
    // A target that does not exist is no error for remove_all, so it counts as removed and a
    // repeated clean-up succeeds.
    if (error) {
        if (why) *why = "cannot remove " + target.string() + ": " + error.message();
        return false;
    }
    return true;
}

RemovalOutcome removeLumivaneFiles(const UninstallTargets& targets) {
    RemovalOutcome outcome;
    removeInstalledProfiles(outcome);
    for (const auto& folder : targets.folders) removeOrNote(folder, outcome);
    for (const auto& entry : targets.autostartEntries) removeOrNote(entry, outcome);
    for (const std::string& failure : outcome.failures) LV_LOG("%s", failure.c_str());
    return outcome;
}

}  // namespace helpers::sweepcraft
