#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The measuring-instrument vendor's applications that cannot share the
// instruments with calibration, and the search for them among the desktop's
// installed applications.
namespace app::program::incompatible {

// The 25 names, in the order they are looked for.
std::span<const std::string_view> applicationNames();

// The folders of application entries: "$XDG_DATA_HOME/applications", then
// "<dir>/applications" for each absolute entry of $XDG_DATA_DIRS (with the
// XDG defaults when a variable is unset or empty).
std::vector<std::filesystem::path> applicationFolders();

// Whether a desktop entry lying directly in one of `folders` carries `name`
// as its "Name=" of the "[Desktop Entry]" group, compared exactly. Hidden
// files, sub-folders and folders that cannot be read count for nothing.
bool isApplicationInstalled(std::string_view name, std::span<const std::filesystem::path> folders);

// Every listed name installed in `folders`, each once, in the list's order.
std::vector<std::string> installedApplications(std::span<const std::filesystem::path> folders);

// The window's message: `introduction`, a line break, then each name followed
// by a line break; nothing when no name was found.
std::optional<std::string> message(const std::string& introduction, const std::vector<std::string>& names);

// The localisation key of the introduction.
inline constexpr const char* kIntroductionKey =
    "An incompatible software is installed in this PC. Please uninstall the incompatible softwares to perform "
    "calibration using Lumivane.";

}  // namespace app::program::incompatible
