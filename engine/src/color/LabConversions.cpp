/*
 * Converts between XYZ and L*a*b* relative to a reference white, and between L*a*b* and its
 * lightness, chroma and hue form. Both XYZ directions split at the same threshold: a cube-root or
 * cube branch above it and a straight line below, so dark colours stay invertible. Each function
 * writes through its out reference and returns it, and nothing is kept between calls.
 */
#include "color/LabConversions.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tintor {

namespace {

constexpr double kEpsilon = 0.008856;
constexpr double kKappa = 903.3;

// Cube root of a positive value: an estimate from the exponent bits, refined
// by three Halley steps to full double precision (faster than std::cbrt).
double cubeRoot(double t) {
    // Dividing the bits by 3 also divides the exponent bias, and the added constant restores it.
    // For t = 1 the estimate starts near 0.983. This needs t > 0, which labCompand ensures by
    // calling only above kEpsilon.
    double root = std::bit_cast<double>(std::bit_cast<std::uint64_t>(t) / 3 + 0x2A9F7893782DA1CEULL);
    for (int step = 0; step < 3; ++step) {
        const double cube = root * root * root;
        root *= (cube + 2.0 * t) / (2.0 * cube + t);
    }
    return root;
}

// The two branches meet at the threshold: both give about 0.20689 at t = 0.008856. Zero and
// negative ratios take the line, so t = 0 gives 16/116 and hence L* = 0.
double labCompand(double t) {
    return t > kEpsilon ? cubeRoot(t) : 7.787 * t + 16.0 / 116.0;
}

// Inverse of labCompand. The branch is chosen on the cube, which is the ratio being recovered, so
// it matches the forward threshold.
double labExpand(double f) {
    const double cube = f * f * f;
    return cube > kEpsilon ? cube : (116.0 * f - 16.0) / kKappa;
}

}  // namespace

ColorTriple& XYZ2Lab(ColorTriple& out, const _sMCColorXYZ& sample, const _sMCColorXYZ& white) {
    out = {};
    // The negated comparisons also reject NaN, and they run before the divisions below.
    if (!(white.X > 0.0) || !(white.Y > 0.0) || !(white.Z > 0.0)) {
        return out;
    }
    const double fx = labCompand(sample.X / white.X);
    const double fy = labCompand(sample.Y / white.Y);
    const double fz = labCompand(sample.Z / white.Z);
    out = {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
    return out;
}

_sMCColorXYZ& Lab2XYZ(_sMCColorXYZ& out, const ColorTriple& lab, _sMCColorXYZ white) {
    const double lightness = lab.dFirst;
    const double fy = (lightness + 16.0) / 116.0;
    const double fx = fy + lab.dSecond / 500.0;
    const double fz = fy - lab.dThird / 200.0;
    // Y is derived from the lightness directly, switching at κ·ε, about 8: L* = 50 gives (66/116)³
    // ≈ 0.184, L* = 5 gives 5/903.3 ≈ 0.0055.
    const double yr = lightness > kKappa * kEpsilon ? fy * fy * fy : lightness / kKappa;
    // White was taken by value, so clearing out cannot destroy it when the caller passes the same
    // object for both.
    out = {};
    out.X = labExpand(fx) * white.X;
    out.Y = yr * white.Y;
    out.Z = labExpand(fz) * white.Z;
    return out;
}

ColorTriple& LAB2LCH(ColorTriple& out, const ColorTriple& lab) {
    // atan2 yields -180..180 degrees, so negative angles are shifted up by 360: -90 becomes 270.
    // Hue is computed before out is written, which lets out be the input.
    double hue = std::atan2(lab.dThird, lab.dSecond) * 180.0 / std::numbers::pi;
    if (hue < 0.0) hue += 360.0;
    out = {lab.dFirst, std::hypot(lab.dSecond, lab.dThird), hue};
    return out;
}

ColorTriple& LCH2LAB(ColorTriple& out, const ColorTriple& lch) {
    const double hue = lch.dThird * std::numbers::pi / 180.0;
    out = {lch.dFirst, lch.dSecond * std::cos(hue), lch.dSecond * std::sin(hue)};
    return out;
}

}  // namespace tintor
