#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "UninstallTargets.h"

namespace helpers::sweepcraft {

struct RemovalOutcome {
    std::vector<std::string> failures;  // one line per path that could not be removed
    bool succeeded() const { return failures.empty(); }
};

// Removes `target`, a folder with everything in it. Symbolic links are removed
// themselves, never followed. A missing target is no failure.
bool removeWithoutFollowingLinks(const std::filesystem::path& target, std::string* why);

// Takes the ICC profiles the program installed off the displays and out of the
// ICC folder (other files there stay), then removes the targets.
RemovalOutcome removeLumivaneFiles(const UninstallTargets& targets);

}  // namespace helpers::sweepcraft
