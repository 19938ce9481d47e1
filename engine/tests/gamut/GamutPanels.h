#pragma once

#include <array>

#include <eigen3/Eigen/Dense>

#include "lut3d/GamutRecords.h"

// Panels and targets described by published primaries, with their RGB-to-XYZ
// matrices computed here by Eigen (never by the engine).
namespace gamut_testing {

struct Primaries {
    double redX, redY, greenX, greenY, blueX, blueY, whiteX, whiteY;
};

// IEC 61966-2-1 (sRGB) and SMPTE EG 432-1 (Display P3), both with a D65 white.
inline constexpr Primaries kSrgb{0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290};
inline constexpr Primaries kDisplayP3{0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290};
// A wide-gamut panel with a bluish native white.
inline constexpr Primaries kWidePanel{0.700, 0.295, 0.175, 0.760, 0.140, 0.050, 0.305, 0.318};

inline Eigen::Vector3d xyzOfChromaticity(double x, double y) { return {x / y, 1.0, (1.0 - x - y) / y}; }

// The RGB-to-XYZ matrix scaled so that RGB (1, 1, 1) is the white at Y = 1.
inline Eigen::Matrix3d rgbToXyz(const Primaries& p) {
    Eigen::Matrix3d columns;
    columns.col(0) = xyzOfChromaticity(p.redX, p.redY);
    columns.col(1) = xyzOfChromaticity(p.greenX, p.greenY);
    columns.col(2) = xyzOfChromaticity(p.blueX, p.blueY);
    const Eigen::Vector3d scale = columns.inverse() * xyzOfChromaticity(p.whiteX, p.whiteY);
    return columns * scale.asDiagonal();
}

// The matrix that maps target RGB to the panel RGB showing the same colour.
inline Eigen::Matrix3d mappingMatrix(const Primaries& panel, const Primaries& target) {
    return rgbToXyz(panel).inverse() * rgbToXyz(target);
}

inline tintor::S_GAMUT_TARGET targetOf(const Primaries& p) {
    return {p.whiteX, p.whiteY, p.redX, p.redY, p.greenX, p.greenY, p.blueX, p.blueY};
}

inline tintor::S_GAMUT_PATCH patchOf(const Eigen::Vector3d& xyz, std::uint16_t r, std::uint16_t g, std::uint16_t b) {
    return {r, g, b, xyz.x(), xyz.y(), xyz.z()};
}

// Readings of a panel of `peak` cd/m² with `black` cd/m² of light at D65
// under every patch: white, red, green, blue, then black.
struct PanelReadings {
    std::array<tintor::S_GAMUT_PATCH, 2> white, red, green, blue;

    PanelReadings(const Primaries& panel, double peak, double black) {
        const Eigen::Matrix3d matrix = rgbToXyz(panel) * peak;
        const Eigen::Vector3d blackXyz = xyzOfChromaticity(0.3127, 0.3290) * black;
        const tintor::S_GAMUT_PATCH blackPatch = patchOf(blackXyz, 0, 0, 0);
        white = {patchOf(matrix * Eigen::Vector3d(1, 1, 1) + blackXyz, 255, 255, 255), blackPatch};
        red = {patchOf(matrix.col(0) + blackXyz, 255, 0, 0), blackPatch};
        green = {patchOf(matrix.col(1) + blackXyz, 0, 255, 0), blackPatch};
        blue = {patchOf(matrix.col(2) + blackXyz, 0, 0, 255), blackPatch};
    }
    tintor::S_GAMUT_MEASUREMENT measurement() const {
        return {2, white.data(), red.data(), green.data(), blue.data()};
    }
    // The five readings in the order the drivers take them.
    std::array<std::array<double, 3>, 5> inDriverOrder() const {
        const auto xyz = [](const tintor::S_GAMUT_PATCH& p) { return std::array<double, 3>{p.dX, p.dY, p.dZ}; };
        return {xyz(white[0]), xyz(red[0]), xyz(green[0]), xyz(blue[0]), xyz(white[1])};
    }
};

}  // namespace gamut_testing
