/*
 * Answers questions about a gamut code from one constant table: its label, its engine code and its
 * fallback primaries. Lookups by code go through gamutRowOf, which checks the range and indexes
 * directly, while lookup by label scans the rows. findRGBForColorGamut asks the supplied catalogue
 * first and uses the table only when that yields nothing.
 */
#include "engine/values/GamutTable.h"

#include <array>

#include "engine/values/LocalizedText.h"

namespace app::values {
namespace {

// Sets both the table's size and the upper bound in gamutRowOf, so a new row needs this raised
// with it.
constexpr std::int32_t kLastGamut = 14;

// Primaries as stored: single precision.
struct FloatPrimaries {
    float redX, redY, greenX, greenY, blueX, blueY;
};

constexpr FloatPrimaries kNoPrimaries = {0, 0, 0, 0, 0, 0};
constexpr FloatPrimaries kAdobeRgb = {0.64F, 0.33F, 0.21F, 0.71F, 0.15F, 0.06F};
constexpr FloatPrimaries kSrgb = {0.64F, 0.33F, 0.30F, 0.60F, 0.15F, 0.06F};
constexpr FloatPrimaries kNtsc72 = {0.627F, 0.35F, 0.2941F, 0.642F, 0.1479F, 0.0585F};
constexpr FloatPrimaries kSmpteC = {0.6389F, 0.3402F, 0.331F, 0.5921F, 0.1629F, 0.079F};
constexpr FloatPrimaries kEbu = {0.64F, 0.33F, 0.29F, 0.60F, 0.15F, 0.06F};
constexpr FloatPrimaries kDciP3 = {0.68F, 0.32F, 0.265F, 0.69F, 0.15F, 0.06F};
constexpr FloatPrimaries kRec2020 = {0.708F, 0.292F, 0.17F, 0.797F, 0.131F, 0.046F};

// isParsedBack set to false keeps a label readable from its code but makes the reverse lookup give
// 0.
struct GamutRow {
    std::int32_t code;
    const char* label;
    bool isLocalized;
    bool isParsedBack;
    std::int32_t engineCode;
    FloatPrimaries fallback;
};

// Row order matters: code n must stand at index n - 1, since gamutRowOf does not compare the code
// field. Code 9 reads index 8, DCI-P3.
constexpr std::array<GamutRow, kLastGamut> kGamuts = {{
    {1, "T_GAMUT_TEXT_NATIVE", true, true, 5, kNoPrimaries},
    {2, "AdobeRGB", false, true, 2, kAdobeRgb},
    {3, "sRGB", false, true, 1, kSrgb},
    {4, "T_GAMUT_TEXT_MANUAL", true, true, 0, kNoPrimaries},
    {5, "NTSC 72%", false, true, 4, kNtsc72},
    {6, "SMPTE-C", false, true, 0, kSmpteC},
    {7, "EBU", false, true, 0, kEbu},
    {8, "REC709", false, true, 6, kSrgb},
    {9, "DCI-P3", false, true, 3, kDciP3},
    {10, "REC2020", false, true, 7, kRec2020},
    {11, "Custom", true, false, 0, kNoPrimaries},
    {12, "BT.709", false, true, 8, kSrgb},
    {13, "BT.2020", false, true, 9, kRec2020},
    {14, "P3-D65", false, true, 10, kDciP3},
}};

const GamutRow* gamutRowOf(std::int32_t gamut) {
    if (gamut < 1 || gamut > kLastGamut) return nullptr;
    return &kGamuts[static_cast<std::size_t>(gamut - 1)];
}

// Widening keeps the single-precision rounding: 0.64F becomes about 0.63999999, which does not
// equal the double 0.64.
ClrSpaceTraiangleCoords widened(const FloatPrimaries& primaries) {
    return {primaries.redX, primaries.redY, primaries.greenX, primaries.greenY, primaries.blueX, primaries.blueY};
}

}  // namespace

QString findStringForGamutEnum(std::int32_t gamut) {
    const GamutRow* row = gamutRowOf(gamut);
    return row == nullptr ? QString() : tableLabel(row->label, row->isLocalized);
}

std::int32_t findGammaEnumForString(const QString& label) {
    for (const GamutRow& row : kGamuts) {
        if (tableLabel(row.label, row.isLocalized) == label) return row.isParsedBack ? row.code : 0;
    }
    return 0;
}

std::int32_t findGamutName(std::int32_t gamut) {
    const GamutRow* row = gamutRowOf(gamut);
    // 0 is not proof of a bad code: the rows 4, 6, 7 and 11 carry engine code 0 as well.
    return row == nullptr ? 0 : row->engineCode;
}

ClrSpaceTraiangleCoords fallbackPrimaries(std::int32_t gamut) {
    const GamutRow* row = gamutRowOf(gamut);
    return widened(row == nullptr ? kNoPrimaries : row->fallback);
}

ClrSpaceTraiangleCoords findRGBForColorGamut(std::int32_t gamut, const CataloguePrimariesLookup& catalogue) {
    // Calling an empty std::function would throw, so it is tested first. The catalogue sees the
    // code unchecked; the range 1 to 14 limits only the fallback.
    if (catalogue) {
        if (const auto primaries = catalogue(gamut)) return *primaries;
    }
    return fallbackPrimaries(gamut);
}

}  // namespace app::values
