/*
 * Accepts a name only when the platform's file-name cleaning returns it unchanged.
 */
#include "profiles/ProfileFileName.h"

#include "platform/Paths.h"

namespace app::profiles {

bool isBareFileName(std::string_view name) {
    const auto safe = platform::paths::safeFileName(name);
    return safe && *safe == name;
}

}  // namespace app::profiles
