// The fine search: single-unit blue and red steps until the white is within 70 K,
// holding the luminance with brightness steps. A step that does not bring its
// phase's coordinate closer puts that phase's gain back to its best value, and
// giving up writes the best gains and brightness back.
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

constexpr std::int32_t kGoOn = 0;
constexpr std::int32_t kPhaseEnds = 1;
constexpr std::int32_t kReached = 2;

using Setter = std::int32_t (*)(std::uint32_t);

// One gain as the fine search moves it.
struct FineGain {
    std::int64_t value = 0;
    Setter setter = nullptr;
    const Limits* limits = nullptr;
};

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
    // A smaller colour-temperature error than ever: all four best values follow the monitor.
    void record() {
        if (distance() < m_bestDistance) {
            m_bestDistance = distance();
            m_bestRed = m_red.value;
            m_bestGreen = m_green.value;
            m_bestBlue = m_blue.value;
            m_bestBrightness = std::min<std::int64_t>(m_brightness, 100);
        }
    }
    static bool write(const FineGain& gain) { return gain.setter(static_cast<std::uint32_t>(gain.value)) == 0; }
    // Moves one gain by `delta` when the result lies within its limits; false only on a failed write.
    static bool moveWithin(FineGain& gain, int delta) {
        if (!gain.limits->contains(gain.value + delta)) return true;
        gain.value += delta;
        return write(gain);
    }
    bool moveBlue();
    bool moveRed();
    std::int32_t holdBrightness();
    // One step of a phase: kGoOn, kPhaseEnds, kReached or a failure code. A
    // step that does not bring the phase's coordinate closer than ever puts the
    // phase's own gain back to its best value, and the phase ends.
    std::int32_t step(bool (FineSearch::*move)(), FineGain& gain, std::int64_t& best,
                      double WhiteReading::*coordinate, double TargetChromaticity::*targetCoordinate,
                      double& closest);
    std::int32_t phase(bool (FineSearch::*move)(), FineGain& gain, std::int64_t& best,
                       double WhiteReading::*coordinate, double TargetChromaticity::*targetCoordinate,
                       double& closest);

    std::uint32_t m_target;
    double m_luminance;
    bool m_holdsBrightness;
    // Set once a brightness step would leave 0..100; no hold runs after that.
    bool m_holdStopped = false;
    TargetChromaticity m_chromaticity;
    FineGain m_red{0, Kest_VEDU_SetRedGain, &kRedLimits};
    FineGain m_green{0, Kest_VEDU_SetGreenGain, &kGreenLimits};
    FineGain m_blue{0, Kest_VEDU_SetBlueGain, &kBlueLimits};
    std::int64_t m_brightness = 0;
    // The latest reading, whichever step or hold took it.
    WhiteReading m_reading;
    // What giving up writes back: updated as a whole on a smaller colour-temperature
    // error, and best blue or best red alone on a closer coordinate of its phase.
    double m_bestDistance = 10000.0;
    std::int64_t m_bestRed = 0;
    std::int64_t m_bestGreen = 0;
    std::int64_t m_bestBlue = 0;
    std::int64_t m_bestBrightness = 0;
    // Closest |z - target z| of the blue phases and |x - target x| of the red phases, over all cycles.
    double m_closestZ = 1.0;
    double m_closestX = 1.0;
};

bool FineSearch::moveBlue() {
    const bool tooCool = truncatedCct() > static_cast<std::int64_t>(m_target);
    const int direction = tooCool ? -1 : 1;
    if (kBlueLimits.contains(m_blue.value + direction)) return moveWithin(m_blue, direction);
    if (!tooCool) return moveWithin(m_red, -1);
    if (kRedLimits.contains(m_red.value + 1)) return moveWithin(m_red, 1);
    return moveWithin(m_green, -1);
}

bool FineSearch::moveRed() {
    const std::int64_t cct = truncatedCct();
    const auto target = static_cast<std::int64_t>(m_target);
    const int direction = cct >= target ? 1 : -1;
    if (kRedLimits.contains(m_red.value + direction)) return moveWithin(m_red, direction);
    if (cct <= target) return moveWithin(m_blue, 1);
    if (kBlueLimits.contains(m_blue.value - 1)) return moveWithin(m_blue, -1);
    return moveWithin(m_green, -1);
}

