/*
 * Converts between signal and light for PQ and HLG. PQ treats one normalised value at a time. HLG
 * works in two stages: a curve per channel, then a gain that depends on the luminance of all three
 * channels, so a triple has to be converted as a whole. Both HLG directions derive the same black
 * lift from gamma, peak and black, and undo each other only when given the same three values. The
 * C functions at the end forward to the namespace versions.
 */
#include "color/HdrTransfer.h"

#include "tintor/HdrTransferFunctions.h"

#include <algorithm>
#include <cmath>

namespace tintor {

namespace {

constexpr double kPqM1 = 0.1593017578125;
constexpr double kPqM2 = 78.84375;
constexpr double kPqC1 = 0.8359375;
constexpr double kPqC2 = 18.8515625;
constexpr double kPqC3 = 18.6875;

// BT.2100 luminance weights of R, G, B.
double bt2100LuminanceOf(const ColorTriple& rgb) {
    return 0.2627 * rgb.dFirst + 0.678 * rgb.dSecond + 0.0593 * rgb.dThird;
}

// The lift is chosen so that signal 0 displays as the black luminance: its square over 3 is
// (black/peak)^(1/γ), which the EOTF's gain raises back to black/peak. A peak of 1000, black of
// 0.1 and gamma of 1.2 give about 0.037.
double blackLiftOf(double systemGamma, double peakLuminance, double blackLuminance) {
    return std::sqrt(3.0 * std::pow(blackLuminance / peakLuminance, 1.0 / systemGamma));
}

}  // namespace

// std::log may run at start-up, so initialisers of globals in other source files must not rely on
// this value.
const double kHlgC = 0.5 - kHlgA * std::log(4.0 * kHlgA);

double calculatePQEOTF(double signal) {
    const double root = std::pow(std::clamp(signal, 0.0, 1.0), 1.0 / kPqM2);
    // Near signal 0 the root is below kPqC1; without the fmax a negative base would make pow
    // return NaN. At signal 1 numerator and denominator are both 0.1640625, which gives exactly 1.
    return std::pow(std::fmax(root - kPqC1, 0.0) / (kPqC2 - kPqC3 * root), 1.0 / kPqM1);
}

double calculatePQInverseEOTF(double luminance) {
    const double power = std::pow(std::fmax(luminance, 0.0), kPqM1);
    // Luminance 0 gives a tiny positive signal, about 7e-7, not exactly 0.
    const double signal = std::pow((kPqC1 + kPqC2 * power) / (1.0 + kPqC3 * power), kPqM2);
    return std::clamp(signal, 0.0, 1.0);
}

double calculateHLGOETF(double sceneLight, double a, double b, double c) {
    const double light = std::fmax(sceneLight, 0.0);
    // The two branches meet at 1/12, where the root gives 0.5; the inverse therefore switches at a
    // signal of 0.5.
    if (light < 1.0 / 12.0) {
        return std::sqrt(3.0 * light);
    }
    return a * std::log(12.0 * light - b) + c;
}

double calculateHLGInverseOETF(double signal, double blackLift, double a, double b, double c) {
    // Squeezes the signal range 0..1 into blackLift..1, so full signal stays at 1.
    const double x = std::fmax(0.0, (1.0 - blackLift) * signal + blackLift);
    if (x < 0.5) {
        return x * x / 3.0;
    }
    return (std::exp((x - c) / a) + b) / 12.0;
}

ColorTriple calculateHLGEOTF(ColorTriple signal, double systemGamma, double peakLuminance, double blackLuminance) {
    const double blackLift = blackLiftOf(systemGamma, peakLuminance, blackLuminance);
    const ColorTriple scene{calculateHLGInverseOETF(signal.dFirst, blackLift, kHlgA, kHlgB, kHlgC),
                            calculateHLGInverseOETF(signal.dSecond, blackLift, kHlgA, kHlgB, kHlgC),
                            calculateHLGInverseOETF(signal.dThird, blackLift, kHlgA, kHlgB, kHlgC)};
    const double sceneLuminance = bt2100LuminanceOf(scene);
    // The limit of Ys^(γ − 1)·E as the light goes to 0 is 0, also for γ below 1.
    const double gain = sceneLuminance > 0.0 ? peakLuminance * std::pow(sceneLuminance, systemGamma - 1.0) : 0.0;
    return {gain * scene.dFirst, gain * scene.dSecond, gain * scene.dThird};
}

ColorTriple calculateHLGInverseEOTF(ColorTriple light, double systemGamma, double peakLuminance,
                                    double blackLuminance) {
    const double blackLift = blackLiftOf(systemGamma, peakLuminance, blackLuminance);
    const double displayLuminance = bt2100LuminanceOf(light);
    const auto channel = [&](double value) {
        double scene = 0.0;
        // With gamma above 1 the exponent below is negative, so a zero luminance would give
        // infinity; black is handled apart.
        if (value != 0.0 && displayLuminance > 0.0) {
            // Divides out the EOTF's gain. Scene luminance is (display/peak)^(1/γ), so the gain's
            // factor Ys^(γ − 1) is removed by raising display/peak to (1 − γ)/γ.
            scene = std::pow(displayLuminance / peakLuminance, (1.0 - systemGamma) / systemGamma) * value /
                    peakLuminance;
        }
        const double signal = calculateHLGOETF(scene, kHlgA, kHlgB, kHlgC);
        return std::clamp((signal - blackLift) / (1.0 - blackLift), 0.0, 1.0);
    };
    return {channel(light.dFirst), channel(light.dSecond), channel(light.dThird)};
}

double calculateSystemGamma(double peakLuminance) {
    // Both formulas give 1.2 at 1000 cd/m². The limits 400 and 2000 themselves fall to the second
    // one, where each doubling of the peak multiplies gamma by 1.111: 2000 gives about 1.333.
    if (peakLuminance > 400.0 && peakLuminance < 2000.0) {
        return 1.2 + 0.42 * std::log10(peakLuminance / 1000.0);
    }
    return 1.2 * std::pow(1.111, logB(peakLuminance / 1000.0, 2.0));
}

double logB(double x, double base) {
    return std::log(x) / std::log(base);
}

double calculateQudraticBezierCurve(double p0, double p1, double p2, double t) {
    const double u = 1.0 - t;
    return u * u * p0 + 2.0 * u * t * p1 + t * t * p2;
}

}  // namespace tintor

extern "C" double Calculate_PQ_EOTF(double signal) {
    return tintor::calculatePQEOTF(signal);
}

extern "C" double Calculate_PQ_InverseEOTF(double luminance) {
    return tintor::calculatePQInverseEOTF(luminance);
}

extern "C" double Calculate_HLG_SystemGamma(double peakLuminance) {
    return tintor::calculateSystemGamma(peakLuminance);
}

extern "C" double Calculate_HLG_InverseOETF(double signal, double blackLift, double a, double b, double c) {
    return tintor::calculateHLGInverseOETF(signal, blackLift, a, b, c);
}
