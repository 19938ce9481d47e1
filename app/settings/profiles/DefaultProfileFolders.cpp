/*
 * Builds the ordered list of profile folders and looks a name up in it. The user's folder comes
 * first, so a file there hides an installed one of the same name.
 */
#include "profiles/DefaultProfileFolders.h"

#include <system_error>

#include <unistd.h>

#include "platform/Paths.h"
#include "profiles/ProfileFileName.h"

namespace app::profiles {
namespace {

std::optional<std::filesystem::path> installedProfileFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // Two steps up from the program file: /opt/x/bin/app leads to /opt/x, and the share folder
        // is sought there.
        const auto installed = program.parent_path().parent_path() / "share" / "lumivane" / "Profiles";
        if (std::filesystem::is_directory(installed, error)) return installed;
    }
#ifdef LUMIVANE_GENERATED_PROFILES
    return std::filesystem::path(LUMIVANE_GENERATED_PROFILES);
#else
    return std::nullopt;
#endif
}

}  // namespace

std::vector<std::filesystem::path> defaultProfileFolders() {
    std::vector<std::filesystem::path> folders{platform::paths::resolve("~/Library/Lumivane/Profiles")};
    if (auto installed = installedProfileFolder()) folders.push_back(std::move(*installed));
    return folders;
}

std::optional<std::filesystem::path> findDefaultProfile(const std::string& name) {
    if (!isBareFileName(name)) return std::nullopt;
    for (const auto& folder : defaultProfileFolders()) {
        std::error_code error;
        // The error_code form does not throw, so a missing or unreadable folder just passes the
        // search on to the next.
        if (std::filesystem::is_regular_file(folder / name, error)) return folder / name;
    }
    return std::nullopt;
}

}  // namespace app::profiles