std::int32_t FineSearch::holdBrightness() {
    if (!m_holdsBrightness || m_holdStopped || !(m_brightness > 0 && m_brightness < 100)) return 0;
    for (int pass = 0; pass < kBrightnessHoldPasses; ++pass) {
        if (const std::int32_t result = measure(); result != 0) return result;
        const double error = m_luminance - m_reading.Y;
        if (std::fabs(error) <= 1.0) return 0;
        const double level = static_cast<double>(m_brightness);
        const std::int64_t next = std::fabs(error) >= 2.0 ? static_cast<std::int64_t>(std::trunc(level + error / 2.0))
                                                          : m_brightness + (error > 0.0 ? 1 : -1);
        if (next < 0 || next > 100) {
            m_holdStopped = true;  // not written
            return 0;
        }
        m_brightness = next;
        if (Kest_VEDU_SetBrightness(static_cast<std::int32_t>(m_brightness)) != 0) return kWhitePointCommandFailed;
    }
    return 0;
}

std::int32_t FineSearch::step(bool (FineSearch::*move)(), FineGain& gain, std::int64_t& best,
                              double WhiteReading::*coordinate, double TargetChromaticity::*targetCoordinate,
                              double& closest) {
    if (!(this->*move)()) return kWhitePointCommandFailed;
    if (const std::int32_t result = holdBrightness(); result != 0) return result;
    if (const std::int32_t result = measure(); result != 0) return result;
    record();
    if (distance() < kWhitePointCloseEnough) return kReached;
    const double offTarget = std::fabs(m_reading.*coordinate - m_chromaticity.*targetCoordinate);
    if (offTarget < closest) {
        closest = offTarget;
        best = gain.value;
        return kGoOn;
    }
    gain.value = best;
    return write(gain) ? kPhaseEnds : kWhitePointCommandFailed;
}

std::int32_t FineSearch::phase(bool (FineSearch::*move)(), FineGain& gain, std::int64_t& best,
                               double WhiteReading::*coordinate, double TargetChromaticity::*targetCoordinate,
                               double& closest) {
    for (int count = 0; count < kStepsPerPhase; ++count) {
        const std::int32_t result = step(move, gain, best, coordinate, targetCoordinate, closest);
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
    m_bestRed = m_red.value = gains[0];
    m_bestGreen = m_green.value = gains[1];
    m_bestBlue = m_blue.value = gains[2];
    Kest_VEDU_DrawPatch(static_cast<std::int32_t>(red), static_cast<std::int32_t>(green),
                        static_cast<std::int32_t>(blue), patch);
    if (const std::int32_t result = measure(); result != 0) return result;
    std::uint32_t level = 0;
    const bool brightnessRead = Kest_VEDU_GetBrightness(&level) == 0;
    m_bestBrightness = m_brightness = level;
    const auto report = [&](double cct) {
        if (resultCct != nullptr) *resultCct = cct;
    };
    // A 9300 K white already close enough is left as it is, the result not written.
    if (isQuarnet && m_target == 9300 && distance() < 150.0) return 0;
    if (!brightnessRead) return kWhitePointCommandFailed;
    record();
    const auto target = targetChromaticityFor(static_cast<float>(m_target));
    if (!target) return kWhitePointNotReached;
    m_chromaticity = *target;
    if (distance() < kWhitePointCloseEnough) {
        report(m_reading.cct);
        return 0;
    }

    for (int cycle = 0; cycle < kCycles; ++cycle) {
        std::int32_t result = phase(&FineSearch::moveBlue, m_blue, m_bestBlue, &WhiteReading::z,
                                    &TargetChromaticity::z, m_closestZ);
        if (result == kPhaseEnds) {
            result = phase(&FineSearch::moveRed, m_red, m_bestRed, &WhiteReading::x, &TargetChromaticity::x,
                           m_closestX);
        }
        if (result == kReached) {
            report(m_reading.cct);
            return 0;
        }
        if (result < 0) return result;
    }
    // Gave up, which is no failure: report the last reading and write the best
    // values back, whatever the writes answer.
    report(m_reading.cct);
    m_red.value = m_bestRed;
    m_green.value = m_bestGreen;
    m_blue.value = m_bestBlue;
    write(m_red);
    write(m_green);
    write(m_blue);
    Kest_VEDU_SetBrightness(static_cast<std::int32_t>(m_bestBrightness));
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
