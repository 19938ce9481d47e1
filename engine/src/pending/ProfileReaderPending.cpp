/*
 * Answers -1 and leaves the parsing result unwritten.
 */
#include "icc/ProfileReader.h"

namespace tintor {

std::int32_t Kest_VEDU_ParseProfile(unsigned char*, _SParsingResult*, std::int32_t) {
    return -1;
}

}  // namespace tintor
