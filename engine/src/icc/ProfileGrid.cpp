/*
 * Turns 64 adapted readings of a 4×4×4 colour cube into the 16-bit tables of a table-based
 * profile. The samples must pass through normaliseMeasurementGrid before populateGrid spreads them
 * over 9×9×9 points, because buildDeviceToPcsLut encodes those points on a scale where white has Y
 * 1. buildPcsToDeviceLut does not use the grid; it inverts the colorants. Patch order, sample
 * index and grid loops share one order, red slowest and blue fastest, and have to change together.
 */
#include "icc/ProfileGrid.h"

#include <algorithm>
#include <cmath>

#include "icc/ChromaticAdaptation.h"
#include "platform/NumericConversion.h"

namespace tintor {
namespace {

constexpr double kCellWidth = 85.0;
// Spreads 256 entries over the 16-bit range: 255 × 257 = 65535.
constexpr std::uint16_t kLinearStep = 257;

int sampleIndex(int red, int green, int blue) {
    return (red * kMeasurementGridLevels + green) * kMeasurementGridLevels + blue;
}

// The measurement-grid level below a code (the cell it lies in).
int lowerLevel(std::int32_t code) { return std::min(code / 85, kMeasurementGridLevels - 2); }

// Trilinear interpolation written as a polynomial in the offsets from the cell's lower corner: one
// term per axis, per pair of axes and for all three. With dr = 85 and dg = db = 0 it reduces to
// c(1, 0, 0). The member pointer lets X, Y and Z share the formula.
double interpolateComponent(const MeasurementGrid& s, int r0, int g0, int b0, double dr, double dg, double db,
                            double _sMCColorXYZ::*component) {
    const auto c = [&](int a, int b, int d) { return s[sampleIndex(r0 + a, g0 + b, b0 + d)].*component; };
    const double w = kCellWidth;
    return c(0, 0, 0) + (c(1, 0, 0) - c(0, 0, 0)) * dr / w + (c(0, 1, 0) - c(0, 0, 0)) * dg / w +
           (c(0, 0, 1) - c(0, 0, 0)) * db / w +
           (c(1, 1, 0) - c(0, 1, 0) - c(1, 0, 0) + c(0, 0, 0)) * dr * dg / (w * w) +
           (c(1, 0, 1) - c(0, 0, 1) - c(1, 0, 0) + c(0, 0, 0)) * dr * db / (w * w) +
           (c(0, 1, 1) - c(0, 0, 1) - c(0, 1, 0) + c(0, 0, 0)) * dg * db / (w * w) +
           (c(1, 1, 1) - c(0, 1, 1) - c(1, 0, 1) - c(1, 1, 0) + c(1, 0, 0) + c(0, 0, 1) + c(0, 1, 0) - c(0, 0, 0)) *
               dr * dg * db / (w * w * w);
}

// Appends one table per channel, back to back. More than 256 entries would wrap past 65535.
std::vector<std::uint16_t> linearTables(std::uint16_t entries) {
    std::vector<std::uint16_t> tables;
    for (int channel = 0; channel < icc::kLutChannels; ++channel) {
        for (std::uint16_t i = 0; i < entries; ++i) tables.push_back(static_cast<std::uint16_t>(i * kLinearStep));
    }
    return tables;
}

// 0.5 becomes 16384; a value the conversion has no result for is stored as 0.
std::uint16_t pcsEncoded(double value) {
    return platform::truncateClamped<std::uint16_t>(std::max(value, 0.0) * 32768.0).value_or(0);
}

}  // namespace

// The reverse of sampleIndex: 27 gives levels 1, 2, 3, the codes 85, 170, 255, and (1 × 4 + 2) × 4
// + 3 is 27 again.
_SMCColorRGB measurementGridPatch(int index) {
    return {kMeasurementGridCodes[static_cast<std::size_t>(index / 16)],
            kMeasurementGridCodes[static_cast<std::size_t>(index / 4 % 4)],
            kMeasurementGridCodes[static_cast<std::size_t>(index % 4)]};
}

bool normaliseMeasurementGrid(MeasurementGrid& samples) {
    // A copy, because the loop also overwrites the white sample. The negated comparisons refuse a
    // NaN as well as zero and negative values, all unusable as divisors.
    const _sMCColorXYZ white = samples.back();
    if (!(white.Y > 0.0) || !(white.X > 0.0) || !(white.Z > 0.0)) return false;
    for (auto& sample : samples) {
        // Each component gets its own factor: with a white X of 95, a sample X of 47.5 becomes
        // 47.5 × 0.9642 / 95 = 0.4821.
        sample.X = (sample.X / white.Y) * 0.9642 / (white.X / white.Y);
        sample.Y = sample.Y / white.Y;
        sample.Z = (sample.Z / white.Y) * 0.82491 / (white.Z / white.Y);
    }
    return true;
}

void populateGrid(const MeasurementGrid& samples, ProfileGrid& grid) {
    std::size_t point = 0;
    for (const std::int32_t r : kProfileGridCodes) {
        for (const std::int32_t g : kProfileGridCodes) {
            for (const std::int32_t b : kProfileGridCodes) {
                // Code 96 lies in cell 1 at offset 11. Code 255 is held in cell 2 at offset 85,
                // its far edge, since a cell 3 would need a fifth level.
                const int r0 = lowerLevel(r), g0 = lowerLevel(g), b0 = lowerLevel(b);
                const double dr = r - 85 * r0, dg = g - 85 * g0, db = b - 85 * b0;
                _sMCColorXYZ& out = grid[point++];
                out = {};
                out.X = std::max(0.0, interpolateComponent(samples, r0, g0, b0, dr, dg, db, &_sMCColorXYZ::X));
                out.Y = std::max(0.0, interpolateComponent(samples, r0, g0, b0, dr, dg, db, &_sMCColorXYZ::Y));
                out.Z = std::max(0.0, interpolateComponent(samples, r0, g0, b0, dr, dg, db, &_sMCColorXYZ::Z));
            }
        }
    }
    // Interpolation reaches this corner only up to rounding; the copy makes white exact.
    grid.back() = samples.back();
}

icc::IccLut16 buildDeviceToPcsLut(const ProfileGrid& grid) {
    icc::IccLut16 lut;
    lut.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    lut.inputEntries = 256;
    lut.outputEntries = 256;
    lut.inputTables = linearTables(256);
    lut.outputTables = linearTables(256);
    // Subtracting the black corner makes device black encode as 0, and lowers the other points by
    // the same amount.
    const _sMCColorXYZ black = grid.front();
    for (const auto& point : grid) {
        lut.grid.push_back(pcsEncoded(point.X - black.X));
        lut.grid.push_back(pcsEncoded(point.Y - black.Y));
        lut.grid.push_back(pcsEncoded(point.Z - black.Z));
    }
    return lut;
}

std::optional<icc::IccLut16> buildPcsToDeviceLut(const icc::IccXyz& red, const icc::IccXyz& green,
                                                 const icc::IccXyz& blue, double exponent) {
    // A PCS value of 1.0 is stored as 32768 of 65535, so the colorants are scaled alike before
    // inverting. They form the matrix columns.
    constexpr float kScale = 32768.0F / 65535.0F;
    const auto inverse = invertFloatMatrix({kScale * red.X, kScale * green.X, kScale * blue.X,
                                            kScale * red.Y, kScale * green.Y, kScale * blue.Y,
                                            kScale * red.Z, kScale * green.Z, kScale * blue.Z});
    if (!inverse) return std::nullopt;
    icc::IccLut16 lut;
    lut.matrix = *inverse;
    lut.inputEntries = 4096;
    lut.outputEntries = 256;
    for (int channel = 0; channel < icc::kLutChannels; ++channel) {
        for (int i = 0; i < 4096; ++i) {
            // Adding 0.5 before the floor rounds to nearest: with exponent 2, entry 1365 is a
            // third of the range and gives 37837.
            const double value = std::floor(65535.0 * std::pow(i / 4095.0, 1.0 / exponent) + 0.5);
            lut.inputTables.push_back(platform::truncateClamped<std::uint16_t>(value).value_or(0));
        }
    }
    // Steps of 8192, except that the last is 65535, because 65536 does not fit in 16 bits.
    constexpr std::uint16_t kLevels[icc::kLutGridPoints] = {0,     8192,  16384, 24576, 32768,
                                                            40960, 49152, 57344, 65535};
    for (const std::uint16_t r : kLevels) {
        for (const std::uint16_t g : kLevels) {
            // Each node holds its own coordinates, so the grid passes values through and leaves
            // the work to the matrix and the input curves.
            for (const std::uint16_t b : kLevels) lut.grid.insert(lut.grid.end(), {r, g, b});
        }
    }
    lut.outputTables = linearTables(256);
    return lut;
}

}  // namespace tintor
