/*
 * Corrects one LUT node by trial: each round compares the colour last read with the one wanted for
 * the input code, steps a single channel, then shows and reads the new code. A better reading
 * becomes the reference for later rounds; a worse one sends the code back and makes the next round
 * try another channel. The LUT is read once at the start and written once at the end, so a failed
 * reading in between leaves it untouched.
 */
#include "lut3d/IterativeCorrection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "color/RgbXyzConversions.h"
#include "lut3d/Lut3DMeasurement.h"
#include "lut3d/NodeColorDifference.h"

namespace tintor {

namespace {

constexpr std::int32_t kFirstPhaseSteps = 10;
constexpr std::int32_t kExtendedPhaseSteps = 20;
// A best colour difference at or above this after nine steps starts the extended phase.
constexpr double kExtendDeltaE = 1.5;
constexpr std::int32_t kSmallestCorrectionStep = 1;
constexpr std::int32_t kLargestStep = 3;

struct ChannelDifference {
    std::int32_t channel = 0;
    double difference = 0.0;
};

// Channel 0 goes with X, 1 with Y, 2 with Z: desired minus read.
std::array<ChannelDifference, 3> differences(const _sMCColorXYZ& desired, const _sMCColorXYZ& read) {
    return {{{0, desired.X - read.X}, {1, desired.Y - read.Y}, {2, desired.Z - read.Z}}};
}

// The channel of the largest |difference|; the lower channel among equals.
std::int32_t largestChannel(const std::array<ChannelDifference, 3>& entries) {
    std::int32_t chosen = 0;
    for (std::int32_t c = 1; c < 3; ++c) {
        if (std::fabs(entries[c].difference) > std::fabs(entries[chosen].difference)) chosen = c;
    }
    return chosen;
}

// The entries by |difference|, largest first, by exchanges of position i with
// each later position holding a larger one.
std::array<ChannelDifference, 3> rotationOrder(std::array<ChannelDifference, 3> entries) {
    // For |X|, |Y| and |Z| differences of 1, 3 and 2 the exchanges give the order Y, Z, X, so
    // rotation position 1 picks channel 2.
    for (std::size_t i = 0; i < 2; ++i) {
        for (std::size_t j = i + 1; j < 3; ++j) {
            if (std::fabs(entries[j].difference) > std::fabs(entries[i].difference)) std::swap(entries[i], entries[j]);
        }
    }
    return entries;
}

// The step grows with the colour difference: 1.5 gives trunc(1.8) = 1, 1.8 gives 2, 2.9 gives 3,
// and 10 is held to 3. The negated comparison also sends NaN to the smallest step, so the cast
// never meets it.
std::int32_t stepForDeltaE(double deltaE) {
    const double step = std::trunc(deltaE + 0.3);
    if (!(step >= kSmallestCorrectionStep)) return kSmallestCorrectionStep;
    if (step > kLargestStep) return kLargestStep;
    return static_cast<std::int32_t>(step);
}

}  // namespace

_SMCColorRGB Kest_VEDU_RGB_IterativeCorrection_SingleChannel(std::int32_t channel, _SMCColorRGB code,
                                                             std::int32_t sign, std::int32_t step) {
    std::int32_t* const values[3] = {&code.iRed, &code.iGreen, &code.iBlue};
    if (channel < 0 || channel > 2) return code;
    std::int32_t& value = *values[channel];
    // Worked out in 64 bits so that 32-bit arguments cannot overflow before the clamp: 254 with
    // sign 1 and step 3 gives 257, stored as 255.
    const std::int64_t moved = std::int64_t{value} + std::int64_t{sign} * step;
    value = static_cast<std::int32_t>(std::clamp<std::int64_t>(moved, 0, 255));
    return code;
}

std::int32_t Kest_VEDU_RGB_IterativeCorrection(Lut3DNodeArray& lut, _SMCColorRGB input,
                                               _SMCPanelCharacteristic* record, stAPIColorPatchType patch,
                                               double maxDeltaE, const _SMCClrInform& /*panel*/,
                                               const _SMCClrInform& target, _sMCColorXYZ targetWhite) {
    // An input that no node holds comes back as (0, 0, 0); that code is measured and corrected
    // like any other, and the store at the end then changes nothing.
    _SMCColorRGB current = findRGBfrom3DLUT(input, lut);
    _sMCColorXYZ reading;
    if (!showAndReadPatch(current, patch, reading)) return kLut3DReadingFailed;
    double deltaE = calculateDeltaE(input, current, reading, target, targetWhite);
    if (record != nullptr) {
        record->dInitialDeltaE = record->dFinalDeltaE = deltaE;
        record->nIterationCount = 0;
    }
    if (deltaE < maxDeltaE) return 0;

    _sMCColorXYZ desired;
    RGB2XYZ(desired, input, target);
    _SMCColorRGB fallBack = current;
    // The node's own code, as first read, is the first best. Started from no
    // best at all, a correction whose steps all read worse would store the
    // least bad step: a code measured worse than the one the node had.
    _SMCColorRGB best = current;
    double bestDeltaE = deltaE;
    double reference = deltaE;
    bool rotate = false;
    std::int32_t rotation = 0;
    bool hadWorseStep = false;
    bool extended = false;
    std::int32_t steps = 0;
    std::int32_t stepLimit = kFirstPhaseSteps;

    while (deltaE > maxDeltaE && steps < stepLimit) {
        const std::array<ChannelDifference, 3> entries = differences(desired, reading);
        std::int32_t channel = largestChannel(entries);
        if (rotate) {
            // The position persists between worse steps: the first one leads to the second largest
            // difference, the next to the smallest, then to the largest again.
            rotation = (rotation + 1) % 3;
            channel = rotationOrder(entries)[static_cast<std::size_t>(rotation)].channel;
            rotate = false;
        }
        std::int32_t sign = entries[static_cast<std::size_t>(channel)].difference < 0.0 ? -1 : 1;
        if (extended) sign = -sign;
        current = Kest_VEDU_RGB_IterativeCorrection_SingleChannel(channel, current, sign, stepForDeltaE(deltaE));

        if (!showAndReadPatch(current, patch, reading)) return kLut3DReadingFailed;
        deltaE = calculateDeltaE(input, current, reading, target, targetWhite);
        if (deltaE < bestDeltaE) {
            best = current;
            bestDeltaE = deltaE;
        }
        // A reading equal to the reference is neither worse nor improved: the code stays where it
        // stepped and the next round goes on from there.
        const bool worse = deltaE > reference && deltaE > maxDeltaE;
        const bool improved = deltaE < reference && deltaE > maxDeltaE;
        if (worse) {
            rotate = true;
            current = fallBack;
            hadWorseStep = true;
        } else if (improved) {
            rotate = false;
            reference = deltaE;
        }
        // Until the first worse step the fallback follows the best code. From then on it is
        // refreshed only on a worse step, after current has been restored from its earlier value.
        if (worse || !hadWorseStep) fallBack = best;

        ++steps;
        // With a best below 1.5 after nine steps the tenth still runs. Otherwise the count
        // restarts and the second phase breaks off at 19, so a node takes at most 28 steps, of
        // which the record counts the last 19.
        if (!extended && steps == stepLimit - 1 && bestDeltaE >= kExtendDeltaE) {
            extended = true;
            steps = 0;
            stepLimit = kExtendedPhaseSteps;
        } else if (extended && steps == stepLimit - 1) {
            break;
        }
    }

    // After a worse step current holds the fallback while deltaE still belongs to the rejected
    // code; this comparison puts the best code in its place before the store.
    if (deltaE > bestDeltaE) current = best;
    if (record != nullptr) {
        record->dFinalDeltaE = bestDeltaE;
        record->nIterationCount = steps;
    }
    return setNewRGBtoTarget3DLUT(input, current, lut);
}

}  // namespace tintor
