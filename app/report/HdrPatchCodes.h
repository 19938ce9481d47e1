#pragma once

#include <cstdint>
#include <span>

namespace app::report {

// The code depths of the engine's HDR check patches: its 33 check points run
// from code 0 to the top code of the monitor's pattern range.
inline constexpr std::int32_t kHdr8BitTopCode = 255;
inline constexpr std::int32_t kHdr10BitTopCode = 1023;
inline constexpr std::int32_t kHdr16BitTopCode = 65535;

// The top code of the depth a series of check codes was recorded in, told by
// its largest code: 255 up to 255, 1023 up to 1023, 65535 above.
std::int32_t hdrCodeDepth(std::span<const std::int32_t> codes);

// The 8-bit grey level that shows a code of that depth: code / depth into 0..1,
// clamped, as a level from 0 to 255.
std::int32_t hdrCodeGreyLevel(std::int32_t code, std::int32_t depth);

}  // namespace app::report
