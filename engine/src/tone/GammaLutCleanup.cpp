/*
 * Redraws stretches of a table as straight lines in place, and uses this to smooth flat runs in
 * channel LUTs. repairChannel takes the differences between neighbouring entries, asks
 * Kest_VEDU_FindStartEndIndexOfBandingProblem for one span at a time and fills it, until a bound
 * is missing or the table ends. The differences are taken once, before any filling, so later
 * searches do not see the redrawn values.
 */
#include "tone/GammaLutCleanup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/NumericConversion.h"

namespace tintor {
namespace {

struct Line {
    double slope;
    double offset;
};

template <class Value>
Line lineThrough(const Value* table, std::int32_t first, std::int32_t last) {
    // The callers return early unless last > first + 1, so the divisor is never zero.
    const double slope = (static_cast<double>(table[last]) - static_cast<double>(table[first])) / (last - first);
    return Line{slope, static_cast<double>(table[first]) - slope * first};
}

// Takes a signed 64-bit index so that a margin reaching below entry 0 arrives as a negative number
// and is limited to 0 instead of wrapping. The inner max keeps the clamp bounds in order for a
// negative highestIndex.
std::uint32_t limitedIndex(std::int64_t index, std::int32_t highestIndex) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(index, 0, std::max(highestIndex, 0)));
}

void repairChannel(std::uint16_t* channel, std::uint32_t count, std::uint32_t highestIndex) {
    std::vector<double> differences(count, 0.0);
    // Entry 0 has no predecessor, so its difference stays 0 and the search starts at 1.
    for (std::uint32_t k = 1; k < count; ++k) {
        differences[k] = static_cast<double>(channel[k]) - static_cast<double>(channel[k - 1]);
    }
    std::uint32_t start = 1;
    while (start < count) {
        std::uint32_t spanStart = kNoBandingIndex;
        std::uint32_t spanEnd = kNoBandingIndex;
        Kest_VEDU_FindStartEndIndexOfBandingProblem(differences.data(), start, count,
                                                    static_cast<std::int32_t>(highestIndex), &spanStart, &spanEnd);
        // A flat run that reaches the table's end has no end bound, so it keeps its values.
        if (spanStart == kNoBandingIndex || spanEnd == kNoBandingIndex) return;
        fillBlank_Linear_Interpolation(channel, static_cast<std::int32_t>(spanStart),
                                       static_cast<std::int32_t>(spanEnd));
        start = spanEnd + 2;
    }
}

}  // namespace

extern "C" std::int32_t fillBlank_Linear_Interpolation(std::uint16_t* table, std::int32_t first, std::int32_t last) {
    if (last <= first + 1) return 0;
    const Line line = lineThrough(table, first, last);
    for (std::int32_t k = first + 1; k < last; ++k) {
        // With 10 at entry 0 and 20 at entry 4 the slope is 2.5, and the entries between become
        // 13, 15 and 18. An entry whose line value cannot be converted keeps its old value.
        table[k] = platform::truncateClamped<std::uint16_t>(std::floor(line.slope * k + line.offset + 0.5))
                       .value_or(table[k]);
    }
    return 0;
}

extern "C" std::int32_t fillBlank_Linear_Interpolation_double(double* table, std::int32_t first, std::int32_t last) {
    if (last <= first + 1) return 0;
    const Line line = lineThrough(table, first, last);
    for (std::int32_t k = first + 1; k < last; ++k) {
        table[k] = line.slope * k + line.offset;
    }
    return 0;
}

extern "C" std::int32_t run_Linear_Interpolation(std::uint16_t* table, std::int32_t end, std::int32_t step) {
    if (step <= 0) return 0;
    // The last segment may reach past `end`: with end 10 and step 4 it runs from 8 to 12, so the
    // table must hold entry 12.
    for (std::int32_t k = 0; k < end; k += step) {
        fillBlank_Linear_Interpolation(table, k, k + step);
    }
    return 0;
}

extern "C" std::int32_t Kest_VEDU_CleanUp_Gamma_LUT(std::uint16_t* red, std::uint16_t* green, std::uint16_t* blue,
                                                    std::uint32_t count, std::uint32_t highestIndex) {
    // An empty table must leave here, since count - 1 below would wrap around.
    if (count == 0) return 0;
    // A span end never lies outside the table.
    const std::uint32_t highest = std::min(highestIndex, count - 1);
    for (std::uint16_t* channel : {red, green, blue}) {
        if (channel != nullptr) repairChannel(channel, count, highest);
    }
    return 0;
}

extern "C" std::int32_t Kest_VEDU_FindStartEndIndexOfBandingProblem(const double* differences,
                                                                    std::uint32_t firstIndex, std::uint32_t count,
                                                                    std::int32_t highestIndex,
                                                                    std::uint32_t* spanStart, std::uint32_t* spanEnd) {
    *spanStart = kNoBandingIndex;
    *spanEnd = kNoBandingIndex;
    int runLength = 0;
    for (std::uint32_t k = firstIndex; k + 1 < count; ++k) {
        if (differences[k] == 0.0 && differences[k + 1] == 0.0) {
            // Only the first index of a run sets the start. If entries 10 to 13 are equal,
            // differences 11 to 13 are zero: the start is 11 - 4 = 7 and the end is 13 + 4 = 17,
            // both limited to highestIndex.
            if (runLength == 0) *spanStart = limitedIndex(static_cast<std::int64_t>(k) - 4, highestIndex);
            ++runLength;
        } else if (differences[k] == 0.0) {
            *spanEnd = limitedIndex(static_cast<std::int64_t>(k) + 4, highestIndex);
            return 0;
        }
    }
    return 0;
}

}  // namespace tintor
