/*
 * Computes the display colour of a chromaticity in three steps that callers chain. xyz_to_rgb
 * gives linear channels, RGBAndGammaCorrect lifts, normalises and encodes them, and
 * RGBCalculateInRange turns the result into levels from 0 to 255.
 */
#include "diagram/DiagramColor.h"

#include <algorithm>
#include <cmath>

namespace tristim::diagram {

const S_COLORSYSTEM kDiagramColorSystem{"Diagram", 0.625, 0.34, 0.275, 0.605, 0.15, 0.065, 0.3127, 0.3291, 0.0};

// Each matrix row is the cross product of the other two primaries, so those two contribute nothing
// to its channel. A white chromaticity yields yw in every channel: 0.3291 for the diagram's
// system.
LinearRgb xyz_to_rgb(const S_COLORSYSTEM& system, double x, double y, double z) {
    const double xr = system.dRedX;
    const double yr = system.dRedY;
    // Chromaticities sum to 1, which gives the third coordinate.
    const double zr = 1.0 - (xr + yr);
    const double xg = system.dGreenX;
    const double yg = system.dGreenY;
    const double zg = 1.0 - (xg + yg);
    const double xb = system.dBlueX;
    const double yb = system.dBlueY;
    const double zb = 1.0 - (xb + yb);
    const double xw = system.dWhiteX;
    const double yw = system.dWhiteY;
    const double zw = 1.0 - (xw + yw);

    // Rows of the XYZ-to-RGB matrix, each still to be scaled by its white.
    const double rx = yg * zb - yb * zg;
    const double ry = xb * zg - xg * zb;
    const double rz = xg * yb - xb * yg;
    const double gx = yb * zr - yr * zb;
    const double gy = xr * zb - xb * zr;
    const double gz = xb * yr - xr * yb;
    const double bx = yr * zg - yg * zr;
    const double by = xg * zr - xr * zg;
    const double bz = xr * yg - xg * yr;

    // The response of each row to the white at luminance 1; dividing by it below balances the
    // channels.
    const double rw = (rx * xw + ry * yw + rz * zw) / yw;
    const double gw = (gx * xw + gy * yw + gz * zw) / yw;
    const double bw = (bx * xw + by * yw + bz * zw) / yw;

    return {(rx * x + ry * y + rz * z) / rw, (gx * x + gy * y + gz * z) / gw, (bx * x + by * y + bz * z) / bw};
}

double gamma_correct_rgb(double channel, double gamma) {
    if (gamma != 0.0) {
        return std::pow(channel, 1.0 / gamma);
    }
    constexpr double kLinearLimit = 0.018;
    // Slope that joins the power segment continuously at 0.018.
    constexpr double kLinearSlope = 4.513774668618915;
    if (channel < kLinearLimit) {
        return channel * kLinearSlope;
    }
    return 1.099 * std::pow(channel, 0.45) - 0.099;
}

LinearRgb RGBAndGammaCorrect(LinearRgb rgb, double gamma) {
    // Including 0.0 keeps this at zero or below, so only negative channels cause a shift: (-0.1,
    // 0.4, 0.9) becomes (0, 0.5, 1).
    const double white = std::min({0.0, rgb.red, rgb.green, rgb.blue});
    if (white < 0.0) {
        rgb = {rgb.red - white, rgb.green - white, rgb.blue - white};
    }
    const double largest = std::max({rgb.red, rgb.green, rgb.blue});
    // Black has no largest channel to divide by and stays at zero.
    if (largest > 0.0) {
        rgb = {rgb.red / largest, rgb.green / largest, rgb.blue / largest};
    }
    return {gamma_correct_rgb(rgb.red, gamma), gamma_correct_rgb(rgb.green, gamma),
            gamma_correct_rgb(rgb.blue, gamma)};
}

LinearRgb RGBCalculateInRange(LinearRgb rgb, double gamma) {
    rgb = {std::clamp(rgb.red, 0.0, 1.0), std::clamp(rgb.green, 0.0, 1.0), std::clamp(rgb.blue, 0.0, 1.0)};
    // The floor of 1e-10 prevents a division by zero for black.
    const double largest = std::max({rgb.red, rgb.green, rgb.blue, 1e-10});
    // For a positive gamma this undoes the 1/gamma encoding: with gamma 2, a linear 0.5 was
    // encoded as 0.7071 and comes back as 127.5.
    const auto level = [&](double channel) { return std::pow(channel / largest, gamma) * 255.0; };
    return {level(rgb.red), level(rgb.green), level(rgb.blue)};
}

}  // namespace tristim::diagram
