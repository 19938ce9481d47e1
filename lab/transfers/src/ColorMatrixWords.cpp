/*
 * Turns the raw words of a 3x3 colour matrix into nine doubles, or into an error text that names
 * the word at fault. A scaler type first selects a format, the format fixes the number of words,
 * and decodeColorMatrix checks that number before it hands the span to one of three decoders. The
 * decoders index the span without bounds checks, so they rely on that check. One bad word refuses
 * the whole matrix; no partial result is returned.
 */
#include "lab/transfers/ColorMatrixWords.h"

namespace lab::transfers {

namespace {

constexpr double kQ10One = 1024.0;
constexpr double kQ8One = 256.0;
constexpr double kRealtekOne = 2048.0;
// The top values double as range limits: decodeQ10 derives the size of the two's complement range
// from them by adding 1.
constexpr std::uint16_t kTop13Bits = 0x1FFF;
constexpr std::uint16_t kTop14Bits = 0x3FFF;
constexpr int kByteTop = 0xFF;
// Bits 4..1 of a Realtek first byte: the 12-bit value leaves them clear.
constexpr int kRealtekUnusedBits = 0x1E;

ColorMatrixDecoding refused(std::size_t index, const std::string& problem) {
    return {std::nullopt, "word " + std::to_string(index) + " " + problem};
}

// Q10 words of `bits` bits; with `isSigned` the top bit is the sign (two's complement).
ColorMatrixDecoding decodeQ10(std::span<const std::uint16_t> words, std::uint16_t top, bool isSigned) {
    // Callers must pass at least nine words, because the loop runs over the coefficients and not
    // over the span.
    std::array<double, 9> coefficients{};
    const int range = top + 1;
    for (std::size_t i = 0; i < coefficients.size(); ++i) {
        if (words[i] > top) return refused(i, "(" + std::to_string(words[i]) + ") is above " + std::to_string(top));
        // With 13 bits the range is 8192, so words from 4096 up are negative: 7168 becomes 7168 -
        // 8192 = -1024, which is -1.0. Unsigned, the same word gives 7.0.
        const int value = isSigned && words[i] >= range / 2 ? words[i] - range : words[i];
        coefficients[i] = value / kQ10One;
    }
    return {coefficients, {}};
}

ColorMatrixDecoding decodeRealtek(std::span<const std::uint16_t> bytes) {
    std::array<double, 9> coefficients{};
    for (std::size_t i = 0; i < coefficients.size(); ++i) {
        // Each coefficient takes two entries of the span, so coefficient 4 is read from entries 8
        // and 9.
        const std::uint16_t first = bytes[2 * i];
        const std::uint16_t second = bytes[2 * i + 1];
        if (first > kByteTop || second > kByteTop) return refused(first > kByteTop ? 2 * i : 2 * i + 1, "holds more than a byte");
        if ((first & kRealtekUnusedBits) != 0) return refused(2 * i, "sets bits the 12-bit value does not have");
        // The first byte: bits 2..0 of the value in its bits 7..5, the sign bit in its bit 0;
        // the second byte: bits 10..3.
        const int word = ((first & 0xE0) >> 5) | (second << 3) | ((first & 0x01) << 11);
        // Sign extension from 12 bits. First byte 0x01 and second byte 0x80 give 0x800 + 0x400 =
        // 3072, then 3072 - 4096 = -1024, a delta of -0.5.
        const int delta = word >= 0x800 ? word - 0x1000 : word;
        // Indices 0, 4 and 8 are the diagonal. The words hold the difference from the identity
        // matrix, so 1 is added there: a delta of -0.5 becomes 0.5 on the diagonal and stays -0.5
        // elsewhere.
        const bool isDiagonal = i % 4 == 0;
        coefficients[i] = delta / kRealtekOne + (isDiagonal ? 1.0 : 0.0);
    }
    return {coefficients, {}};
}

// Every 16-bit word is accepted here, so this decoder has no refusal: 256 gives 1.0 and 65535
// gives just under 256.
ColorMatrixDecoding decodeQ8(std::span<const std::uint16_t> words) {
    std::array<double, 9> coefficients{};
    for (std::size_t i = 0; i < coefficients.size(); ++i) coefficients[i] = words[i] / kQ8One;
    return {coefficients, {}};
}

}  // namespace

ColorMatrixFormat colorMatrixFormatFor(std::int32_t scalerType, bool hasSignedMatrixWords) {
    switch (scalerType) {
        case 9: return ColorMatrixFormat::RealtekDelta;
        case 13: return ColorMatrixFormat::Q10Signed14;
        case 18:
        case 19: return ColorMatrixFormat::Q8Unsigned;
        // The signed-words flag matters only here; the types listed above have a fixed format
        // whatever the flag says.
        default: return hasSignedMatrixWords ? ColorMatrixFormat::Q10Signed13 : ColorMatrixFormat::Q10Unsigned13;
    }
}

std::size_t colorMatrixWordCount(ColorMatrixFormat format) {
    return format == ColorMatrixFormat::RealtekDelta ? 18 : 9;
}

ColorMatrixDecoding decodeColorMatrix(ColorMatrixFormat format, std::span<const std::uint16_t> words) {
    if (words.size() != colorMatrixWordCount(format)) {
        return {std::nullopt, std::to_string(words.size()) + " words where the scaler takes " +
                                  std::to_string(colorMatrixWordCount(format))};
    }
    switch (format) {
        case ColorMatrixFormat::Q10Unsigned13: return decodeQ10(words, kTop13Bits, false);
        case ColorMatrixFormat::Q10Signed13: return decodeQ10(words, kTop13Bits, true);
        case ColorMatrixFormat::Q10Signed14: return decodeQ10(words, kTop14Bits, true);
        case ColorMatrixFormat::RealtekDelta: return decodeRealtek(words);
        case ColorMatrixFormat::Q8Unsigned: return decodeQ8(words);
    }
    return {std::nullopt, "unknown format"};
}

}  // namespace lab::transfers
