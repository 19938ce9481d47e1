#pragma once

#include <cstdint>
#include "tintor/TintorExport.h"

// Number encodings of ICC profiles and the byte-order helpers the profile code shares.
namespace tintor {

// size 4: s15Fixed16Number; size 2: u8Fixed8Number (non-negative values); any other size: 0.
// A magnitude beyond the format's range is clamped to its largest value; NaN gives 0.
extern "C" TINTOR_EXPORT std::uint32_t float2fixed(std::int32_t size, float value);

// The value of an s15Fixed16 (size 4) or u8Fixed8 (size 2) number; 0 for any other size.
extern "C" TINTOR_EXPORT double fixed2float(std::int32_t value, std::int32_t size);

// Reverse the byte order in place: lE2bE of 4 or 2 bytes (other counts change nothing);
// swap16 and swap32 of 2 or 4 bytes, swap128 of the first 12 bytes of a 16-byte field.
// All return 0.
extern "C" TINTOR_EXPORT std::int32_t lE2bE(unsigned char* bytes, std::int32_t count);
extern "C" TINTOR_EXPORT std::int32_t swap16(unsigned char* bytes, std::int32_t count);
extern "C" TINTOR_EXPORT std::int32_t swap32(unsigned char* bytes, std::int32_t count);
extern "C" TINTOR_EXPORT std::int32_t swap128(unsigned char* bytes, std::int32_t count);

}  // namespace tintor
