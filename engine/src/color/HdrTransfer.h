#pragma once

#include "color/ColorRecords.h"
#include "tintor/TintorExport.h"

// SMPTE ST 2084 (PQ) and ITU-R BT.2100 HLG transfer functions.
namespace tintor {

// The luminance (cd/m²) of PQ's normalised luminance 1.
inline constexpr double kPqPeakLuminance = 10000.0;

// HLG constants a, b = 1 − 4a, c = 0.5 − a·ln(4a).
inline constexpr double kHlgA = 0.17883277;
inline constexpr double kHlgB = 1.0 - 4.0 * kHlgA;
extern const double kHlgC;

// PQ signal 0..1 to normalised luminance (1 = 10000 cd/m²); signals outside 0..1 are clamped.
extern "C" TINTOR_EXPORT double calculatePQEOTF(double signal);
// Normalised luminance to PQ signal, clamped to 0..1; luminance below 0 counts as 0.
extern "C" TINTOR_EXPORT double calculatePQInverseEOTF(double luminance);

// HLG OETF of scene light E; E below 0 counts as 0.
extern "C" TINTOR_EXPORT double calculateHLGOETF(double sceneLight, double a, double b, double c);
// Inverse HLG OETF of a signal with black lift β.
extern "C" TINTOR_EXPORT double calculateHLGInverseOETF(double signal, double blackLift, double a, double b, double c);
// HLG EOTF: signal triple to display light (cd/m²) for system gamma, peak and black luminance.
extern "C" TINTOR_EXPORT ColorTriple calculateHLGEOTF(ColorTriple signal, double systemGamma, double peakLuminance,
                                                      double blackLuminance);
// Inverse HLG EOTF: display light (cd/m²) to signal, clamped to 0..1.
extern "C" TINTOR_EXPORT ColorTriple calculateHLGInverseEOTF(ColorTriple light, double systemGamma,
                                                             double peakLuminance, double blackLuminance);

// HLG system gamma for a peak luminance (cd/m²).
extern "C" TINTOR_EXPORT double calculateSystemGamma(double peakLuminance);

// Logarithm of x in the given base.
extern "C" TINTOR_EXPORT double logB(double x, double base);

// (1 − t)²·P0 + 2(1 − t)t·P1 + t²·P2.
extern "C" TINTOR_EXPORT double calculateQudraticBezierCurve(double p0, double p1, double p2, double t);

}  // namespace tintor
