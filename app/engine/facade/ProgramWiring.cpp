/*
 * Writes one boolean through a user-defaults object opened for the shared suite and passes on its
 * result.
 */
#include "facade/ProgramWiring.h"

#include "platform/plist/SharedSuite.h"
#include "platform/plist/UserDefaults.h"

namespace app::facade {

bool writeSharedSuiteFlag(const std::string& key, bool value) {
    return platform::plist::UserDefaults(platform::plist::shared_suite::kDomain).setValue(key, platform::Value(value));
}

}  // namespace app::facade
