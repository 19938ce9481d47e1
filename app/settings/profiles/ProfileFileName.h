#pragma once

#include <string_view>

namespace app::profiles {

// One file name that stays inside its folder: not empty, no "/", not "." or
// "..", no control characters.
bool isBareFileName(std::string_view name);

}  // namespace app::profiles
