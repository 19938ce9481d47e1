/*
 * Corrects one grey level of the LUT by trial: show the grey, read it, estimate how many LUT steps
 * the missing light is worth, move the three channels together, write and repeat. The target comes
 * from the tone curve and the panel's colours, and its luminance is raised once before the trials
 * begin. Luminance alone steers the loop, while the ΔE ITP is computed to report progress. The
 * trials end when the luminance is close enough, when a move would leave the allowed limits, when
 * a reading fails or when the tries run out; the outputs receive the current entries in each case.
 */
#include "tone/LowGrayElement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "color/ColorDifferences.h"
#include "color/ItpConversions.h"
#include "color/RgbXyzConversions.h"
#include "monitor/LutRegister.h"
#include "platform/Logger.h"
#include "platform/NumericConversion.h"
#include "tone/LowGrayMeasurement.h"

namespace tintor {
namespace {

constexpr int kStopPercentage = 2;

// The three entries of a level while its loop moves them.
struct Entries {
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
};

// |floor(p + 0.5)| of the percentage by which `measured` misses `target`.
std::int32_t roundedPercentage(double percentage) {
    // The limits keep the value well inside the integer range, so std::abs cannot overflow; a
    // percentage that cannot be converted counts as 0. Halves round upwards before the sign is
    // dropped: 2.5 gives 3, but -2.5 gives 2.
    const auto rounded = platform::truncateClamped<std::int32_t>(std::floor(percentage + 0.5), -1000000, 1000000);
    return std::abs(rounded.value_or(0));
}

// Negative when the reading is too dark: 0.9 against 1.0 gives -10. The target must not be 0.
double percentageOff(double measured, double target) { return 100.0 * (measured / target - 1.0); }

// Larger misses take longer strides, so a level far from its target gets there within the limited
// tries, while one near it moves by its plain estimate. A miss of 12 % triples the estimate.
std::int32_t multiplierFor(std::int32_t percentage) {
    if (percentage >= 30) return 7;
    if (percentage >= 20) return 5;
    if (percentage >= 10) return 3;
    if (percentage >= 5) return 2;
    return 1;
}

// Whole LUT steps for the missing light: trunc(|dY / light per step x k + 0.5|), at least 1.
std::int32_t lutStepsFor(double missingLight, double lightPerStep, std::int32_t multiplier) {
    // The 0.5 is added before the sign is dropped, so the two directions differ: with 0.25 per
    // step and factor 3, a lack of 0.5 gives 6.5 and 6 steps up, an excess of 0.5 gives |-5.5| and
    // 5 steps down.
    const double steps = std::fabs(missingLight / lightPerStep * multiplier + 0.5);
    // The floor of 1 makes sure an unfinished level still moves, and the ceiling of 65535 keeps
    // the later addition to an entry within 32 bits.
    const std::int32_t magnitude = std::max(platform::truncateClamped<std::int32_t>(steps, 0, 65535).value_or(1), 1);
    return missingLight > 0.0 ? magnitude : -magnitude;
}

// Has to be checked before entryOf, whose cast wraps: 65536 would become 0 and -1 would become
// 65535, and either could then pass the limits.
bool fitsEntry(std::int32_t value) { return value >= 0 && value <= 0xFFFF; }

std::uint16_t entryOf(std::int32_t value) { return static_cast<std::uint16_t>(value); }

bool isWithinBounds(const Entries& entries, const LowGrayEntryBounds& bounds) {
    return fitsEntry(entries.red) && fitsEntry(entries.green) && fitsEntry(entries.blue) &&
           validate1DLUTValue(entryOf(entries.red), entryOf(entries.green), entryOf(entries.blue), bounds);
}

// Each output may be null and is then skipped. The entries must already fit 16 bits, which holds
// because they start as 16-bit values and change only after isWithinBounds.
void storeOutputs(const Entries& entries, std::uint16_t* red, std::uint16_t* green, std::uint16_t* blue) {
    if (red != nullptr) *red = entryOf(entries.red);
    if (green != nullptr) *green = entryOf(entries.green);
    if (blue != nullptr) *blue = entryOf(entries.blue);
}

// Takes absolute XYZ through BT.2020 RGB, LMS, the non-linear LMS and ICtCp to ITP, the space in
// which the difference is taken. Each stage needs the output of the one before.
ColorTriple itpOf(const _sMCColorXYZ& xyz) {
    ColorTriple rgb, lms, lmsPrime, ictcp, itp;
    XYZ2BT2020RGB(rgb, ColorTriple{xyz.X, xyz.Y, xyz.Z});
    BT2020RGB2LMS(lms, rgb);
    LMS2LMSPrime(lmsPrime, lms);
    LMSprime2ICtCp(ictcp, lmsPrime);
    return ICtCp2ITP(itp, ictcp);
}

}  // namespace

// The limits are stored as upper then lower for red, green and blue in turn, and both ends are
// allowed. One channel outside its pair rejects the whole entry.
bool validate1DLUTValue(std::uint16_t red, std::uint16_t green, std::uint16_t blue, const LowGrayEntryBounds& bounds) {
    const auto within = [](std::uint16_t value, std::uint16_t upper, std::uint16_t lower) {
        return value >= lower && value <= upper;
    };
    return within(red, bounds[0], bounds[1]) && within(green, bounds[2], bounds[3]) &&
           within(blue, bounds[4], bounds[5]);
}

// Target and reading go through the same conversion, so both must be in the same absolute unit.
// The panel argument does not affect the result.
double calculatedEITP(const _sMCColorXYZ& target, const _sMCColorXYZ& measured, const _SMCClrInform& /*panel*/) {
    const double difference = CalculateDeltaEITP(itpOf(target), itpOf(measured));
    platform::log::plain("TargetXYZ->, %6.6f, %6.6f, %6.6f, MeasuredXYZ->,%6.6f, %6.6f, %6.6f, dEITP->,%6.6f", target.X,
                         target.Y, target.Z, measured.X, measured.Y, measured.Z, difference);
    return difference;
}

std::int32_t Kest_Correct1DLUTElement(const _SMCColorRGB& code, const ToneCurve& targetCurve, std::int32_t lutIndex,
                                      std::uint16_t red, std::uint16_t green, std::uint16_t blue,
                                      double targetLuminance, double /*spare*/, _SMCClrInform panel,
                                      std::int32_t maximumValue, LowGrayEntryBounds bounds, std::uint16_t* outRed,
                                      std::uint16_t* outGreen, std::uint16_t* outBlue, stAPIColorPatchType patch) {
    // The register is expected to hold these values at `lutIndex` already: they are not written
    // here, yet the first reading is taken as their light.
    Entries entries{red, green, blue};
    _sMCColorXYZ target;
    RGB2XYZwithTargetGammaCurve(target, code, targetCurve, panel);
    // A separate copy, because only this luminance is raised later; the colour difference keeps
    // using the unraised `target`.
    double targetY = target.Y;
    // Treats light as spread evenly over the LUT range, for example 100 cd/m² over 4000 steps
    // gives 0.025 per step. This is only an estimate, which the repeated readings make up for.
    const double lightPerStep = maximumValue > 0 ? targetLuminance / maximumValue : 0.0;
    // Without target light or a light per LUT step the percentages and steps have no value.
    if (!(targetY > 0.0) || !std::isfinite(targetY) || !(lightPerStep > 0.0) || !std::isfinite(lightPerStep) ||
        lutIndex < 0 || lutIndex > 0xFFFF) {
        platform::log::plain("[ERROR] Low gray correction: no target light for Patch(%d, %d, %d)", code.iRed,
                             code.iGreen, code.iBlue);
        storeOutputs(entries, outRed, outGreen, outBlue);
        return kLowGrayLevelFailed;
    }

    const auto first = showAndMeasure(code, patch);
    if (!first) {
        storeOutputs(entries, outRed, outGreen, outBlue);
        return kLowGrayLevelFailed;
    }
    // The target is raised once by the first reading's distance from it, in
    // whole percent, whichever side of it the reading lies.
    const double raised = targetY * (1.0 + roundedPercentage(percentageOff(first->Y, targetY)) / 100.0);
    platform::log::plain("Increase target brightness --> From [%6.4f] tp [%6.4f]", targetY, raised);
    targetY = raised;

    std::int32_t result = 0;
    std::optional<double> firstDifference;
    double lastDifference = 0.0;
    for (int attempt = 0; attempt < kLowGrayTries; ++attempt) {
        // Reads afresh in each try, so the decision rests on the entries written by the try
        // before. A move made in the last try is not read again.
        const auto measured = showAndMeasure(code, patch);
        if (!measured) {
            // The entries moved so far are handed out even on failure, matching the last values
            // sent to the register.
            storeOutputs(entries, outRed, outGreen, outBlue);
            return kLowGrayLevelFailed;
        }
        lastDifference = calculatedEITP(target, *measured, panel);
        if (!firstDifference) firstDifference = lastDifference;
        platform::log::plain("need to find optimal lut value, target RGB -> [%d][%d][%d] dE ITP -> %6.6f", code.iRed,
                             code.iGreen, code.iBlue, lastDifference);

        const double missingLight = targetY - measured->Y;
        const double percentage = percentageOff(measured->Y, targetY);
        const std::int32_t magnitude = roundedPercentage(percentage);
        platform::log::plain(
            "----> Target brightness: [%6.4f], measured brightness: [%6.4f] --> Diff value: [%6.4f], Diff percentage "
            "[%d], dE ITP, %6.4f",
            targetY, measured->Y, missingLight, magnitude, lastDifference);
        if (magnitude < kStopPercentage || missingLight == 0.0) break;

        const std::int32_t step = lutStepsFor(missingLight, lightPerStep, multiplierFor(magnitude));
        // One step for all three channels keeps the differences between them, so the level's
        // balance in LUT values is preserved while its brightness changes.
        const Entries moved{entries.red + step, entries.green + step, entries.blue + step};
        // The move is dropped as a whole instead of being cut to the limit; the entries stay at
        // the last accepted position, and this exit does not count as a failure.
        if (!isWithinBounds(moved, bounds)) {
            platform::log::plain("Updated 1DLUT register is not validated, ---> Exit, Current[%d][%d][%d] --> "
                                 "[%d][%d][%d]",
                                 entries.red, entries.green, entries.blue, moved.red, moved.green, moved.blue);
            break;
        }
        platform::log::plain("Update 1DLUT register current [%d][%d][%d] --> [%d][%d][%d]", entries.red,
                             entries.green, entries.blue, moved.red, moved.green, moved.blue);
        entries = moved;
        // Each write replaces `result`, so the function returns the code of the last write, or 0
        // when no move was needed or allowed.
        result = Kest_VEDU_Set1DLUTRegister(static_cast<std::uint16_t>(lutIndex), entryOf(entries.red),
                                            entryOf(entries.green), entryOf(entries.blue), kLutRegisterEntryPhase);
    }
    storeOutputs(entries, outRed, outGreen, outBlue);
    platform::log::plain("**** correction completed: init dEITP: [%6.4f] --> corrected dE ITP: [%6.4f]",
                         firstDifference.value_or(0.0), lastDifference);
    return result;
}

}  // namespace tintor
