/*
 * Ties the limits applied to targets to the set-up controls, so that changing one without the
 * other fails here. Brightness limits are found by walking the sliders; the others are compared
 * with the controls' constants.
 */
#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

#include "screens/data/TargetRanges.h"
#include "screens/lut3d_hdr/TargetEditing.h"
#include "screens/setup/BrightnessSliderVariants.h"
#include "screens/setup/SetupTexts.h"

namespace {

// The ranges a request or a stored target is held to are those of the tabs' controls.
TEST(TargetRanges, AreTheRangesOfTheSetUpTabsControls) {
    using namespace app::setup;
    // Both start at the opposite extreme, so the first reported value replaces them.
    std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
    std::int32_t highest = std::numeric_limits<std::int32_t>::min();
    for (const BrightnessSliderShape& shape : brightnessSliderShapes()) {
        for (const bool dicom : {false, true}) {
            // Every position is tried, both ends included, so the extremes are found even if the
            // reported value does not rise steadily with the position.
            for (std::int32_t position = shape.minimum; position <= shape.maximum; ++position) {
                const std::int32_t reported = reportedBrightness(shape.variant, dicom, position).value;
                lowest = std::min(lowest, reported);
                highest = std::max(highest, reported);
            }
        }
    }
    EXPECT_EQ(target_ranges::kBrightness.minimum, lowest);
    EXPECT_EQ(target_ranges::kBrightness.maximum, highest);
    EXPECT_EQ(target_ranges::kColorTemperature.minimum, app::lut3d_hdr::kColorTempSliderMinimum);
    EXPECT_EQ(target_ranges::kColorTemperature.maximum, app::lut3d_hdr::kColorTempSliderMaximum);
    EXPECT_LE(target_ranges::kColorTemperature.minimum, kMinimumColorTemperature);
    EXPECT_GE(target_ranges::kColorTemperature.maximum, kMaximumColorTemperature);
    // The cast comes before the division, so an integer scale could not drop the fraction.
    EXPECT_EQ(target_ranges::kGamma.minimum, static_cast<float>(kGammaSliderMinimum) / kGammaSliderScale);
    EXPECT_EQ(target_ranges::kGamma.maximum, static_cast<float>(kGammaSliderMaximum) / kGammaSliderScale);
    EXPECT_TRUE(target_ranges::kGamma.contains(kSRGBGammaCode));
    EXPECT_TRUE(target_ranges::kGamma.contains(kBT1886GammaCode));
}

}  // namespace
