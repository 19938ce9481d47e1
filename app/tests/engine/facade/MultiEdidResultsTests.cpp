/*
 * Shows that MultiEdidResults keeps its own copies of the calibration and validation records it is
 * handed, and that a save always replaces what was there, even when there is nothing to save. Each
 * test saves, disturbs or replaces the record, then reads it back.
 */
#include "facade/MultiEdidResults.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

using app::facade::MultiEdidResults;

TEST(MultiEdidResults, CopiesOutliveAndIgnoreLaterChangesToTheHubsRecords) {
    MultiEdidResults kept;
    auto target = std::make_shared<MainViewData>();
    target->brightness = 160;
    target->iNoOfKneePoints = 3;
    auto validation = std::make_shared<ValidationResultInfo>();
    validation->fTargetBrightness = 120;
    kept.saveLastCalibrationData(target);
    kept.saveValidationResult(validation);

    // The records are changed before they are released, so a store that only shared the pointers
    // would read 80 and 90 here. Copies made at save time still read 160 and 120.
    target->brightness = 80;
    validation->fTargetBrightness = 90;
    target.reset();
    validation.reset();

    const auto read = kept.readLastCalibrationData();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->brightness, 160);
    EXPECT_EQ(read->iNoOfKneePoints, 3);
    EXPECT_EQ(kept.readValidationResult().fTargetBrightness, 120);
    EXPECT_EQ(kept.readValidationResult().fTargetBrightness, 120);  // reading does not clear
}

TEST(MultiEdidResults, SavingNothingLeavesAnAllZeroRecordInPlaceOfThePreviousOne) {
    MultiEdidResults kept;
    CalibrationResultInfo result;
    result.iTargetBrightness = 200;
    result.dAverageDeltaEITP = 1.5;
    kept.saveCalibrationResult(result);
    EXPECT_EQ(kept.readCalibrationResult().iTargetBrightness, 200);

    kept.saveCalibrationResult(std::nullopt);
    kept.saveValidationResult(nullptr);
    kept.saveLastCalibrationData(nullptr);
    EXPECT_EQ(kept.readCalibrationResult().iTargetBrightness, 0);
    EXPECT_EQ(kept.readCalibrationResult().dAverageDeltaEITP, 0.0);
    EXPECT_EQ(kept.readValidationResult().fTargetBrightness, 0);
    EXPECT_FALSE(kept.readLastCalibrationData());
}

}  // namespace
