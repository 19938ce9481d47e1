/*
 * Works on a signed table in place, front to back: one pass replaces codes outside the range,
 * another replaces falling entries, and a last step narrows the result to 16 bits.
 */
#include "tone/GammaTableRepairs.h"

#include <algorithm>

namespace tintor {
namespace {

constexpr int kLastRangeSource = 253;

}  // namespace

void repairRange(WorkingLut& lut, std::int32_t maxCode) {
    const auto inRange = [maxCode](std::int32_t v) { return v >= 0 && v <= maxCode; };
    for (int k = 0; k <= kLastToneCurvePoint; ++k) {
        if (inRange(lut[k])) continue;
        if (k == 0) {
            lut[k] = 0;
        } else if (k == kLastToneCurvePoint) {
            lut[k] = maxCode;
        } else {
            for (int m = k + 1; m <= kLastRangeSource; ++m) {
                if (lut[m] > 0 && lut[m] <= maxCode) {
                    // The previous entry is already repaired when this runs. With 100 before k = 5
                    // and 130 at m = 7, entry 5 becomes 100 + 30 / 3 = 110, and entry 6 then 110 +
                    // 20 / 2 = 120.
                    lut[k] = static_cast<std::int32_t>(lut[k - 1] + (std::int64_t{lut[m]} - lut[k - 1]) / (m - k + 1));
                    break;
                }
            }
        }
    }
}

void repairMonotony(WorkingLut& lut) {
    std::array<std::int64_t, kToneCurvePoints> steps{};
    for (int k = 1; k <= kLastToneCurvePoint; ++k) steps[k] = std::int64_t{lut[k]} - lut[k - 1];
    int below = 0;
    int above = 0;
    for (int k = 1; k <= kLastToneCurvePoint; ++k) {
        if (steps[k] >= 0) continue;
        for (int m = k - 1; m >= 0; --m) {
            if (steps[m] > 0) {
                below = m;
                break;
            }
        }
        for (int m = k + 1; m <= kLastToneCurvePoint; ++m) {
            if (steps[m] > 0) {
                above = m;
                break;
            }
        }
        // Both neighbours have a positive step or are entry 0, so this pass never changes them. In
        // 10, 20, 15, 30 the 15 becomes (20 + 30) / 2 = 25.
        lut[k] = static_cast<std::int32_t>((std::int64_t{lut[below]} + lut[above]) / 2);
    }
}

void storeClamped(const WorkingLut& lut, std::uint16_t* out, std::int32_t maxCode) {
    for (int k = 0; k <= kLastToneCurvePoint; ++k) {
        out[k] = static_cast<std::uint16_t>(std::clamp(lut[k], 0, maxCode));
    }
}

}  // namespace tintor
