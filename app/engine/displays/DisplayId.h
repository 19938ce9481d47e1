#pragma once

#include <cstdint>
#include <string_view>

namespace app::displays {

// The id that no display has: the current-monitor queries answer it when no
// supported monitor is connected.
inline constexpr std::uint32_t kNoDisplayId = 0xFFFFFFFF;

// A stable 32-bit display id from the connector (output) name: the same name
// gives the same id in every run. Never 0 and never kNoDisplayId.
std::uint32_t displayIdForConnector(std::string_view connectorName);

}  // namespace app::displays
