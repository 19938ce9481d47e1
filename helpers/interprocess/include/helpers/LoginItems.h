#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Programs started at login: XDG autostart entries
// "$XDG_CONFIG_HOME/autostart/<Program>.desktop" that run the program's
// executable in the programs' folder.
namespace helpers::login_items {

std::filesystem::path autostartFolder();
std::filesystem::path entryFile(std::string_view program);

// The entry that runs `executable`; nothing when its path holds a control
// character or a "%", which desktops do not read back as written.
std::optional<std::string> entryText(std::string_view program, const std::filesystem::path& executable);

// Writes the program's entry and starts the program when it does not run
// (its bus name has no owner). False, with the reason, when the entry was not
// written; a failed start is logged only.
bool enable(std::string_view program, std::string* why = nullptr);

// Removes the program's entry; a running program goes on running. True when
// there is no entry afterwards.
bool disable(std::string_view program, std::string* why = nullptr);

// The main program's start-up step for the uninstaller: its entry on, a
// failure logged only.
void turnUninstallerOn();

}  // namespace helpers::login_items
