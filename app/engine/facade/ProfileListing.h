#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace app::facade {

using ProfileDate = std::chrono::system_clock::time_point;
// When a profile file was made; nothing when the file system cannot say.
using ProfileDating = std::function<std::optional<ProfileDate>(const std::filesystem::path&)>;

// The file's birth time where the file system records it, else its last modification.
std::optional<ProfileDate> profileCreationDate(const std::filesystem::path& file);

// Description (key) to path relative to `folder` (value) of the five newest
// ".icc" and ".icm" files (extensions compared case-sensitively) anywhere under
// `folder`. Newest first; for equal descriptions the older file's path stays.
// Files without a usable description or a date are left out; a missing or
// empty folder leaves `out` as it was.
using ProfileDescriptions = std::map<std::string, std::string>;
void getLatestFiveColorProfile(const std::filesystem::path& folder, ProfileDescriptions& out,
                               const ProfileDating& dating = profileCreationDate);

}  // namespace app::facade
