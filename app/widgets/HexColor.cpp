/*
 * Reads a colour written in hexadecimal in two steps: scanHexValue turns the text into a 32-bit
 * number, and colorFromHexValue splits such a number into colour components.
 */
#include "widgets/HexColor.h"

#include <cctype>
#include <limits>

namespace app::widgets {
namespace {

int hexDigitValue(char character) {
    if (character >= '0' && character <= '9') return character - '0';
    if (character >= 'a' && character <= 'f') return character - 'a' + 10;
    if (character >= 'A' && character <= 'F') return character - 'A' + 10;
    return -1;
}

bool isWhiteSpace(char character) {
    // The cast is needed because std::isspace is undefined for negative values, which a plain char
    // may hold.
    return std::isspace(static_cast<unsigned char>(character)) != 0;
}

}  // namespace

std::uint32_t scanHexValue(std::string_view text) {
    std::size_t position = 0;
    while (position < text.size() && isWhiteSpace(text[position])) ++position;
    // The prefix is skipped only when a digit follows it; otherwise "0x" reads as the digit 0 and
    // stops at the x.
    if (text.size() - position >= 3 && text[position] == '0' && (text[position + 1] == 'x' || text[position + 1] == 'X') &&
        hexDigitValue(text[position + 2]) >= 0) {
        position += 2;
    }
    std::uint64_t value = 0;
    bool overflowed = false;
    for (; position < text.size() && hexDigitValue(text[position]) >= 0; ++position) {
        value = value * 16 + static_cast<std::uint64_t>(hexDigitValue(text[position]));
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            overflowed = true;
            // Starting again from 0 keeps the 64-bit value from wrapping on a long run of digits;
            // the flag alone then decides the result.
            value = 0;
        }
    }
    return overflowed ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(value);
}

QColor colorFromHexValue(std::uint32_t value) {
    const auto component = [value](int shift) { return static_cast<double>((value >> shift) & 0xFFu) / 255.0; };
    return QColor::fromRgbF(static_cast<float>(component(16)), static_cast<float>(component(8)),
                            static_cast<float>(component(0)), 1.0f);
}

}  // namespace app::widgets
