#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "color/ColorRecords.h"
#include "icc/IccProfileContent.h"
#include "tintor/TintorExport.h"

// The table-based profile's colour grids: 4³ measured samples and the 9³
// points interpolated from them, both with red slowest and blue fastest.
namespace tintor {

inline constexpr int kMeasurementGridLevels = 4;
inline constexpr int kMeasurementGridSamples = 64;
inline constexpr std::array<std::int32_t, kMeasurementGridLevels> kMeasurementGridCodes = {0, 85, 170, 255};
inline constexpr std::array<std::int32_t, icc::kLutGridPoints> kProfileGridCodes = {0,   32,  64,  96, 128,
                                                                                     160, 192, 224, 255};

using MeasurementGrid = std::array<_sMCColorXYZ, kMeasurementGridSamples>;
using ProfileGrid = std::array<_sMCColorXYZ, icc::kLutGridNodes>;

// The code triple of a measurement-grid sample.
_SMCColorRGB measurementGridPatch(int index);

// Scales every sample so that the white sample (the last) becomes exactly D50
// with Y 1. False, samples untouched, when the white has no luminance.
bool normaliseMeasurementGrid(MeasurementGrid& samples);

// Trilinear interpolation of the 9³ points from the cells of 85 codes; negative
// results become 0 and the white point is the white sample unchanged.
extern "C" TINTOR_EXPORT void populateGrid(const MeasurementGrid& samples, ProfileGrid& grid);

// A2B: identity matrix, linear 256-entry curves, grid = point − black corner
// (negative parts 0) in the lut16 XYZ encoding (1.0 = 32768).
icc::IccLut16 buildDeviceToPcsLut(const ProfileGrid& grid);

// B2A: the inverse of (32768/65535) · [R G B], 4096-entry input curves of
// exponent 1/gamma, identity grid, linear output curves. Nothing when the
// colorants are singular: no table maps the connection space back to the device.
std::optional<icc::IccLut16> buildPcsToDeviceLut(const icc::IccXyz& red, const icc::IccXyz& green,
                                                 const icc::IccXyz& blue, double exponent);

}  // namespace tintor
