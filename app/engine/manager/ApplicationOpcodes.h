#pragma once

#include <cstdint>

namespace lumivane::manager {

// The VCP opcodes the program hands the monitor-control SDK on every connection.
inline constexpr std::uint32_t kApplicationOpcodes[] = {0x10, 0x12, 0x14, 0xFE, 0x87, 0xC0, 0x16, 0x18,
                                                        0x1A, 0x72, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9,
                                                        0x6C, 0x6E, 0x70, 0xC8, 0xEA, 0xEB, 0xEF, 0xFC};
inline constexpr char16_t kProcessName[] = u"Lumivane";

}  // namespace lumivane::manager
