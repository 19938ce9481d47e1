#pragma once

#include <cstdint>

#include "tintor/ResultRecords.h"

namespace tintor {

// Reads white point, primaries, luminance, tone and colour temperature of an ICC profile.
std::int32_t Kest_VEDU_ParseProfile(unsigned char* profile, _SParsingResult* result, std::int32_t length);

}  // namespace tintor
