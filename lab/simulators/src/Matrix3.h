#pragma once

#include <array>
#include <cmath>
#include <optional>

#include "lab/description/Colorimetry.h"

// The 3x3 arithmetic the simulated sensors need to turn a reading back into
// what their hardware would have counted.
namespace lab::simulators {

using Matrix3 = std::array<double, 9>;  // row by row

inline Xyz multiply(const Matrix3& m, const Xyz& v) {
    return {m[0] * v.X + m[1] * v.Y + m[2] * v.Z, m[3] * v.X + m[4] * v.Y + m[5] * v.Z,
            m[6] * v.X + m[7] * v.Y + m[8] * v.Z};
}

inline std::optional<Matrix3> inverse(const Matrix3& m) {
    const double determinant = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                               m[2] * (m[3] * m[7] - m[4] * m[6]);
    if (!std::isfinite(determinant) || std::abs(determinant) < 1e-15) return std::nullopt;
    const double f = 1.0 / determinant;
    return Matrix3{f * (m[4] * m[8] - m[5] * m[7]), f * (m[2] * m[7] - m[1] * m[8]), f * (m[1] * m[5] - m[2] * m[4]),
                   f * (m[5] * m[6] - m[3] * m[8]), f * (m[0] * m[8] - m[2] * m[6]), f * (m[2] * m[3] - m[0] * m[5]),
                   f * (m[3] * m[7] - m[4] * m[6]), f * (m[1] * m[6] - m[0] * m[7]), f * (m[0] * m[4] - m[1] * m[3])};
}

}  // namespace lab::simulators
