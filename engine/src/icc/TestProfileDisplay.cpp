/*
 * Finds out which display gets the test profile by reading one integer from a property list. The
 * list is read anew on each call, so a changed choice takes effect at the next installation.
 */
#include "icc/TestProfileDisplay.h"

#include <limits>

#include "platform/Logger.h"
#include "platform/Paths.h"
#include "platform/PropertyListInteger.h"

namespace tintor {

std::filesystem::path testProfileDisplayList() {
    return platform::paths::resolve("~/Library/Lumivane/TestProfile");
}

std::optional<std::uint32_t> testProfileDisplay() {
    const platform::PropertyListInteger display = platform::readPropertyListInteger(testProfileDisplayList(), "DisplayID");
    if (!display.value) {
        platform::log::plain("[ERROR] No display for the test profile: %s", display.error.c_str());
        return std::nullopt;
    }
    // The range is checked before the cast, which would otherwise wrap: 4294967296 would become 0
    // and select the first display.
    if (*display.value > std::numeric_limits<std::uint32_t>::max()) {
        platform::log::plain("[ERROR] No display for the test profile: DisplayID %llu is no display",
                             static_cast<unsigned long long>(*display.value));
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*display.value);
}

}  // namespace tintor
