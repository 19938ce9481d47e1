#pragma once

#include <cstdint>

#include "tintor/ResultRecords.h"

namespace tintor {

// Reads white point, primaries, luminance, tone and colour temperature of an ICC
// profile. 0, or -1 with the result untouched for a profile that does not fit its
// buffer, a chad that cannot be inverted, a tone curve no exponent describes, or
// values that are not finite.
std::int32_t Kest_VEDU_ParseProfile(unsigned char* profile, _SParsingResult* result, std::int32_t length);

}  // namespace tintor
