#pragma once

#include <cstdint>

namespace tintor {

// How a patch is drawn, handed unchanged from the run to every patch operation.
struct stAPIColorPatchType {
    std::int32_t nPatchMode = 0;      // 0 host-drawn; 1 internal 8-bit; 2, 3, 4 internal 10-bit kinds 1 to 3
    std::int32_t nPatchPosition = 0;  // placement code of the internal pattern
    std::int32_t nPatternRange = 0;   // 0 8-bit steps, 1 10-bit codes, 2 16-bit codes
    std::int32_t nPatternLevel = 0;   // PQ MaxCLL in cd/m^2, for the 10-bit kinds
};

}  // namespace tintor
