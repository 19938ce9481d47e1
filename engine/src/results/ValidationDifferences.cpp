/*
 * Measures how far validation readings lie from their target colours and condenses the per-patch
 * differences into record-wide figures. compareWithTarget brings the reading and the code's
 * expected colour into Lab under one shared white before taking the differences. The summary step
 * later reads such differences from the record's patch arrays, so those arrays must be filled
 * first.
 */
#include "results/ValidationDifferences.h"

#include <algorithm>

#include "color/ColorDifferences.h"
#include "color/LabConversions.h"
#include "color/RgbXyzConversions.h"
#include "tone/LowGrayElement.h"

namespace tintor {

PatchComparison compareWithTarget(const _sMCColorXYZ& measured, const _SMCColorRGB& code,
                                  const _SMCClrInform& target) {
    _sMCColorXYZ targetColor;
    RGB2XYZ(targetColor, code, target);
    ColorTriple targetLab;
    XYZ2Lab(targetLab, targetColor, target.stWhite);
    PatchComparison comparison;
    // The reading is scaled by the target's white, not by a measured one, so a display that is too
    // dim or tinted shows up in L*, a* and b*.
    XYZ2Lab(comparison.stLab, measured, target.stWhite);
    comparison.dDeltaE94 = CalculateDeltaE94(comparison.stLab, targetLab);
    comparison.dDeltaE2000 = CalculateDeltaE2000(comparison.stLab, targetLab);
    comparison.dDeltaC = CalculateDeltaC(comparison.stLab, targetLab);
    comparison.dDeltaH = CalculateDeltaH(comparison.stLab, targetLab);
    comparison.dDeltaL = CalculateDeltaL(comparison.stLab, targetLab);
    // This difference is taken from the XYZ colours, so it does not pass through the Lab
    // conversions above.
    comparison.dDeltaEITP = calculatedEITP(targetColor, measured, target);
    return comparison;
}

_sMCColorXYZ withChromaticity(double X, double Y, double Z) {
    const double sum = X + Y + Z;
    // A zero sum would make both divisions 0/0 and put NaN into the chromaticity. Otherwise 95,
    // 100, 105 sums to 300 and gives x = 0.3167, y = 0.3333.
    if (sum == 0.0) return {X, Y, Z, 0.0, 0.0};
    return {X, Y, Z, X / sum, Y / sum};
}

std::optional<double> meanOf(double sum, std::size_t count) {
    if (count == 0) return std::nullopt;
    return sum / static_cast<double>(count);
}

namespace {

struct Summary {
    double mean = 0.0;
    double maximum = 0.0;
};

// Entry 0 (black) is not summed, yet the sum is divided by the whole list's length.
Summary summarise(const double* values, std::size_t count) {
    double sum = 0.0;
    double maximum = 0.0;
    for (std::size_t i = 1; i < count; ++i) {
        sum += values[i];
        // A NaN entry fails this comparison and leaves the maximum alone, although it still
        // carries through the sum into the mean.
        if (values[i] > maximum) maximum = values[i];
    }
    return {meanOf(sum, count).value_or(0.0), maximum};
}

}  // namespace

void summarisePatchDifferences(_SValidationResult& record, std::size_t count) {
    // The patch arrays hold kValidationPatchRoom (153) entries, so a larger count is cut down
    // before it can index past them.
    count = std::min<std::size_t>(count, kValidationPatchRoom);
    const Summary e94 = summarise(record.dPatchDeltaE94, count);
    const Summary e2000 = summarise(record.dPatchDeltaE2000, count);
    const Summary itp = summarise(record.dPatchDeltaEITP, count);
    record.dAvgDeltaE94 = e94.mean;
    record.dMaxDeltaE94 = e94.maximum;
    record.dAvgDeltaE2000 = e2000.mean;
    record.dMaxDeltaE2000 = e2000.maximum;
    record.dAvgDeltaEITP = itp.mean;
    record.dMaxDeltaEITP = itp.maximum;
}

}  // namespace tintor
