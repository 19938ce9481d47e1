#pragma once

namespace lab {

// The top 8-bit code: signals 0 to 1 span codes 0 to 255.
inline constexpr double kTopCode = 255.0;

}  // namespace lab
