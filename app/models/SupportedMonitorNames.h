#pragma once

#include <array>
#include <string_view>

namespace app::models {

// EDID product names of supported monitors, compared exactly and case-sensitively.
// A name in the first list gives DDC/CI initialisation type 1, one in the second type 2.
extern const std::array<std::string_view, 48> gSupportedMonitorNames;
extern const std::array<std::string_view, 2> gSupportedMonitorNamesType2;

}  // namespace app::models
