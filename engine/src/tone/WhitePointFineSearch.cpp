// The fine search: single-unit blue and red steps until the white is within 70 K,
// holding the luminance with brightness steps. A step that does not help is
// undone, and giving up leaves the monitor in the best state measured.
#include <cmath>
#include <cstdint>
#include <optional>

#include "frame/RunGlobals.h"
#include "monitor/BrightnessAndGains.h"
#include "monitor/MonitorInterface.h"
#include "monitor/PatchDisplay.h"
#include "tone/WhitePointMeasurement.h"
#include "tone/WhitePointSearch.h"

namespace tintor {
namespace {

constexpr int kCycles = 10;
constexpr int kStepsPerPhase = 10;
constexpr int kBrightnessHoldPasses = 5;

struct Limits {
    const std::int32_t* minimum;
    const std::int32_t* maximum;
    // Limits compared as unsigned values: a gain below 0 lies outside them.
    bool contains(std::int64_t value) const { return value >= 0 && value >= *minimum && value <= *maximum; }
};

const Limits kRedLimits{&g_nMinRGain, &g_nMaxRGain};
const Limits kGreenLimits{&g_nMinGGain, &g_nMaxGGain};
const Limits kBlueLimits{&g_nMinBGain, &g_nMaxBGain};

// What the search sets on the monitor: the three gains and the brightness level.
struct MonitorState {
    std::int64_t red = 0;
    std::int64_t green = 0;
    std::int64_t blue = 0;
    std::int64_t brightness = 0;
};

// A state the search has measured, with its reading.
struct MeasuredState {
    MonitorState state;
    WhiteReading reading;
};

constexpr std::int32_t kGoOn = 0;
constexpr std::int32_t kPhaseEnds = 1;
constexpr std::int32_t kReached = 2;

class FineSearch {
public:
    FineSearch(std::uint32_t targetCct, double targetLuminance, bool holdsBrightness)
        : m_target(targetCct), m_luminance(targetLuminance), m_holdsBrightness(holdsBrightness) {}

    std::int32_t run(std::uint32_t red, std::uint32_t green, std::uint32_t blue, const stAPIColorPatchType& patch,
                     bool isQuarnet, double* resultCct);

private:
    using Setter = std::int32_t (*)(std::uint32_t);

    std::int32_t measure() {
        const auto reading = measureWhite();
        if (!reading) return kWhitePointMeasurementFailed;
        m_current.reading = *reading;
        m_lastCct = reading->cct;
        return 0;
    }
    double distance() const { return std::fabs(m_current.reading.cct - m_target); }
    std::int64_t truncatedCct() const { return static_cast<std::int64_t>(std::trunc(m_current.reading.cct)); }
    // The best state is always one whole measured state.
    void record() {
        if (distance() < m_bestDistance) {
            m_bestDistance = distance();
            m_best = m_current;
        }
    }
    // Moves one gain by `delta` when the result lies within `limits`; false only on a failed write.
    bool moveWithin(std::int64_t MonitorState::*gain, int delta, const Limits& limits, Setter setter) {
        std::int64_t& value = m_current.state.*gain;
        if (!limits.contains(value + delta)) return true;
        value += delta;
        return setter(static_cast<std::uint32_t>(value)) == 0;
    }
    bool moveBlue();
    bool moveRed();
    // Puts the monitor back into a measured state, writing what differs from now.
    bool restore(const MeasuredState& measured);
    std::int32_t holdBrightness();
    // One step of a phase: kGoOn, kPhaseEnds, kReached or a failure code. A step
    // that does not bring the phase's coordinate closer than ever is undone.
    std::int32_t step(bool (FineSearch::*move)(), double WhiteReading::*coordinate,
                      double TargetChromaticity::*targetCoordinate, double& closest);
    std::int32_t phase(bool (FineSearch::*move)(), double WhiteReading::*coordinate,
                       double TargetChromaticity::*targetCoordinate, double& closest);

