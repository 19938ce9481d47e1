/*
 * Covers the gamut table from three sides: the primaries behind a gamut code, the labels shown for
 * it and the code passed to the engine. Primaries come from a catalogue if it has a record and
 * from the built-in fallback otherwise. Labels depend on the text lookup, which the last test
 * replaces and resets.
 */
#include "engine/values/GamutTable.h"

#include <gtest/gtest.h>

#include "engine/values/LocalizedText.h"

namespace {

using namespace app::values;

struct Primaries {
    double redX, redY, greenX, greenY, blueX, blueY;
};

// Published primaries: ITU-R BT.709-6, Adobe RGB (1998) Color Image Encoding,
// SMPTE EG 432-1 (DCI-P3), ITU-R BT.2020-2 and EBU Tech 3213-E.
constexpr Primaries kBt709 = {0.640, 0.330, 0.300, 0.600, 0.150, 0.060};
constexpr Primaries kAdobeRgb = {0.6400, 0.3300, 0.2100, 0.7100, 0.1500, 0.0600};
constexpr Primaries kDciP3 = {0.680, 0.320, 0.265, 0.690, 0.150, 0.060};
constexpr Primaries kBt2020 = {0.708, 0.292, 0.170, 0.797, 0.131, 0.046};
constexpr Primaries kEbu3213 = {0.64, 0.33, 0.29, 0.60, 0.15, 0.06};
// The table's own rows, which follow no published standard.
constexpr Primaries kNtsc72Row = {0.627, 0.35, 0.2941, 0.642, 0.1479, 0.0585};
constexpr Primaries kSmpteCRow = {0.6389, 0.3402, 0.331, 0.5921, 0.1629, 0.079};
// Expected for codes without fallback primaries: 1, 4 and 11 inside the table, and those outside 1
// to 14.
constexpr Primaries kZero = {0, 0, 0, 0, 0, 0};

// Each value is stored in single precision and widened, so it equals the
// published decimal to float accuracy and the float literal exactly.
void expectPrimaries(const ClrSpaceTraiangleCoords& actual, const Primaries& expected) {
    const double values[] = {actual.RedX1, actual.RedY1, actual.GreenX2, actual.GreenY2, actual.BlueX3, actual.BlueY3};
    const double wanted[] = {expected.redX,   expected.redY,  expected.greenX,
                             expected.greenY, expected.blueX, expected.blueY};
    for (int i = 0; i < 6; ++i) {
        // The exact check proves the single-precision step, and the tolerance below ties the value
        // to the published decimal. For example, 0.64 becomes 0.6399999856948853, which differs by
        // about 1.4e-8.
        EXPECT_EQ(values[i], static_cast<double>(static_cast<float>(wanted[i]))) << "coordinate " << i;
        EXPECT_NEAR(values[i], wanted[i], 1e-7) << "coordinate " << i;
    }
}

TEST(GamutTable, FallbackPrimariesMatchThePublishedGamuts) {
    const std::pair<std::int32_t, Primaries> cases[] = {
        {1, kZero},       {2, kAdobeRgb}, {3, kBt709},   {4, kZero},   {5, kNtsc72Row}, {6, kSmpteCRow}, {7, kEbu3213},
        {8, kBt709},      {9, kDciP3},    {10, kBt2020}, {11, kZero},  {12, kBt709},    {13, kBt2020},   {14, kDciP3},
        {0, kZero},       {15, kZero},    {-1, kZero},
    };
    for (const auto& [gamut, primaries] : cases) {
        SCOPED_TRACE(gamut);
        expectPrimaries(fallbackPrimaries(gamut), primaries);
    }
    EXPECT_EQ(fallbackPrimaries(3).RedX1, 0.6399999856948853);
}

TEST(GamutTable, PrefersTheCataloguePrimariesWhenItHasARecord) {
    const ClrSpaceTraiangleCoords panel = {0.69, 0.30, 0.20, 0.72, 0.14, 0.05};
    // Answers for gamut 2 alone, so gamut 14 shows the fallback after a lookup that finds no
    // record.
    const CataloguePrimariesLookup catalogue = [&](std::int32_t gamut) -> std::optional<ClrSpaceTraiangleCoords> {
        if (gamut == 2) return panel;
        return std::nullopt;
    };
    // The fallback would give 0.71 here. An exact 0.72 also shows that catalogue values are not
    // narrowed to float.
    EXPECT_EQ(findRGBForColorGamut(2, catalogue).GreenY2, 0.72);
    expectPrimaries(findRGBForColorGamut(14, catalogue), kDciP3);
    // An empty function stands for having no catalogue and must not be called.
    expectPrimaries(findRGBForColorGamut(14, {}), kDciP3);
}

TEST(GamutTable, TurnsLabelsIntoCodesAndEngineCodes) {
    // Three keys get German texts and the others come back unchanged, so a label taken from the
    // wrong source shows up.
    setLocalizedTextLookup([](const char* key) {
        const QString text = QString::fromUtf8(key);
        if (text == "T_GAMUT_TEXT_NATIVE") return QStringLiteral("Nativ");
        if (text == "T_GAMUT_TEXT_MANUAL") return QStringLiteral("Manuell");
        if (text == "Custom") return QStringLiteral("Benutzerdefiniert");
        return text;
    });
    struct Row {
        std::int32_t code;
        const char* label;
        std::int32_t parsedBack;
        std::int32_t engineCode;
    };
    // Reading a label back returns its code except for 11, whose label gives 0. Engine codes use
    // their own numbering, where 0 is shared by 4, 6, 7 and 11, so an engine code cannot be turned
    // back into a gamut code.
    const Row rows[] = {
        {1, "Nativ", 1, 5},    {2, "AdobeRGB", 2, 2}, {3, "sRGB", 3, 1},       {4, "Manuell", 4, 0},
        {5, "NTSC 72%", 5, 4}, {6, "SMPTE-C", 6, 0},  {7, "EBU", 7, 0},        {8, "REC709", 8, 6},
        {9, "DCI-P3", 9, 3},   {10, "REC2020", 10, 7}, {11, "Benutzerdefiniert", 0, 0},
        {12, "BT.709", 12, 8}, {13, "BT.2020", 13, 9}, {14, "P3-D65", 14, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(findStringForGamutEnum(row.code), QString::fromUtf8(row.label));
        EXPECT_EQ(findGammaEnumForString(QString::fromUtf8(row.label)), row.parsedBack);
        EXPECT_EQ(findGamutName(row.code), row.engineCode);
    }
    for (std::int32_t code : {0, 15, -2}) {
        EXPECT_EQ(findStringForGamutEnum(code), QString());
        EXPECT_EQ(findGamutName(code), 0);
    }
    // The untranslated key and the raw word are not labels in this language, so they give 0 like
    // an empty text.
    EXPECT_EQ(findGammaEnumForString("Custom"), 0);
    EXPECT_EQ(findGammaEnumForString("T_GAMUT_TEXT_NATIVE"), 0);
    EXPECT_EQ(findGammaEnumForString(""), 0);
    setLocalizedTextLookup({});
}

}  // namespace
