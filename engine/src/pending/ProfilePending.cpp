/*
 * Parsing answers -1 and writing answers false; neither touches its arguments.
 */
#include "icc/ProfileFile.h"
#include "icc/ProfileReader.h"

namespace tintor {

std::int32_t Kest_VEDU_ParseProfile(unsigned char*, _SParsingResult*, std::int32_t) {
    return -1;
}

bool WriteProfile(const char16_t*, int, const char16_t*, int) {
    return false;
}

}  // namespace tintor
