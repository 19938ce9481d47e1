#include "icc/TestProfile.h"

#include <filesystem>
#include <system_error>

#include "platform/Logger.h"
#include "platform/Paths.h"

namespace tintor {

bool deleteTestProfile() {
    const std::filesystem::path path =
        platform::paths::resolve("~/Library/Lumivane/Profiles/Display") / "test.icc";
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) {
        platform::log::plain("Failed to delete the test profile %s: %s", path.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

}  // namespace tintor
