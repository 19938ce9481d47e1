#pragma once

#include <cstdint>

#include "tintor/ResultRecords.h"
#include "tintor/TintorExport.h"

namespace tintor {

// Reads white point, primaries, luminance, tone and colour temperature of an ICC
// profile of `length` bytes; the buffer is only read. 0, or kMalformedProfile
// with the result untouched for data that is no whole profile (see
// readTagDirectory), a wanted tag too short for its type, a chad that cannot be
// inverted, a tone curve no exponent describes, values that are not finite, a
// chromaticity outside 0 to 1, a negative luminance, a tone exponent or a
// colour temperature of 0 or below, or a header date and time that is none of
// the calendar.
inline constexpr std::int32_t kMalformedProfile = -1;
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_ParseProfile(const unsigned char* profile, _SParsingResult* result,
                                                             std::int32_t length);

extern "C" {
// An exported parser entry that does nothing; always 0.
TINTOR_EXPORT std::int32_t Kest_VEDU_ProfileParser(const unsigned char* profile, std::uint32_t length);
}

}  // namespace tintor
