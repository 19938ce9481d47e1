/*
 * Reads channel numbers from two text sources, a pop-up title and an instrument reply, through one
 * digit scanner. Titles lose their "CH" marks and may carry a sign; replies are read as they stand
 * and checked against the channel count. `at` carries the scan position from the blank skipping
 * into leadingNumber().
 */
#include "screens/instrument_prep/ChannelNumbers.h"

#include <string>

namespace app::prep {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Leading decimal digits as a number, saturating far above any channel.
long long leadingNumber(std::string_view text, std::size_t& at) {
    constexpr long long kCap = 1'000'000'000LL;
    long long value = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        value = value * 10 + (text[at] - '0');
        // Capping at each digit keeps the next multiplication within long long and the result
        // within int32_t.
        if (value > kCap) value = kCap;
    }
    return value;
}

}  // namespace

std::int32_t channelFromTitle(std::string_view title) {
    std::string rest;
    rest.reserve(title.size());
    for (std::size_t i = 0; i < title.size(); ++i) {
        // One pass: "CCHH5" becomes "CH5", which then reads as 0.
        if (title.substr(i, 2) == "CH") {
            ++i;
            continue;
        }
        rest += title[i];
    }
    std::size_t at = 0;
    while (at < rest.size() && isBlank(rest[at])) ++at;
    bool negative = false;
    if (at < rest.size() && (rest[at] == '-' || rest[at] == '+')) negative = rest[at++] == '-';
    const long long value = leadingNumber(rest, at);
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::optional<int> channelInUse(std::string_view reply) {
    std::size_t at = 0;
    while (at < reply.size() && isBlank(reply[at])) ++at;
    const long long value = leadingNumber(reply, at);
    if (value >= kProbeChannelCount) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace app::prep
