/*
 * Declares the colour matching table and the row range that the spectral-locus outline takes from
 * it.
 */
#pragma once

#include <array>
#include <cstddef>

namespace tristim::diagram {

struct ColorMatchingRow {
    double x;
    double y;
    double z;
};

inline constexpr std::size_t kColorMatchingRowCount = 81;
inline constexpr int kFirstWavelengthNanometres = 380;
inline constexpr int kWavelengthStepNanometres = 5;

// Rows of the spectral-locus outline: 420 nm to 675 nm.
inline constexpr std::size_t kFirstOutlineRow = 8;
// Row i stands for 380 + 5i nm, so row 59 is 675 nm.
inline constexpr std::size_t kLastOutlineRow = 59;

extern const std::array<ColorMatchingRow, kColorMatchingRowCount> kColorMatchingTable;

}  // namespace tristim::diagram
