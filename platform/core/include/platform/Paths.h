#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Where the system keeps its files on Linux. Every folder and file name below
// these roots is the system's own.
namespace platform::paths {

std::filesystem::path home();

// "~/Library/Lumivane": $XDG_DATA_HOME/Lumivane, by default ~/.local/share/Lumivane.
std::filesystem::path lumivaneData();

// The user's settings: $XDG_CONFIG_HOME/Lumivane, by default ~/.config/Lumivane.
std::filesystem::path lumivaneConfig();

// "~/Documents": the XDG documents folder.
std::filesystem::path documents();

// "~/Documents/Lumivane/Report".
std::filesystem::path reportFolder();

// Maps a path written the system's way ("~/Library/Lumivane/Profiles",
// "~/Documents/Lumivane/Report", "~/x") onto this machine.
std::filesystem::path resolve(std::string_view systemPath);

// Reduces outside text (model names, serial numbers, profile names) to one
// safe file-name component: no separators, no "." or "..", no control
// characters. Answers nothing when no usable name remains.
std::optional<std::string> safeFileName(std::string_view text);

}  // namespace platform::paths
