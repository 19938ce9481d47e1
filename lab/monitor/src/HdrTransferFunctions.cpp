/*
 * Converts between signals from 0 to 1 and light for the PQ and HLG curves. The PQ pair works in
 * absolute luminance, while the HLG pair works in relative scene light, which hlgDisplayLight
 * turns into display light for a given system gamma, peak and black.
 */
#include "lab/monitor/HdrTransferFunctions.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lab::hdr {

namespace {

// SMPTE ST 2084 constants.
constexpr double kM1 = 2610.0 / 16384.0;
constexpr double kM2 = 2523.0 / 4096.0 * 128.0;
constexpr double kC1 = 3424.0 / 4096.0;
constexpr double kC2 = 2413.0 / 4096.0 * 32.0;
constexpr double kC3 = 2392.0 / 4096.0 * 32.0;

// BT.2100 HLG constants.
constexpr double kHlgA = 0.17883277;
constexpr double kHlgB = 1.0 - 4.0 * kHlgA;
const double kHlgC = 0.5 - kHlgA * std::log(4.0 * kHlgA);

// BT.2100 luminance weights of R, G and B.
constexpr std::array<double, 3> kLuminanceWeights{0.2627, 0.6780, 0.0593};

constexpr double kSystemGammaCodeStep = 0.00787;

}  // namespace

double pqLuminance(double signal) {
    const double e = std::pow(std::clamp(signal, 0.0, 1.0), 1.0 / kM2);
    // Below kC1 the numerator is held at 0, so the power never sees a negative base. At signal 1
    // the quotient is 1, which gives kPqLargestLuminance.
    return kPqLargestLuminance * std::pow(std::max(e - kC1, 0.0) / (kC2 - kC3 * e), 1.0 / kM1);
}

double pqSignal(double luminance) {
    const double y = std::pow(std::clamp(luminance / kPqLargestLuminance, 0.0, 1.0), kM1);
    return std::pow((kC1 + kC2 * y) / (1.0 + kC3 * y), kM2);
}

double hlgSignal(double sceneLight) {
    const double e = std::max(sceneLight, 0.0);
    // Both branches give 0.5 at 1/12, where the curve passes from square root to logarithm.
    return e <= 1.0 / 12.0 ? std::sqrt(3.0 * e) : kHlgA * std::log(12.0 * e - kHlgB) + kHlgC;
}

double hlgSceneLight(double signal) {
    const double e = std::max(signal, 0.0);
    return e <= 0.5 ? e * e / 3.0 : (std::exp((e - kHlgC) / kHlgA) + kHlgB) / 12.0;
}

Rgb hlgDisplayLight(Rgb signal, double gamma, double peak, double black) {
    // The black level lift makes signal 0 show `black`.
    const double beta = std::sqrt(3.0 * std::pow(std::max(black, 0.0) / peak, 1.0 / gamma));
    const auto sceneLight = [&](double channel) {
        return hlgSceneLight((1.0 - beta) * std::clamp(channel, 0.0, 1.0) + beta);
    };
    const std::array<double, 3> scene{sceneLight(signal.red), sceneLight(signal.green), sceneLight(signal.blue)};
    const double sceneLuminance =
        kLuminanceWeights[0] * scene[0] + kLuminanceWeights[1] * scene[1] + kLuminanceWeights[2] * scene[2];
    // One gain for all three channels keeps their ratios. The test for zero matters when gamma is
    // below 1, where the power of 0 would be infinite.
    const double gain = sceneLuminance > 0.0 ? peak * std::pow(sceneLuminance, gamma - 1.0) : 0.0;
    return {gain * scene[0], gain * scene[1], gain * scene[2]};
}

// Code 152, for example, gives about 1.196.
double hlgSystemGammaOfCode(unsigned code) { return code * kSystemGammaCodeStep; }

}  // namespace lab::hdr
