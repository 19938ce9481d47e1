#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Where the reference profile and the per-model default profiles are found:
// the user's own default profile folder first, then the profiles installed
// with the program's data.
namespace app::profiles {

// The reference profile, whose "vcgt" tag every saved calibration profile takes.
inline constexpr const char* kReferenceProfileName = "TestProfileReference.icc";

// "$XDG_DATA_HOME/Lumivane/Profiles", then "<program>/../share/lumivane/Profiles"
// (or the build tree's generated profiles when the program is not installed).
std::vector<std::filesystem::path> defaultProfileFolders();

// The first existing regular file `name` in those folders; nothing when
// `name` is no bare file name or no folder has it.
std::optional<std::filesystem::path> findDefaultProfile(const std::string& name);

}  // namespace app::profiles
