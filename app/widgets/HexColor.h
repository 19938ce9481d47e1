#pragma once

#include <cstdint>
#include <string_view>

#include <QColor>

namespace app::widgets {

// One hexadecimal integer from the start of `text`: leading white space is
// skipped and "0x"/"0X" is optional. No digits give 0; a value beyond 32 bits
// gives 0xFFFFFFFF, as the system's hexadecimal scanner does.
std::uint32_t scanHexValue(std::string_view text);

// Opaque colour from bits 16-23 (red), 8-15 (green) and 0-7 (blue); bits 24-31 are ignored.
QColor colorFromHexValue(std::uint32_t value);

}  // namespace app::widgets
