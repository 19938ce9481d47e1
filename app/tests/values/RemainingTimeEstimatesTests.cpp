/*
 * Checks the countdown shown during calibration and validation. Each calibration estimate spreads
 * a total time over weighted phases, then adds what is left of the current phase to the phases
 * still ahead. The profile weight changes the share of the profile phase and so the length of the
 * others. Validation counts patches instead.
 */
#include "engine/values/RemainingTimeEstimates.h"

#include <gtest/gtest.h>

namespace {

using namespace app::values;

// These match what profileWritingWeight is expected to give for format 1 and format 0.
constexpr float kMatrixProfile = 8.8F;
constexpr float kTableProfile = 60.0F;

std::int64_t seconds(const TimeInHourMinSec& time) {
    return toSeconds(time);
}

TEST(RemainingTimeEstimates, ChoosesTheProfileWeightByProfileFormat) {
    EXPECT_EQ(profileWritingWeight(0), 60.0F);
    EXPECT_EQ(profileWritingWeight(1), 8.8F);
}

TEST(RemainingTimeEstimates, CountsDownTheOneDimensionalCalibrationPhases) {
    const TimeInHourMinSec twentyMinutes{0, 20, 0};
    // Full phase times 195, 560, 138, 119 and 184 seconds.
    const std::pair<std::int32_t, std::int64_t> cases[] = {
        {0, 1196},                           // every phase ahead: 0:19:56
        {6, 560 + 138 + 119 + 184},          // first phase done
        {45, 138 + 119 + 184},
        {50, 420},                           // 138 - 138/33*5 + 119 + 184 = 420.09
        {78, 119 + 184},
        {88, 184},
        {99, 0},
        {100, 0},
        {101, 1196},                         // beyond the end: the whole time again
    };
    for (const auto& [progress, remaining] : cases) {
        EXPECT_EQ(seconds(calculateRemainingTimeForCalibration(progress, twentyMinutes, kMatrixProfile)), remaining)
            << progress << " %";
    }
    // Comparing whole values also checks the split into units: 1196 seconds are 19 * 60 + 56.
    EXPECT_EQ(calculateRemainingTimeForCalibration(0, twentyMinutes, kMatrixProfile), (TimeInHourMinSec{0, 19, 56}));
    EXPECT_EQ(calculateRemainingTimeForCalibration(50, twentyMinutes, kMatrixProfile), (TimeInHourMinSec{0, 7, 0}));
}

TEST(RemainingTimeEstimates, WeighsTableProfilesMore) {
    // W = 1189: phases 102, 292, 72, 62, 660 of 1200 s give 102, 294, 72, 62 and 666 s.
    EXPECT_EQ(seconds(calculateRemainingTimeForCalibration(88, {0, 20, 0}, kTableProfile)), 666);
    EXPECT_EQ(seconds(calculateRemainingTimeForCalibration(0, {0, 20, 0}, kTableProfile)), 102 + 294 + 72 + 62 + 666);
}

TEST(RemainingTimeEstimates, CountsDownTheHDRCalibrationPhases) {
    const TimeInHourMinSec oneHour{1, 0, 0};
    // W = 827: phases 34, 97, 33, 31, 500, 132 of 3600 s give 148, 422, 143, 134, 2176, 574 s.
    EXPECT_EQ(seconds(calculateRemainingTimeForHDRCalibration(0, oneHour, kMatrixProfile)),
              148 + 422 + 143 + 134 + 2176 + 574);
    // At 85 percent the first five phases are over and the last one has not begun to count down.
    EXPECT_EQ(seconds(calculateRemainingTimeForHDRCalibration(85, oneHour, kMatrixProfile)), 574);
    EXPECT_EQ(seconds(calculateRemainingTimeForHDRCalibration(100, oneHour, kMatrixProfile)), 0);
}

TEST(RemainingTimeEstimates, CountsDownTheThreeDimensionalCalibrationPhases) {
    const TimeInHourMinSec twoHours{2, 0, 0};
    // Accurate mode, W = 8747: phases 180, 90, 8460, 17 of 7200 s give 148, 74, 6963, 13 s.
    EXPECT_EQ(seconds(calculateRemianingTimeForCalculationFor3DLUTCalibration(3, twoHours, 1, kMatrixProfile)),
              37 + 6963 + 13);
    // At 1 percent half of the first phase's 148 seconds are left, and the second phase is still
    // whole.
    EXPECT_EQ(seconds(calculateRemianingTimeForCalculationFor3DLUTCalibration(1, twoHours, 1, kMatrixProfile)),
              74 + 74 + 6963 + 13);
    EXPECT_EQ(seconds(calculateRemianingTimeForCalculationFor3DLUTCalibration(100, twoHours, 1, kMatrixProfile)), 0);
    // Fast mode, W = 2143: phases 180, 75, 1800, 88 of 7200 s give 604, 251, 6047, 295 s.
    EXPECT_EQ(seconds(calculateRemianingTimeForCalculationFor3DLUTCalibration(25, twoHours, 0, kMatrixProfile)),
              125 + 6047 + 295);
    // An unknown mode is timed like fast mode.
    EXPECT_EQ(calculateRemianingTimeForCalculationFor3DLUTCalibration(25, twoHours, 7, kMatrixProfile),
              calculateRemianingTimeForCalculationFor3DLUTCalibration(25, twoHours, 0, kMatrixProfile));
}

TEST(RemainingTimeEstimates, CountsDownValidationPatches) {
    // Ten minutes over 45 patches give 13 whole seconds each. Half of the patches take 22.5 * 13 =
    // 292.5 seconds, so 307.5 remain, shown as 5:07.
    EXPECT_EQ(calculateRemainingTimeForValidation(50, 45, {0, 10, 0}), (TimeInHourMinSec{0, 5, 7}));
    EXPECT_EQ(seconds(calculateRemainingTimeForValidation(0, 45, {0, 10, 0})), 600);
    // The dropped fraction per patch adds up: 1800 / 141 gives 12, so 108 seconds are left even at
    // 100 percent.
    EXPECT_EQ(seconds(calculateRemainingTimeForValidation(100, 141, {0, 30, 0})), 1800 - 12 * 141);
    // Without a positive patch count there is nothing to divide by, and the answer is zero time.
    EXPECT_EQ(calculateRemainingTimeForValidation(50, 0, {0, 10, 0}), (TimeInHourMinSec{}));
    EXPECT_EQ(calculateRemainingTimeForValidation(50, -4, {0, 10, 0}), (TimeInHourMinSec{}));
}

}  // namespace
