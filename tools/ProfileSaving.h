#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace driver {

// Writes the engine's last built profile as folder/name, making the folder
// first. Nothing when it was written; otherwise why not (the folder could not
// be made, no profile was built, the file could not be written).
std::optional<std::string> saveProfile(const std::filesystem::path& folder, const std::string& name);

}  // namespace driver
