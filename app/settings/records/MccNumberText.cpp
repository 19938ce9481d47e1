/*
 * Converts between values and their text without using the locale, so the decimal separator is a
 * point on every system. The append functions add to the end of a caller's string. The leading
 * functions skip blanks, take an optional sign and read the longest number that follows, ignoring
 * the rest, so "12.5abc" reads as 12.5. They report no errors: text without a number simply reads
 * as 0.
 */
#include "MccNumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include <QString>

#include "platform/NumericConversion.h"

namespace app::records::mcc {

void appendInteger(std::string& out, std::int32_t value) {
    std::array<char, 16> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    out.append(text.data(), result.ptr);
}

void appendDecimal(std::string& out, float value) {
    if (!std::isfinite(value)) value = 0.0F;
    // The largest float has 39 integer digits.
    std::array<char, 64> text{};
    // The longest result is 47 characters: a sign, 39 integer digits, the point and six decimals.
    // It fits the buffer, so the error code needs no check.
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), static_cast<double>(value), std::chars_format::fixed, 6);
    out.append(text.data(), result.ptr);
}

void appendJsonString(std::string& out, std::string_view utf8Text) {
    // The round trip comes before the escaping, so the loop sees only well-formed UTF-8 and can
    // copy the bytes of a multi-byte character unchanged.
    const QByteArray wellFormed =
        QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size())).toUtf8();
    static constexpr char kHexDigits[] = "0123456789abcdef";
    out.push_back('"');
    for (const char character : wellFormed) {
        // Where char is signed, a byte such as 0xC3 is negative and would pass for a control
        // character without this cast.
        const auto byte = static_cast<unsigned char>(character);
        if (character == '"' || character == '\\') {
            out.push_back('\\');
            out.push_back(character);
        } else if (byte < 0x20) {
            out.append("\\u00");
            out.push_back(kHexDigits[byte >> 4]);
            out.push_back(kHexDigits[byte & 0x0F]);
        } else {
            out.push_back(character);
        }
    }
    out.push_back('"');
}

namespace {

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

bool isBlank(char character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\r' || character == '\v' ||
           character == '\f';
}

struct SignedDigits {
    bool isNegative = false;
    std::string_view rest;  // starts after the sign
};

SignedDigits afterBlanksAndSign(std::string_view text) {
    std::size_t position = 0;
    while (position < text.size() && isBlank(text[position])) ++position;
    SignedDigits result;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        result.isNegative = text[position] == '-';
        ++position;
    }
    result.rest = text.substr(position);
    return result;
}

// Returns the index just past the digits, or position itself when there are none; callers compare
// the two to tell whether a digit was found.
std::size_t digitRun(std::string_view text, std::size_t position) {
    while (position < text.size() && isDigit(text[position])) ++position;
    return position;
}

}  // namespace

bool startsWithJsonArray(std::string_view text) {
    std::size_t position = 0;
    while (position < text.size() && isBlank(text[position])) ++position;
    return position < text.size() && text[position] == '[';
}

double leadingNumber(std::string_view text) {
    const SignedDigits start = afterBlanksAndSign(text);
    const std::string_view rest = start.rest;
    std::size_t end = digitRun(rest, 0);
    bool hasDigits = end > 0;
    if (end < rest.size() && rest[end] == '.') {
        const std::size_t fractionEnd = digitRun(rest, end + 1);
        // Digits on either side of the point are enough, so "5." and ".5" are numbers and "." is
        // not.
        hasDigits = hasDigits || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!hasDigits) return 0.0;
    bool hasNegativeExponent = false;
    if (end < rest.size() && (rest[end] == 'e' || rest[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < rest.size() && (rest[exponent] == '+' || rest[exponent] == '-')) {
            hasNegativeExponent = rest[exponent] == '-';
            ++exponent;
        }
        const std::size_t exponentEnd = digitRun(rest, exponent);
        // An exponent mark without digits is not part of the number: "12e+" reads as 12, and the
        // sign seen after the mark is forgotten.
        if (exponentEnd > exponent) end = exponentEnd;
        else hasNegativeExponent = false;
    }
    double value = 0.0;
    const auto result = std::from_chars(rest.data(), rest.data() + end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // std::from_chars leaves value untouched when out of range, so the exponent's sign decides
        // the result: "1e400" gives an infinity and "1e-400" gives 0.
        value = hasNegativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return start.isNegative ? -value : value;
}

std::int32_t leadingInteger(std::string_view text) {
    const SignedDigits start = afterBlanksAndSign(text);
    const std::size_t end = digitRun(start.rest, 0);
    std::int64_t magnitude = 0;
    // Stopping at 2^32 keeps the next multiplication far from int64 overflow and does not alter
    // the clamped result: "99999999999" stops at 9999999999 and yields 2147483647.
    constexpr std::int64_t kBeyondInt32 = std::int64_t{1} << 32;
    for (std::size_t i = 0; i < end && magnitude < kBeyondInt32; ++i) {
        magnitude = magnitude * 10 + (start.rest[i] - '0');
    }
    const std::int64_t value = start.isNegative ? -magnitude : magnitude;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

float narrowedToFloat(double value) {
    return platform::narrowClamped(value).value_or(0.0F);
}

}  // namespace app::records::mcc
