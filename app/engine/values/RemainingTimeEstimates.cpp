/*
 * Estimates the time left in a run from its progress percentage and maximum time. The calibration
 * functions describe a run as weighted phases, and estimate turns the maximum time into seconds,
 * has remainingSeconds share it out by weight, and converts the rest back. Validation uses no
 * phases and counts time per patch instead.
 */
#include "engine/values/RemainingTimeEstimates.h"

#include <cmath>
#include <span>
#include <vector>

namespace app::values {
namespace {

// A phase covers the progress range (start, end]; the first one also every
// progress below its start.
struct Phase {
    // Relative share of the run time, not seconds; only its ratio to the sum of all weights
    // matters.
    float weight;
    std::int32_t start;
    std::int32_t end;
};

constexpr std::int32_t kComplete = 100;

std::int64_t truncated(float value) {
    return static_cast<std::int64_t>(std::trunc(value));
}

// The sum of the phases still to run, in whole seconds. The arithmetic is
// single precision with the truncations of the original estimates, so the
// figures shown match the model's published run times.
std::int64_t remainingSeconds(std::span<const Phase> phases, std::int32_t progress, std::int64_t totalSeconds,
                              bool truncateFirstPhase) {
    float weightSum = 0.0F;
    for (const Phase& phase : phases) weightSum += phase.weight;
    // The weights are summed first and truncated once: 102 + 292.5 + 72.6 + 62 + 96.8 = 625.9
    // gives 625. The zero test below protects the division by this sum.
    const std::int64_t totalWeight = truncated(weightSum);
    if (totalWeight == 0) return 0;

    float remaining = 0.0F;
    bool reached = false;  // the phase that holds the progress has been passed
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const Phase& phase = phases[i];
        // Multiplying before the integer division keeps precision: weight 102 of 625 in 1200
        // seconds gives 122400 / 625 = 195. The loss per phase adds up, so an estimate can start a
        // little below the maximum time.
        const auto full = static_cast<float>(truncated(phase.weight) * totalSeconds / totalWeight);
        float value = full;
        if (progress <= kComplete && !reached) {
            // Phases already passed add nothing, the one holding the progress adds its unfinished
            // part, and later ones add their full time. With 195 seconds over 0 to 6, progress 3
            // leaves 195 - 32.5 * 3 = 97.5. Progress equal to an end still belongs to that phase,
            // which then has nothing left.
            if (progress > phase.end) {
                value = 0.0F;
            } else {
                const auto length = static_cast<float>(phase.end - phase.start);
                value = full - (full / length) * static_cast<float>(progress - phase.start);
                reached = true;
            }
        }
        if (i == 0 && truncateFirstPhase) value = std::trunc(value);
        remaining += value;
    }
    return truncated(remaining);
}

TimeInHourMinSec estimate(std::span<const Phase> phases, std::int32_t progress, TimeInHourMinSec maximumTime,
                          bool truncateFirstPhase = false) {
    return fromSeconds(remainingSeconds(phases, progress, toSeconds(maximumTime), truncateFirstPhase));
}

// Here the weights are rates per progress point, so each is multiplied by the phase's length: rate
// 7.5 over 20 to 30 gives weight 75. The bounds must rise strictly from above 0, because each
// phase starts where the previous one ended and remainingSeconds divides by the length.
std::vector<Phase> lutPhases(const std::int32_t (&bounds)[4], const float (&rates)[4]) {
    std::vector<Phase> phases;
    std::int32_t start = 0;
    for (int i = 0; i < 4; ++i) {
        phases.push_back({rates[i] * static_cast<float>(bounds[i] - start), start, bounds[i]});
        start = bounds[i];
    }
    return phases;
}

}  // namespace

float profileWritingWeight(std::int32_t profileFormat) {
    return profileFormat == 0 ? 60.0F : 8.8F;
}

TimeInHourMinSec calculateRemainingTimeForCalibration(std::int32_t progressPercent, TimeInHourMinSec maximumTime,
                                                      float profileWeight) {
    // The last phase ends at 99, so at progress 100 every phase has been passed and the result is
    // 0.
    const Phase phases[] = {
        {102.0F, 0, 6}, {292.5F, 6, 45}, {72.6F, 45, 78}, {62.0F, 78, 88}, {11 * profileWeight, 88, 99},
    };
    return estimate(phases, progressPercent, maximumTime);
}

TimeInHourMinSec calculateRemainingTimeForHDRCalibration(std::int32_t progressPercent, TimeInHourMinSec maximumTime,
                                                         float profileWeight) {
    const Phase phases[] = {
        {34.0F, 0, 2},   {97.5F, 2, 15},   {33.0F, 15, 30},
        {31.0F, 30, 35}, {500.0F, 35, 85}, {15 * profileWeight, 85, 100},
    };
    return estimate(phases, progressPercent, maximumTime);
}

TimeInHourMinSec calculateRemianingTimeForCalculationFor3DLUTCalibration(std::int32_t progressPercent,
                                                                         TimeInHourMinSec maximumTime,
                                                                         std::int32_t selectedMode,
                                                                         float profileWeight) {
    constexpr std::int32_t kAccurateMode = 1;
    const std::vector<Phase> phases = selectedMode == kAccurateMode
                                          ? lutPhases({2, 4, 98, 100}, {90.0F, 45.0F, 90.0F, profileWeight})
                                          : lutPhases({20, 30, 90, 100}, {9.0F, 7.5F, 30.0F, profileWeight});
    return estimate(phases, progressPercent, maximumTime, true);
}

TimeInHourMinSec calculateRemainingTimeForValidation(std::int32_t progressPercent, std::int32_t numberOfPatches,
                                                     TimeInHourMinSec maximumTime) {
    // Also keeps the division below from dividing by zero.
    if (numberOfPatches <= 0) return {};
    const std::int64_t totalSeconds = toSeconds(maximumTime);
    // With 100 patches in 1800 seconds each counts 18 seconds, so at 50 percent 1800 - 18 * 50 =
    // 900 seconds remain.
    const std::int64_t secondsPerPatch = totalSeconds / numberOfPatches;
    const float patchesDone = static_cast<float>(numberOfPatches) * (static_cast<float>(progressPercent) / 100.0F);
    const float remaining = static_cast<float>(totalSeconds) - static_cast<float>(secondsPerPatch) * patchesDone;
    return fromSeconds(truncated(remaining));
}

}  // namespace app::values
