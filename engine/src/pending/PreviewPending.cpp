/*
 * Returns -1 without writing to either byte buffer.
 */
#include "color/Preview.h"

namespace tintor {

std::int32_t Kest_VEDU_Preview(unsigned char*, unsigned char*, int, int, int, _SMOCAParamSet, _SMOCAParamSet) {
    return -1;
}

}  // namespace tintor
