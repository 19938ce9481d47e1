#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

namespace tintor {

// Writes a one-record "mluc" tag (multiLocalizedUnicodeType) of the
// NUL-terminated text at `destination`: signature, 4 zero bytes, record count
// 1, record size 12, language "en", country "KR", the string's length in bytes
// (2 per code unit) and its offset 28, then the string in UTF-16BE. The bytes
// written, or -1 with nothing written when an argument is missing or the tag
// does not fit `capacity` bytes.
extern "C" TINTOR_EXPORT std::int32_t _multiLocalizedUnicodeType(unsigned char* destination, std::uint32_t capacity,
                                                                 const char16_t* text);

}  // namespace tintor
