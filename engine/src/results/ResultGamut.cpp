/*
 * Resolves a gamut id to a display name and the primaries to judge against. Fixed gamuts come from
 * constants laid out as x, y pairs for red, green and blue, the others from the custom or measured
 * primaries passed in.
 */
#include "results/ResultGamut.h"

#include <cstring>

namespace tintor {
namespace {

constexpr ClrSpaceTraiangleCoords kSrgb = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
constexpr ClrSpaceTraiangleCoords kAdobeRgb = {0.64, 0.33, 0.21, 0.71, 0.15, 0.06};
constexpr ClrSpaceTraiangleCoords kDciP3 = {0.68, 0.32, 0.265, 0.69, 0.15, 0.06};
constexpr ClrSpaceTraiangleCoords kNtsc72 = {0.635, 0.349, 0.314, 0.632, 0.153, 0.064};
constexpr ClrSpaceTraiangleCoords kRec2020 = {0.708, 0.292, 0.17, 0.797, 0.131, 0.046};

// The comparison is exact, so one non-zero coordinate is enough for the whole custom set to be
// used.
bool isAllZero(const ClrSpaceTraiangleCoords& p) {
    return p.RedX1 == 0.0 && p.RedY1 == 0.0 && p.GreenX2 == 0.0 && p.GreenY2 == 0.0 && p.BlueX3 == 0.0 &&
           p.BlueY3 == 0.0;
}

}  // namespace

ResultGamut resultGamutOf(std::int32_t gamutId, const ClrSpaceTraiangleCoords& customPrimaries,
                          const ClrSpaceTraiangleCoords& measuredPrimaries) {
    const ClrSpaceTraiangleCoords manual = isAllZero(customPrimaries) ? measuredPrimaries : customPrimaries;
    switch (gamutId) {
        // Shares its name with id 1 but not its primaries, so the name alone does not tell which
        // set was used.
        case 0: return {"sRGB", manual};
        case 1: return {"sRGB", kSrgb};
        case 2: return {"AdobeRGB", kAdobeRgb};
        case 3: return {"Manual", manual};
        case 4: return {"Native", measuredPrimaries};
        case 5: return {"DCI-P3", kDciP3};
        case 6: return {"NTSC72", kNtsc72};
        case 7: return {"REC709", kSrgb};
        case 8: return {"REC2020", kRec2020};
        case 9: return {"BT.709", kSrgb};
        case 10: return {"BT.2020", kRec2020};
        case 11: return {"P3-D65", kDciP3};
        default: return {"sRGB", measuredPrimaries};
    }
}

void copyGamutName(char (&destination)[256], const char* name) {
    std::memset(destination, 0, sizeof destination);
    // Copies at most 255 characters; the cleared last byte keeps the name terminated.
    std::strncpy(destination, name, sizeof destination - 1);
}

}  // namespace tintor
