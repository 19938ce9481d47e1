/*
 * Reads and writes single texts in the program's own preferences domain, building a UserDefaults
 * object for each call and keeping none.
 */
#include "ProgramUserDefaults.h"

#include "platform/plist/UserDefaults.h"

namespace app::shell::program_defaults {

void saveStringToUserDefaults(const std::string& key, const std::string& value) {
    platform::plist::UserDefaults(kDomain).setValue(key, value);
}

std::string readStringFromUserDefaults(const std::string& key) {
    return platform::plist::UserDefaults(kDomain).text(key);
}

}  // namespace app::shell::program_defaults
