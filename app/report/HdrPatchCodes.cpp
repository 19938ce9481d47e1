/*
 * Infers the depth of recorded patch codes from their largest value and scales a code to an 8-bit
 * grey.
 */
#include "report/HdrPatchCodes.h"

#include <algorithm>

#include "platform/NumericConversion.h"

namespace app::report {

std::int32_t hdrCodeDepth(std::span<const std::int32_t> codes) {
    // An empty series counts as largest code 0 and so reads as 8-bit.
    const std::int32_t largest = codes.empty() ? 0 : *std::max_element(codes.begin(), codes.end());
    if (largest <= kHdr8BitTopCode) return kHdr8BitTopCode;
    if (largest <= kHdr10BitTopCode) return kHdr10BitTopCode;
    return kHdr16BitTopCode;
}

std::int32_t hdrCodeGreyLevel(std::int32_t code, std::int32_t depth) {
    constexpr std::int32_t kTopLevel = 255;
    if (depth <= 0) return 0;
    // Code 512 at depth 1023 gives 0.5005, then 127.6, rounded to 128.
    const double fraction = std::clamp(double(code) / double(depth), 0.0, 1.0);
    return platform::roundClamped<std::int32_t>(fraction * kTopLevel, 0, kTopLevel).value_or(0);
}

}  // namespace app::report
