/*
 * Checks the bar lists that feed the validation bar graphs, where a colour key and a value at the
 * same index describe one bar. Records from the shared helpers go through the grey,
 * colour-difference and HDR builders, and the tests compare list lengths, colours and heights.
 * Grey bars come from patches 0 to 20 and colour bars start at patch 21, so both builders read one
 * patch array.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ValidationRecords.h"
#include "screens/validation_graphs/ValidationBarLists.h"

using namespace app::validation;
using namespace validation_graphs_test;

namespace {

QColor rgb(int red, int green, int blue) {
    const auto component = [](int code) { return static_cast<float>(code) / 255.0F; };
    return QColor::fromRgbF(component(red), component(green), component(blue));
}

}  // namespace

TEST(Screens, ValidationGraphsGreyBarsInTheirDriveColours) {
    auto result = basicRecord();
    // A NaN reading must keep its slot: dropping it would shift the later bars against their grey
    // levels.
    result->stValidationColorPatchesInfo[3].fdEValue = std::numeric_limits<float>::quiet_NaN();
    const BarList bars = greyBalanceBars(*result);
    ASSERT_EQ(bars.colorKeys.size(), 21U);
    ASSERT_EQ(bars.colorValues.size(), 21U);
    for (std::size_t i = 0; i < 21; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bars.colorKeys[i], rgb(kGreyLevels[i], kGreyLevels[i], kGreyLevels[i]));
        if (i != 3) {
            // The sum is made in float and only then widened, as exact equality fails against a
            // sum made in double.
            EXPECT_EQ(bars.colorValues[i], static_cast<double>(0.1F + static_cast<float>(i) / 20.0F));
        }
    }
    EXPECT_TRUE(std::isnan(bars.colorValues[3]));   // the view leaves a gap
    EXPECT_EQ(bars.colorKeys[20], QColor(255, 255, 255));
}

TEST(Screens, ValidationGraphsColourBarCountFollowsTheValidationType) {
    // The preference alone sets the count: 0 and 1 give 24 bars and 2 gives 120, whichever record
    // is passed.
    const struct {
        const char* name;
        std::unique_ptr<ValidationResultInfo> result;
        std::int32_t preference;
        std::size_t bars;
    } cases[] = {
        {"basic record, basic type", basicRecord(), 0, 24},
        {"basic record, ISO 12646 type", basicRecord(), 2, 120},
        {"ISO 12646 record, basic type", measuredRecord(tintor::kIsoValidationPatches, 160, 2.2F, 160.0F, 2.2), 1, 24},
        {"ISO 12646 record, ISO 12646 type", measuredRecord(tintor::kIsoValidationPatches, 160, 2.2F, 160.0F, 2.2), 2, 120},
        {"zero-filled", std::make_unique<ValidationResultInfo>(), 0, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(colourBarCount(c.preference), c.bars);
        const BarList bars = colourDifferenceBars(*c.result, c.preference);
        ASSERT_EQ(bars.colorKeys.size(), c.bars);
        ASSERT_EQ(bars.colorValues.size(), c.bars);
        const RGBValue& first = c.result->stValidationColorPatchesInfo[21];
        EXPECT_EQ(bars.colorKeys.front(), rgb(first.iRed, first.iGreen, first.iBlue));
        // With 24 bars the last one is patch 20 + 24 = 44, with 120 it is patch 140.
        EXPECT_EQ(bars.colorValues.back(), static_cast<double>(c.result->stValidationColorPatchesInfo[20 + c.bars].fdEValue));
    }
    // A zero-filled record: black bars of height 0.
    const BarList zero = colourDifferenceBars(ValidationResultInfo{}, 0);
    // The record was a temporary and is already destroyed here, so the list must hold its own
    // values.
    for (std::size_t i = 0; i < zero.colorKeys.size(); ++i) {
        EXPECT_EQ(zero.colorKeys[i], QColor(0, 0, 0));
        EXPECT_EQ(zero.colorValues[i], 0.0);
    }
}

TEST(Screens, ValidationGraphsHdrBarsGreyByTheirCodeDepth) {
    for (const int top : {255, 1023}) {
        SCOPED_TRACE(top);
        auto table = hdrTable(top);
        const BarList bars = hdrGreyBalanceBars(*table);
        ASSERT_EQ(bars.colorKeys.size(), 33U);
        ASSERT_EQ(bars.colorValues.size(), 33U);
        EXPECT_EQ(bars.colorKeys[0], QColor(0, 0, 0));
        EXPECT_EQ(bars.colorKeys[32], QColor(255, 255, 255));
        // Level 16 is half way up either depth: a mid grey, not saturated.
        EXPECT_NEAR(bars.colorKeys[16].redF(), 0.5, 0.01);
        EXPECT_EQ(bars.colorKeys[16].redF(), bars.colorKeys[16].blueF());
        EXPECT_EQ(bars.colorValues[10], 1.5);
    }
}
