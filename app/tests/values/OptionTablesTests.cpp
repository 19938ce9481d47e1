/*
 * Checks small lookup tables that turn raw values, labels and requests into option codes,
 * including the answer each gives for input it does not know.
 */
#include "engine/values/OptionTables.h"

#include <gtest/gtest.h>

#include "engine/values/LocalizedText.h"

namespace {

using namespace app::values;

// The known raw values form two runs, 0 to 1 and 256 to 258. Their neighbours 2, 255 and 259 must
// give 0, which means no option.
TEST(OptionTables, MapsRawPeakBrightnessValuesToOptions) {
    const std::pair<std::uint16_t, std::int32_t> cases[] = {
        {0, 1}, {1, 2}, {256, 3}, {257, 4}, {258, 5}, {2, 0}, {255, 0}, {259, 0}, {512, 0}, {65535, 0},
    };
    for (const auto& [raw, option] : cases) EXPECT_EQ(peakBrightnessOptionForRawValue(raw), option) << raw;
}

TEST(OptionTables, NamesContrastRatioOptions) {
    const char* labels[] = {"Maximum", "1000:1", "500:1", "400:1", "300:1", "200:1", "100:1", "Manual"};
    for (std::int32_t option = 0; option < 8; ++option) {
        EXPECT_EQ(findStringForContrastRatioOption(option), QString::fromUtf8(labels[option]));
    }
    // Codes on either side of the table get the label of option 0.
    EXPECT_EQ(findStringForContrastRatioOption(8), "Maximum");
    EXPECT_EQ(findStringForContrastRatioOption(-1), "Maximum");
}

TEST(OptionTables, ParsesGammaOptionLabels) {
    setLocalizedTextLookup([](const char* key) {
        return QString::fromUtf8(key) == "GAMMA_OPTION_POWER" ? QStringLiteral("Potenz") : QString::fromUtf8(key);
    });
    EXPECT_EQ(gammaOptionEnumForString("Potenz"), 0);
    EXPECT_EQ(gammaOptionEnumForString("sRGB"), 1);
    EXPECT_EQ(gammaOptionEnumForString("BT.1886"), 2);
    // Labels are case-sensitive. An unknown one gives 0, the same code as the power option, so
    // callers cannot tell the two apart.
    EXPECT_EQ(gammaOptionEnumForString("bt.1886"), 0);
    EXPECT_EQ(gammaOptionEnumForString(""), 0);
    setLocalizedTextLookup({});
}

TEST(OptionTables, ChoosesTheHDROptionTheModelSupports) {
    struct Case {
        std::int32_t requested;
        std::int32_t feature;
        std::int32_t used;
    };
    // Only requests 1 and 2 depend on the feature: request 1 becomes 3 with feature 1 but stays 1
    // with feature 2, and either becomes 0 if the feature does not fit. Other requests pass
    // through unchanged, even -7.
    const Case cases[] = {
        {1, 0, 0}, {1, 1, 3}, {1, 3, 3}, {1, 2, 1}, {1, 4, 1}, {1, 5, 0}, {1, -1, 0},
        {2, 1, 2}, {2, 2, 2}, {2, 5, 4}, {2, 0, 0}, {2, 3, 0}, {2, 4, 0},
        {0, 5, 0}, {3, 0, 3}, {4, 2, 4}, {-7, 1, -7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(actualHDROption(c.requested, c.feature), c.used) << c.requested << " with feature " << c.feature;
    }
}

}  // namespace
