#pragma once

#include <string>

namespace app::facade {

// Sets a boolean of the user-defaults suite shared with the reminder helper; false when it was not written.
bool writeSharedSuiteFlag(const std::string& key, bool value);

}  // namespace app::facade
