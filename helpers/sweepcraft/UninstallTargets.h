#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace helpers::sweepcraft {

// Everything the clean-up removes besides the program's own ICC profiles:
// the program's data, settings and cache folders and the programs' autostart
// entries. The reports in the documents folder are not among them.
struct UninstallTargets {
    std::vector<std::filesystem::path> folders;
    std::vector<std::filesystem::path> autostartEntries;
};

// Nothing, with the reason, when $HOME is unset or not an absolute path, or
// an XDG base folder variable holds a relative path: the clean-up then cannot
// be sure where the program's files are.
std::optional<UninstallTargets> uninstallTargets(std::string* why);

// Where the desktop's Trash keeps trashed files: $XDG_DATA_HOME/Trash/files.
std::filesystem::path trashFilesFolder();

}  // namespace helpers::sweepcraft