    std::uint32_t m_target;
    double m_luminance;
    bool m_holdsBrightness;
    // Set once a brightness step would leave 0..100; no hold runs after that.
    bool m_holdStopped = false;
    TargetChromaticity m_chromaticity;
    // What the monitor holds now and its latest reading.
    MeasuredState m_current;
    MeasuredState m_best;
    // Colour temperature of the latest measurement, whichever state it was of.
    double m_lastCct = 0.0;
    double m_bestDistance = 10000.0;
    // Closest |z - target z| of the blue phases and |x - target x| of the red phases, over all cycles.
    double m_closestZ = 1.0;
    double m_closestX = 1.0;
};

bool FineSearch::moveBlue() {
    const bool tooCool = truncatedCct() > static_cast<std::int64_t>(m_target);
    const int direction = tooCool ? -1 : 1;
    const MonitorState& state = m_current.state;
    if (kBlueLimits.contains(state.blue + direction)) {
        return moveWithin(&MonitorState::blue, direction, kBlueLimits, Kest_VEDU_SetBlueGain);
    }
    if (!tooCool) return moveWithin(&MonitorState::red, -1, kRedLimits, Kest_VEDU_SetRedGain);
    if (kRedLimits.contains(state.red + 1)) return moveWithin(&MonitorState::red, 1, kRedLimits, Kest_VEDU_SetRedGain);
    return moveWithin(&MonitorState::green, -1, kGreenLimits, Kest_VEDU_SetGreenGain);
}

bool FineSearch::moveRed() {
    const std::int64_t cct = truncatedCct();
    const auto target = static_cast<std::int64_t>(m_target);
    const int direction = cct >= target ? 1 : -1;
    const MonitorState& state = m_current.state;
    if (kRedLimits.contains(state.red + direction)) {
        return moveWithin(&MonitorState::red, direction, kRedLimits, Kest_VEDU_SetRedGain);
    }
    if (cct <= target) return moveWithin(&MonitorState::blue, 1, kBlueLimits, Kest_VEDU_SetBlueGain);
    if (kBlueLimits.contains(state.blue - 1)) {
        return moveWithin(&MonitorState::blue, -1, kBlueLimits, Kest_VEDU_SetBlueGain);
    }
    return moveWithin(&MonitorState::green, -1, kGreenLimits, Kest_VEDU_SetGreenGain);
}

bool FineSearch::restore(const MeasuredState& measured) {
    struct Field {
        std::int64_t MonitorState::*value;
        Setter setter;
    };
    const Field gains[] = {{&MonitorState::red, Kest_VEDU_SetRedGain},
                           {&MonitorState::green, Kest_VEDU_SetGreenGain},
                           {&MonitorState::blue, Kest_VEDU_SetBlueGain}};
    MonitorState& state = m_current.state;
    for (const Field& gain : gains) {
        if (state.*gain.value == measured.state.*gain.value) continue;
        state.*gain.value = measured.state.*gain.value;
        if (gain.setter(static_cast<std::uint32_t>(state.*gain.value)) != 0) return false;
    }
    if (state.brightness != measured.state.brightness) {
        state.brightness = measured.state.brightness;
        if (Kest_VEDU_SetBrightness(static_cast<std::int32_t>(state.brightness)) != 0) return false;
    }
    m_current = measured;
    return true;
}

std::int32_t FineSearch::holdBrightness() {
    std::int64_t& level = m_current.state.brightness;
    if (!m_holdsBrightness || m_holdStopped || !(level > 0 && level < 100)) return 0;
    for (int pass = 0; pass < kBrightnessHoldPasses; ++pass) {
        if (const std::int32_t result = measure(); result != 0) return result;
        const double error = m_luminance - m_current.reading.Y;
        if (std::fabs(error) <= 1.0) return 0;
        const std::int64_t next = std::fabs(error) >= 2.0
                                      ? static_cast<std::int64_t>(std::trunc(static_cast<double>(level) + error / 2.0))
                                      : level + (error > 0.0 ? 1 : -1);
        if (next < 0 || next > 100) {
            m_holdStopped = true;  // not written
            return 0;
        }
        level = next;
        if (Kest_VEDU_SetBrightness(static_cast<std::int32_t>(level)) != 0) return kWhitePointCommandFailed;
    }
    return 0;
}

std::int32_t FineSearch::step(bool (FineSearch::*move)(), double WhiteReading::*coordinate,
                              double TargetChromaticity::*targetCoordinate, double& closest) {
    const MeasuredState before = m_current;
    if (!(this->*move)()) return kWhitePointCommandFailed;
    if (const std::int32_t result = holdBrightness(); result != 0) return result;
    if (const std::int32_t result = measure(); result != 0) return result;
    record();
    if (distance() < kWhitePointCloseEnough) return kReached;
    const double offTarget = std::fabs(m_current.reading.*coordinate - m_chromaticity.*targetCoordinate);
    if (offTarget < closest) {
        closest = offTarget;
        return kGoOn;
    }
    return restore(before) ? kPhaseEnds : kWhitePointCommandFailed;
}

std::int32_t FineSearch::phase(bool (FineSearch::*move)(), double WhiteReading::*coordinate,
                               double TargetChromaticity::*targetCoordinate, double& closest) {
    for (int count = 0; count < kStepsPerPhase; ++count) {
        const std::int32_t result = step(move, coordinate, targetCoordinate, closest);
        if (result != kGoOn) return result;
    }
    return kPhaseEnds;
}

std::int32_t FineSearch::run(std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                             const stAPIColorPatchType& patch, bool isQuarnet, double* resultCct) {
    g_bSteadyBrightness = false;
    std::uint32_t gains[3] = {};
    if (Kest_VEDU_GetRedGain(&gains[0]) != 0 || Kest_VEDU_GetGreenGain(&gains[1]) != 0 ||
        Kest_VEDU_GetBlueGain(&gains[2]) != 0) {
        return kWhitePointCommandFailed;
    }
    MonitorState& state = m_current.state;
    state.red = gains[0];
    state.green = gains[1];
    state.blue = gains[2];
    Kest_VEDU_DrawPatch(static_cast<std::int32_t>(red), static_cast<std::int32_t>(green),
                        static_cast<std::int32_t>(blue), patch);
    if (const std::int32_t result = measure(); result != 0) return result;
    std::uint32_t level = 0;
    const bool brightnessRead = Kest_VEDU_GetBrightness(&level) == 0;
    state.brightness = level;
    m_best = m_current;
    const auto report = [&](double cct) {
        if (resultCct != nullptr) *resultCct = cct;
    };
    if (isQuarnet && m_target == 9300 && distance() < 150.0) {
        report(m_current.reading.cct);
        return 0;
    }
    if (!brightnessRead) return kWhitePointCommandFailed;
    record();
    const auto target = targetChromaticityFor(static_cast<float>(m_target));
    if (!target) return kWhitePointNotReached;
    m_chromaticity = *target;
    if (distance() < kWhitePointCloseEnough) {
        report(m_current.reading.cct);
        return 0;
    }

    for (int cycle = 0; cycle < kCycles; ++cycle) {
        std::int32_t result = phase(&FineSearch::moveBlue, &WhiteReading::z, &TargetChromaticity::z, m_closestZ);
        if (result == kPhaseEnds) {
            result = phase(&FineSearch::moveRed, &WhiteReading::x, &TargetChromaticity::x, m_closestX);
        }
        if (result == kReached) {
            report(m_current.reading.cct);
            return 0;
        }
        if (result < 0) return result;
    }
    // Gave up, which is no failure: report the last reading and leave the
    // monitor in the best state measured.
    report(m_lastCct);
    restore(m_best);
    return 0;
}

}  // namespace

std::int32_t Kest_VEDU_WhitePoint_FineSearch(std::uint32_t targetCct, double* resultCct, stAPIColorPatchType patch,
                                             double targetLuminance) {
    FineSearch search(targetCct, targetLuminance, true);
    return search.run(255, 255, 255, patch, false, resultCct);
}

std::int32_t Kest_VEDU_WhitePoint_FineSearch_Quarnet(std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                                                     std::uint32_t targetCct, double* resultCct,
                                                     stAPIColorPatchType patch, double targetLuminance) {
    FineSearch search(targetCct, targetLuminance, false);
    return search.run(red, green, blue, patch, true, resultCct);
}

}  // namespace tintor
