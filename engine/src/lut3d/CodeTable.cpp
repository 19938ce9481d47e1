/*
 * Turns the text key of a colour code back into its table index, splitting at the first two spaces
 * and accepting only the exact spelling of each channel, so that two different texts never give
 * the same code.
 */
#include "lut3d/CodeTable.h"

namespace tintor {

namespace {

// One channel in plain decimal: no sign, no leading zero but for 0 itself.
std::optional<std::int32_t> parseChannel(std::string_view text) {
    // Three digits at most keep the value to 999, so it cannot overflow; 256 to 999 fail the range
    // check below.
    if (text.empty() || text.size() > 3 || (text.size() > 1 && text.front() == '0')) return std::nullopt;
    std::int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = 10 * value + (c - '0');
    }
    if (!isCubeChannel(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<CubeCode> cubeCodeOfKey(std::string_view key) {
    const std::size_t first = key.find(' ');
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t second = key.find(' ', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const auto red = parseChannel(key.substr(0, first));
    const auto green = parseChannel(key.substr(first + 1, second - first - 1));
    // Blue takes all the remaining text, so a third space is refused as a non-digit.
    const auto blue = parseChannel(key.substr(second + 1));
    if (!red || !green || !blue) return std::nullopt;
    return cubeCode(*red, *green, *blue);
}

}  // namespace tintor
