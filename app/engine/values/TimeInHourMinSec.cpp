/*
 * Converts durations between text, a struct of three fields and a count of seconds. Sums are made
 * in 64 bits, and values are clamped when they go back into 32-bit fields.
 */
#include "engine/values/TimeInHourMinSec.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <vector>

namespace app::values {
namespace {

std::int32_t clampedToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// strtol-style reading of one piece, without overflow.
std::int32_t readLeadingInteger(std::string_view piece) {
    std::size_t i = 0;
    while (i < piece.size() && std::isspace(static_cast<unsigned char>(piece[i]))) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    // Stopping at 2^40 keeps value * 10 + 9 far from 64-bit overflow, yet stays above the 32-bit
    // range, so an overlong number still clamps to the 32-bit limit of its sign.
    constexpr std::int64_t kLimit = std::int64_t{1} << 40;
    std::int64_t value = 0;
    for (; i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i])); ++i) {
        value = std::min(value * 10 + (piece[i] - '0'), kLimit);
    }
    return clampedToInt32(negative ? -value : value);
}

}  // namespace

std::int64_t toSeconds(const TimeInHourMinSec& time) {
    return std::int64_t{time.hour} * 3600 + std::int64_t{time.minutes} * 60 + time.seconds;
}

TimeInHourMinSec fromSeconds(std::int64_t seconds) {
    // 3725 seconds give hour 1, minutes 62 - 60 = 2 and seconds 3725 - 60 * 62 = 5.
    return {clampedToInt32(seconds / 3600), clampedToInt32(seconds / 60 - 60 * (seconds / 3600)),
            clampedToInt32(seconds - 60 * (seconds / 60))};
}

TimeInHourMinSec convertStringToTimeStruct(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // A missing last separator counts as the end of the text, and start then moves past the size
    // and ends the loop. "1::2:3" leaves three pieces and reads as 1:02:03, while "10:30" leaves
    // two and gives zeros.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(':', start), text.size());
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (pieces.size() != 3) return {};
    return {readLeadingInteger(pieces[0]), readLeadingInteger(pieces[1]), readLeadingInteger(pieces[2])};
}

}  // namespace app::values
