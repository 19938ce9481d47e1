#pragma once

#include <cstdint>

#include "tintor/RunRecords.h"

namespace tintor {

// Renders `input` as it would look under `target` when it shows `reference`.
std::int32_t Kest_VEDU_Preview(unsigned char* input, unsigned char* output, int width, int height,
                               int bitsPerPixel, _SMOCAParamSet target, _SMOCAParamSet reference);

}  // namespace tintor
