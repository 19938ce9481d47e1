#include "engine/values/DirectoryCreation.h"

#include <system_error>

#include "platform/Logger.h"

namespace app::values {

void createDirectoryIfNotExists(const std::filesystem::path& path) {
    std::error_code error;
    // A dangling symbolic link is something at the path too.
    const auto type = std::filesystem::symlink_status(path, error).type();
    if (type == std::filesystem::file_type::not_found) {
        error.clear();
        std::filesystem::create_directory(path, error);
    }
    if (error) LV_LOG("Unable to Create directory error: %s (%s)", error.message().c_str(), path.c_str());
}

}  // namespace app::values
