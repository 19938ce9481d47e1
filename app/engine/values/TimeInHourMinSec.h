#pragma once

#include <cstdint>
#include <string_view>

// Hours, minutes and seconds of a duration.
struct TimeInHourMinSec {
    std::int32_t hour = 0;
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;

    bool operator==(const TimeInHourMinSec&) const = default;
};

namespace app::values {

std::int64_t toSeconds(const TimeInHourMinSec& time);
// Integer division truncating toward zero, so a negative count gives negative fields.
TimeInHourMinSec fromSeconds(std::int64_t seconds);

// Parses "hours:minutes:seconds". Empty pieces between separators are dropped;
// unless exactly three pieces remain the result is all 0. Each piece reads as
// a base-10 integer after leading white space and an optional sign, up to its
// first non-digit (0 when it starts with none), clamped to 32 bits.
TimeInHourMinSec convertStringToTimeStruct(std::string_view text);

}  // namespace app::values
