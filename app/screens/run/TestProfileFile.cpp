/*
 * Writes the one-entry property list that names a display, by way of PropertyListFile's update
 * callback, and turns the outcome into a bool and an error text.
 */
#include "screens/run/TestProfileFile.h"

#include "platform/Paths.h"
#include "platform/plist/PropertyListFile.h"

namespace app::run {

std::filesystem::path testProfilePath() { return platform::paths::resolve("~/Library/Lumivane/TestProfile"); }

bool writeTestProfile(std::uint32_t displayId, std::string* error) {
    platform::plist::PropertyListFile file(testProfilePath());
    const platform::plist::PropertyListWrite written =
        file.update([displayId](const platform::plist::PropertyListRead&, platform::UserInfo& dictionary) {
            // Drops whatever the old list held, so one entry remains.
            dictionary.clear();
            dictionary.emplace("DisplayID", platform::Value(static_cast<std::int64_t>(displayId)));
            return true;
        });
    // On success `error` is left untouched.
    if (!written.written && error != nullptr) {
        *error = written.notLocked ? std::string("the list was locked by another program") : written.error;
    }
    return written.written;
}

}  // namespace app::run
