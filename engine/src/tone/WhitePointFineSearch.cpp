// The fine search: single-unit blue and red steps until the white is within 70 K,
// holding the luminance with brightness steps, and the best state seen restored
// when it gives up.
#include <algorithm>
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

constexpr double kCloseEnough = 70.0;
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

class FineSearch {
public:
    FineSearch(std::uint32_t targetCct, double targetLuminance, bool holdsBrightness)
        : m_target(targetCct), m_luminance(targetLuminance), m_holdsBrightness(holdsBrightness) {}

    std::int32_t run(std::uint32_t red, std::uint32_t green, std::uint32_t blue, const stAPIColorPatchType& patch,
                     bool isQuarnet, double* resultCct);

private:
    std::int32_t measure() {
        const auto reading = measureWhite();
        if (!reading) return kWhitePointMeasurementFailed;
        m_reading = *reading;
        return 0;
    }
    double distance() const { return std::fabs(m_reading.cct - m_target); }
    std::int64_t truncatedCct() const { return static_cast<std::int64_t>(std::trunc(m_reading.cct)); }
    void record() {
        if (distance() < m_best.distance) {
            m_brightness = std::clamp<std::int64_t>(m_brightness, 0, 100);
            m_best = Best{distance(), m_red, m_green, m_blue, m_brightness, m_reading.cct};
        }
    }
    static bool write(std::int32_t (*setter)(std::uint32_t), std::int64_t value) {
        return setter(static_cast<std::uint32_t>(value)) == 0;
    }
    // Moves `gain` by `delta` when the result lies within `limits`; false only on a failed write.
    static bool moveWithin(std::int64_t& gain, int delta, const Limits& limits, std::int32_t (*setter)(std::uint32_t)) {
        if (!limits.contains(gain + delta)) return true;
        gain += delta;
        return write(setter, gain);
    }
    std::int32_t holdBrightness();
    // One step of a phase: 0 to go on, 1 when the phase ends, 2 when the target is reached, or a failure code.
    std::int32_t blueStep();
    std::int32_t redStep();

    struct Best {
        double distance = 10000.0;
        std::int64_t red = 0, green = 0, blue = 0, brightness = 0;
        double cct = 0.0;
    };

    std::uint32_t m_target;
    double m_luminance;
    bool m_holdsBrightness;
    WhiteReading m_reading;
    TargetChromaticity m_chromaticity;
    std::int64_t m_red = 0, m_green = 0, m_blue = 0, m_brightness = 0;
    Best m_best;
    double m_previousZDistance = 1.0;
    double m_previousXDistance = 1.0;
};

constexpr std::int32_t kGoOn = 0;
constexpr std::int32_t kPhaseEnds = 1;
constexpr std::int32_t kReached = 2;

std::int32_t FineSearch::holdBrightness() {
    if (!m_holdsBrightness || !(m_brightness > 0 && m_brightness < 100)) return 0;
    for (int pass = 0; pass < kBrightnessHoldPasses; ++pass) {
        if (const std::int32_t result = measure(); result != 0) return result;
        const double error = m_luminance - m_reading.Y;
        std::int64_t level = m_brightness;
        if (error > 1.0) {
            level = error >= 2.0 ? static_cast<std::int64_t>(std::trunc(static_cast<double>(m_brightness) + error / 2.0)) : level + 1;
        } else if (error < -1.0) {
            level = error <= -2.0 ? static_cast<std::int64_t>(std::trunc(static_cast<double>(m_brightness) + error / 2.0)) : level - 1;
        } else {
            return 0;
        }
        m_brightness = level;
        if (level < 0 || level > 100) return 0;  // not written; stops further holds
        if (Kest_VEDU_SetBrightness(static_cast<std::int32_t>(level)) != 0) return kWhitePointCommandFailed;
    }
    return 0;
}

std::int32_t FineSearch::blueStep() {
    const bool tooCool = truncatedCct() > static_cast<std::int64_t>(m_target);
    bool written = true;
    if (kBlueLimits.contains(m_blue + (tooCool ? -1 : 1))) {
        written = moveWithin(m_blue, tooCool ? -1 : 1, kBlueLimits, Kest_VEDU_SetBlueGain);
    } else if (tooCool) {
        written = kRedLimits.contains(m_red + 1) ? moveWithin(m_red, 1, kRedLimits, Kest_VEDU_SetRedGain)
                                                 : moveWithin(m_green, -1, kGreenLimits, Kest_VEDU_SetGreenGain);
    } else {
        written = moveWithin(m_red, -1, kRedLimits, Kest_VEDU_SetRedGain);
    }
    if (!written) return kWhitePointCommandFailed;
    if (const std::int32_t result = holdBrightness(); result != 0) return result;
    if (const std::int32_t result = measure(); result != 0) return result;
    record();
    if (distance() < kCloseEnough) return kReached;
    const double zDistance = std::fabs(m_reading.z - m_chromaticity.z);
    if (zDistance < m_previousZDistance) {
        m_previousZDistance = zDistance;
        m_best.blue = m_blue;
        return kGoOn;
    }
    m_blue = m_best.blue;
    return write(Kest_VEDU_SetBlueGain, m_blue) ? kPhaseEnds : kWhitePointCommandFailed;
}

