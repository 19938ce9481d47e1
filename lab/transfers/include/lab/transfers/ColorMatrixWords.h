#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The words a scaler takes for its 3x3 colour matrix and the coefficients they
// stand for. Coefficients are row-major: row c gives output channel c (red,
// green, blue) as a mix of the input channels; the unit matrix leaves the
// picture unchanged.
namespace lab::transfers {

enum class ColorMatrixFormat {
    Q10Unsigned13,  // MStar, matrix type 0: 0..8191, 1024 = 1.0 (no negative coefficients)
    Q10Signed13,    // MStar, matrix type 1: 13-bit two's complement, 1024 = 1.0
    Q10Signed14,    // ST: 14-bit two's complement, 1024 = 1.0 (what the ST driver sends is 0..8191)
    RealtekDelta,   // Realtek: two bytes per coefficient, 12-bit two's complement delta from the unit matrix, 2048 = 1.0
    Q8Unsigned,     // Novatek: 256 = 1.0
};

// MStar types 5, 6, 20 and 21 (and unknown types), Realtek 9, ST 13, Novatek 18 and 19.
// `hasSignedMatrixWords` is the matrix type (bit 12 of the panel information).
ColorMatrixFormat colorMatrixFormatFor(std::int32_t scalerType, bool hasSignedMatrixWords);

// 9 words, 18 (one byte each) in the Realtek format.
std::size_t colorMatrixWordCount(ColorMatrixFormat format);

struct ColorMatrixDecoding {
    std::optional<std::array<double, 9>> coefficients;
    std::string error;  // why the words are no matrix of the format
};

// Refuses a wrong word count and words outside the format's range.
ColorMatrixDecoding decodeColorMatrix(ColorMatrixFormat format, std::span<const std::uint16_t> words);

}  // namespace lab::transfers
