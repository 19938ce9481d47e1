#pragma once

#include <string>
#include <string_view>

namespace app::widgets {

// Writes `message` to the log the first time `key` is seen in this process and
// answers true; later calls with the same key write nothing and answer false.
// Used for resources that are missing, so a paint loop cannot flood the log.
bool logOnce(const std::string& key, std::string_view message);

}  // namespace app::widgets