std::int32_t FineSearch::redStep() {
    const std::int64_t cct = truncatedCct();
    const std::int64_t target = static_cast<std::int64_t>(m_target);
    bool written = true;
    const int direction = cct >= target ? 1 : -1;
    if (kRedLimits.contains(m_red + direction)) {
        written = moveWithin(m_red, direction, kRedLimits, Kest_VEDU_SetRedGain);
    } else if (cct > target) {
        written = kBlueLimits.contains(m_blue - 1) ? moveWithin(m_blue, -1, kBlueLimits, Kest_VEDU_SetBlueGain)
                                                   : moveWithin(m_green, -1, kGreenLimits, Kest_VEDU_SetGreenGain);
    } else {
        written = moveWithin(m_blue, 1, kBlueLimits, Kest_VEDU_SetBlueGain);
    }
    if (!written) return kWhitePointCommandFailed;
    if (const std::int32_t result = holdBrightness(); result != 0) return result;
    if (const std::int32_t result = measure(); result != 0) return result;
    record();
    if (distance() < kCloseEnough) return kReached;
    const double xDistance = std::fabs(m_reading.x - m_chromaticity.x);
    if (xDistance < m_previousXDistance) {
        m_previousXDistance = xDistance;
        m_best.red = m_red;
        return kGoOn;
    }
    m_red = m_best.red;
    return write(Kest_VEDU_SetRedGain, m_red) ? kPhaseEnds : kWhitePointCommandFailed;
}

std::int32_t FineSearch::run(std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                             const stAPIColorPatchType& patch, bool isQuarnet, double* resultCct) {
    g_bSteadyBrightness = false;
    std::uint32_t gains[3] = {};
    if (Kest_VEDU_GetRedGain(&gains[0]) != 0 || Kest_VEDU_GetGreenGain(&gains[1]) != 0 ||
        Kest_VEDU_GetBlueGain(&gains[2]) != 0) {
        return kWhitePointCommandFailed;
    }
    m_red = gains[0];
    m_green = gains[1];
    m_blue = gains[2];
    Kest_VEDU_DrawPatch(static_cast<std::int32_t>(red), static_cast<std::int32_t>(green),
                        static_cast<std::int32_t>(blue), patch);
    if (const std::int32_t result = measure(); result != 0) return result;
    std::uint32_t level = 0;
    const bool brightnessRead = Kest_VEDU_GetBrightness(&level) == 0;
    m_brightness = level;
    m_best = Best{10000.0, m_red, m_green, m_blue, m_brightness, m_reading.cct};
    const auto report = [&](double cct) {
        if (resultCct != nullptr) *resultCct = cct;
    };
    if (isQuarnet && m_target == 9300 && distance() < 150.0) {
        report(m_reading.cct);
        return 0;
    }
    if (!brightnessRead) return kWhitePointCommandFailed;
    record();
    const auto target = targetChromaticityFor(static_cast<float>(m_target));
    if (!target) return kWhitePointNotReached;
    m_chromaticity = *target;
    if (distance() < kCloseEnough) {
        report(m_reading.cct);
        return 0;
    }

    for (int cycle = 0; cycle < kCycles; ++cycle) {
        for (int step = 0; step < kStepsPerPhase; ++step) {
            const std::int32_t result = blueStep();
            if (result == kReached) {
                report(m_reading.cct);
                return 0;
            }
            if (result < 0) return result;
            if (result == kPhaseEnds) break;
        }
        for (int step = 0; step < kStepsPerPhase; ++step) {
            const std::int32_t result = redStep();
            if (result == kReached) {
                report(m_reading.cct);
                return 0;
            }
            if (result < 0) return result;
            if (result == kPhaseEnds) break;
        }
    }
    // Gave up: leave the monitor at the best state seen and report that state.
    if (!write(Kest_VEDU_SetRedGain, m_best.red) || !write(Kest_VEDU_SetGreenGain, m_best.green) ||
        !write(Kest_VEDU_SetBlueGain, m_best.blue) ||
        Kest_VEDU_SetBrightness(static_cast<std::int32_t>(m_best.brightness)) != 0) {
        return kWhitePointCommandFailed;
    }
    report(m_best.cct);
    return m_best.distance < kCloseEnough ? 0 : kWhitePointNotReached;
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
