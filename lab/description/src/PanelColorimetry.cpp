/*
 * Turns a panel description into light: the XYZ of its primaries at full drive, the tone curve
 * between signal and light share in both directions, and the backlight share at a brightness
 * level. The functions keep no state, so they can be called in any order. Chromaticities that
 * cannot mix to the white give an empty result, while signals, shares and levels out of range are
 * clamped.
 */
#include "lab/description/PanelColorimetry.h"

#include <algorithm>
#include <cmath>

namespace lab {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

double determinant(const Matrix& m) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Solves m * s = w by Cramer's rule; nothing when m is (nearly) singular.
std::optional<std::array<double, 3>> solve(const Matrix& m, const std::array<double, 3>& w) {
    const double det = determinant(m);
    // Primaries on one line in the chromaticity diagram give a determinant of zero, which the
    // division below could not take.
    if (std::fabs(det) < 1e-9) return std::nullopt;
    std::array<double, 3> solution{};
    for (int column = 0; column < 3; ++column) {
        Matrix replaced = m;
        for (int row = 0; row < 3; ++row) replaced[row][column] = w[row];
        solution[column] = determinant(replaced) / det;
    }
    return solution;
}

}  // namespace

std::optional<std::array<Xyz, 3>> primariesForUnitWhite(const PanelDescription& panel) {
    const std::array<Chromaticity, 3> primaries{panel.red, panel.green, panel.blue};
    std::array<Xyz, 3> unit{};
    Matrix m{};
    for (int c = 0; c < 3; ++c) {
        if (primaries[c].y <= 0.0) return std::nullopt;
        unit[c] = xyzFromChromaticity(primaries[c], 1.0);
        m[0][c] = unit[c].X;
        m[1][c] = unit[c].Y;
        m[2][c] = unit[c].Z;
    }
    if (panel.white.y <= 0.0) return std::nullopt;
    const Xyz white = xyzFromChromaticity(panel.white, 1.0);
    const auto scales = solve(m, {white.X, white.Y, white.Z});
    if (!scales) return std::nullopt;
    std::array<Xyz, 3> result{};
    for (int c = 0; c < 3; ++c) {
        // A scale of zero or less means the white is not strictly inside the primaries' triangle.
        // The negated test also turns away NaN.
        if (!((*scales)[c] > 0.0)) return std::nullopt;
        result[c] = (*scales)[c] * unit[c];
    }
    return result;
}

// Subtracting the curve's value at signal 0 and dividing by the remaining span pins the ends to 0
// and 1. With offset 1 and gamma 2, signal 0.5 gives (0.5625 - 0.25) / 0.75, about 0.417.
double toneResponse(const ToneResponse& curve, double signal) {
    const double v = std::clamp(signal, 0.0, 1.0);
    const double base = std::pow(curve.offset / (1.0 + curve.offset), curve.gamma);
    const double raw = std::pow((v + curve.offset) / (1.0 + curve.offset), curve.gamma);
    return (raw - base) / (1.0 - base);
}

double inverseToneResponse(const ToneResponse& curve, double share) {
    const double t = std::clamp(share, 0.0, 1.0);
    const double base = std::pow(curve.offset / (1.0 + curve.offset), curve.gamma);
    const double raw = t * (1.0 - base) + base;
    return std::clamp((1.0 + curve.offset) * std::pow(raw, 1.0 / curve.gamma) - curve.offset, 0.0, 1.0);
}

double backlightRatio(const BrightnessCurve& curve, double level) {
    const double share = std::clamp(level / curve.maximumLevel, 0.0, 1.0);
    return curve.minimumRatio + (1.0 - curve.minimumRatio) * std::pow(share, curve.exponent);
}

}  // namespace lab
