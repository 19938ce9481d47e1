/*
 * Makes the target folder and has the engine's profile writer store the last built profile there,
 * turning a failure of either step into text.
 */
#include "ProfileSaving.h"

#include <system_error>

#include "icc/ProfileFile.h"

namespace driver {

std::optional<std::string> saveProfile(const std::filesystem::path& folder, const std::string& name) {
    std::error_code error;
    // With an error_code nothing is thrown for file system errors, and a folder that already
    // exists is not an error.
    std::filesystem::create_directories(folder, error);
    if (error) return "the folder could not be made (" + error.message() + ")";
    // The wrapper's SaveProfile answers only a code; the writer behind it says why.
    const std::u16string name16 = std::filesystem::path(name).u16string();
    const std::u16string folder16 = folder.u16string();
    std::string reason;
    if (!tintor::WriteProfile(name16.data(), static_cast<int>(name16.size()), folder16.data(),
                              static_cast<int>(folder16.size()), &reason)) {
        return reason.empty() ? std::string("the profile could not be written") : reason;
    }
    return std::nullopt;
}

}  // namespace driver
