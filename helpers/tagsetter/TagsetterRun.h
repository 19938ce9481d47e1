#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "profiles/DisplayTargets.h"

// Tagsetter: makes a profile of the main program's profile folder the profile
// of one display.
//   Tagsetter <profile-file-name> <monitor-id>
namespace helpers::tagsetter {

enum ExitCode : int {
    kProfileSet = 0,
    kProfileNotSet = 1,  // the displays could not be listed, or the layer could not give the display the profile
    kBadArguments = 2,   // usage, monitor id or profile name refused; nothing changed
};

// The profile the first argument names below `profilesFolder`, as a real path
// inside it; nothing, with the reason, when the name is empty or absolute, the
// path is longer than 255 bytes or it resolves outside the folder. A name
// inside the folder whose file does not exist is answered as its path.
std::optional<std::filesystem::path> profilePathFor(const std::filesystem::path& profilesFolder,
                                                    const std::string& name, std::string* why);

// The monitor id: decimal digits within 32 bits.
std::optional<std::uint32_t> parseMonitorId(const std::string& text);

// The whole run for the arguments after the program's name; lines for the
// user go to `messages`.
int run(const std::vector<std::string>& arguments, const app::profiles::ConnectorOrder& connectors,
        std::string* messages);

}  // namespace helpers::tagsetter
