#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "lut3d/MatrixArithmetic.h"

// The fixed-point words in which each scaler takes its 3x3 colour matrix,
// row-major. A coefficient beyond a format's range is held at the range's end
// instead of wrapping into another value; NaN has no encoding.
namespace tintor {

using MatrixWords = std::array<std::uint16_t, 9>;
using RealtekMatrixWords = std::array<std::uint16_t, 18>;

// The unit matrix: 1.0 is 1024 in the Q10 formats; zero deltas in the Realtek one.
inline constexpr MatrixWords kQ10UnitMatrix{1024, 0, 0, 0, 1024, 0, 0, 0, 1024};
inline constexpr RealtekMatrixWords kRealtekUnitMatrix{};

// MStar: Q10 (1024 = 1.0), round half away from zero. With matrix type 1 a
// negative value is sent in 13-bit two's complement (n + 8192) and the range
// is −4.0 .. 4095/1024; with matrix type 0 negatives are sent as 0 and the
// range is 0 .. 8191/1024.
std::optional<std::uint16_t> encodeMStarCoefficient(double coefficient, std::uint32_t matrixType);

// ST: Q10 without sign; negatives are sent as 0, at most 8191.
std::optional<std::uint16_t> encodeQ10UnsignedCoefficient(double coefficient);

// Novatek: Q8 (256 = 1.0) without sign; negatives are sent as 0, at most 0xFFFF.
std::optional<std::uint16_t> encodeNovatekCoefficient(double coefficient);

// The scaler-independent variant: Q10; −1.0 ≤ c < 0 becomes c·1024 + 16384
// truncated (14-bit two's complement); below −1.0 as −1.0, at most 8191.
std::optional<std::uint16_t> encodeKestCoefficient(double coefficient);

// Realtek: the delta from the unit matrix in 12-bit two's complement
// (2048 = 1.0), −1.0 .. 2047/2048, as two bytes: bits 2..0 of the word in bits
// 7..5 and its sign in bit 0 of the first, bits 10..3 in the second.
std::optional<std::array<std::uint16_t, 2>> encodeRealtekDelta(double delta);

// A whole matrix in one of the nine-word formats.
template <class Encoder>
std::optional<MatrixWords> encodeMatrix(const S_MATRIX3X3& matrix, Encoder encodeCoefficient) {
    MatrixWords words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::optional<std::uint16_t> word = encodeCoefficient(matrix.m[i]);
        if (!word) return std::nullopt;
        words[i] = *word;
    }
    return words;
}

std::optional<MatrixWords> encodeMStarMatrix(const S_MATRIX3X3& matrix, std::uint32_t matrixType);

// Eighteen bytes: the deltas c − 1 on the diagonal and c elsewhere.
std::optional<RealtekMatrixWords> encodeRealtekMatrix(const S_MATRIX3X3& matrix);

// The 16-bit XOR of the values.
std::uint16_t matrixChecksum(std::span<const std::uint16_t> values);

}  // namespace tintor
