#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

// Keeps a value of a 9×9×9 lut16 grid in line with its reference.
namespace tintor {

extern "C" {
// The value for grid point (i, j, k) of `grid` (9×9×9 points of three values,
// the first index slowest). A value above 65535 gives the mean of 65535 and the
// first value of the point one step back along `axis` (0: i, 1: j, 2: k); that
// neighbour counts as 0 when there is none (another axis, a first or an
// out-of-range index, no grid). Otherwise a value more than 10 % away from the
// reference (relative to the value), or no number, gives the reference, and
// any other value itself; both truncated and clamped to 0..65535, a reference
// that is no number to 0.
TINTOR_EXPORT std::uint16_t correctLUTValue(const std::uint16_t* grid, std::int32_t axis, std::int32_t i,
                                            std::int32_t j, std::int32_t k, float value, double reference);
}

}  // namespace tintor
