/*
 * Turns the real-valued coefficients of a 3x3 colour matrix into the fixed-point words of several
 * scaler formats. The sign-free formats share one path that scales, rounds and clamps, while the
 * signed ones add their own two's complement step. The whole-matrix encoders run a coefficient
 * encoder over the elements and give up at the first one without an encoding, so a caller gets a
 * complete matrix or nothing. Nothing here keeps state between calls.
 */
#include "lut3d/GamutMatrixEncoding.h"

#include <algorithm>
#include <cmath>

#include "platform/NumericConversion.h"

namespace tintor {
namespace {

constexpr double kQ10One = 1024.0;
constexpr double kQ8One = 256.0;
constexpr double kRealtekOne = 2048.0;
constexpr std::int32_t kThirteenBits = 8192;
constexpr std::int32_t kLargestThirteenBitPositive = 4095;
constexpr std::int32_t kLargestThirteenBitUnsigned = 8191;
constexpr std::int32_t kLargestTwelveBitPositive = 2047;
constexpr std::int32_t kLargestTwelveBitNegative = 2048;
constexpr std::int32_t kTwelveBits = 4096;
constexpr double kFourteenBitOffset = 16384.0;

// The integer part of |c| · scale + 0.5, held at `limit`.
std::optional<std::int32_t> magnitude(double coefficient, double scale, std::int32_t limit) {
    // Callers dereference this result without a check, so each of them turns NaN away before
    // calling.
    return platform::truncateClamped<std::int32_t>(std::fabs(coefficient) * scale + 0.5, 0, limit);
}

std::optional<std::uint16_t> unsignedQ(double coefficient, double scale, std::int32_t limit) {
    if (std::isnan(coefficient)) return std::nullopt;
    // A negative has to be caught here, because magnitude works on the absolute value and would
    // send −0.5 as +0.5.
    if (coefficient < 0.0) return std::uint16_t{0};
    const auto value = magnitude(coefficient, scale, limit);
    // With scale 256, 0.95 gives 243.2 + 0.5 and is sent as 243.
    return static_cast<std::uint16_t>(*value);
}

}  // namespace

std::optional<std::uint16_t> encodeMStarCoefficient(double coefficient, std::uint32_t matrixType) {
    if (std::isnan(coefficient)) return std::nullopt;
    if (coefficient >= 0.0) {
        return unsignedQ(coefficient, kQ10One,
                         matrixType == 1 ? kLargestThirteenBitPositive : kLargestThirteenBitUnsigned);
    }
    if (matrixType != 1) return std::uint16_t{0};
    // The limit is 4096 here, one more than on the positive side, since two's complement reaches
    // −4.0. For example −0.25 has magnitude 256 and is sent as 8192 − 256 = 7936.
    const std::int32_t value = *magnitude(coefficient, kQ10One, kThirteenBits / 2);
    // A negative that rounds to zero must be sent as 0, because 8192 − 0 would need a fourteenth
    // bit.
    return static_cast<std::uint16_t>(value == 0 ? 0 : kThirteenBits - value);
}

std::optional<std::uint16_t> encodeQ10UnsignedCoefficient(double coefficient) {
    return unsignedQ(coefficient, kQ10One, kLargestThirteenBitUnsigned);
}

std::optional<std::uint16_t> encodeNovatekCoefficient(double coefficient) {
    return unsignedQ(coefficient, kQ8One, 0xFFFF);
}

std::optional<std::uint16_t> encodeKestCoefficient(double coefficient) {
    if (std::isnan(coefficient)) return std::nullopt;
    if (coefficient >= 0.0) return unsignedQ(coefficient, kQ10One, kLargestThirteenBitUnsigned);
    const double held = std::max(coefficient, -1.0);
    // Adding the offset before truncating rounds negatives downwards, unlike the half-up rounding
    // above: −0.3 gives 16384 − 307.2 = 16076.8 and is sent as 16076, which stands for −308.
    return platform::truncateClamped<std::uint16_t>(held * kQ10One + kFourteenBitOffset);
}

std::optional<std::array<std::uint16_t, 2>> encodeRealtekDelta(double delta) {
    if (std::isnan(delta)) return std::nullopt;
    const bool negative = delta < 0.0;
    const std::int32_t value =
        *magnitude(delta, kRealtekOne, negative ? kLargestTwelveBitNegative : kLargestTwelveBitPositive);
    // The zero test keeps a tiny negative from becoming 4096, whose bit 12 would land beside the
    // sign bit in the first byte.
    const auto word = static_cast<std::uint32_t>(negative && value != 0 ? kTwelveBits - value : value);
    // For a delta of −0.05 the magnitude is 102 and the word 4096 − 102 = 3994 (0xF9A). Its low
    // three bits, 2, and its sign give 0x41, and bits 10..3 give 0xF3. The 0xFF mask drops the
    // sign from the second byte.
    return std::array<std::uint16_t, 2>{static_cast<std::uint16_t>(((word & 7U) << 5) | (word >> 11)),
                                        static_cast<std::uint16_t>((word >> 3) & 0xFFU)};
}

std::optional<MatrixWords> encodeMStarMatrix(const S_MATRIX3X3& matrix, std::uint32_t matrixType) {
    return encodeMatrix(matrix, [matrixType](double c) { return encodeMStarCoefficient(c, matrixType); });
}

std::optional<RealtekMatrixWords> encodeRealtekMatrix(const S_MATRIX3X3& matrix) {
    RealtekMatrixWords bytes{};
    for (std::size_t i = 0; i < matrix.m.size(); ++i) {
        // Row-major indices 0, 4 and 8 are the diagonal.
        const bool isDiagonal = i % 4 == 0;
        const auto pair = encodeRealtekDelta(isDiagonal ? matrix.m[i] - 1.0 : matrix.m[i]);
        if (!pair) return std::nullopt;
        bytes[2 * i] = (*pair)[0];
        bytes[2 * i + 1] = (*pair)[1];
    }
    return bytes;
}

std::uint16_t matrixChecksum(std::span<const std::uint16_t> values) {
    std::uint16_t checksum = 0;
    for (const std::uint16_t value : values) checksum ^= value;
    return checksum;
}

}  // namespace tintor
