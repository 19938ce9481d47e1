#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Value.h"

namespace platform {

// "2212-12-12T00:00:00.000Z": ISO 8601 in UTC with milliseconds.
std::string formatIsoDate(Date date);

// "2212-12-12T00:00:00Z": the same to the second (property lists store seconds).
std::string formatIsoDateSeconds(Date date);

enum class IsoDatePrecision { Milliseconds, Seconds };

// Reads exactly the form of `precision`, in UTC ("Z"), with a valid calendar
// date and time of day; anything else answers nothing.
std::optional<Date> parseIsoDate(std::string_view text, IsoDatePrecision precision);

}  // namespace platform
