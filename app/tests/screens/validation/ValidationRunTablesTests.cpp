/*
 * Checks the lookups and arithmetic behind the validation run with plain values, without opening
 * the screen; the Screens fixture serves to put the tests in the same suite. Patch counts depend
 * on the validation type and the calibration kind, and a patch count in turn sets the progress
 * step and the remaining time. The last test maps engine status codes to the reaction of the run
 * and the pop-up text that goes with it.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ValidationRunTestKit.h"
#include "screens/validation/ValidationRunTables.h"

namespace {

using namespace app::validation;

TEST_F(Screens, ValidationRunPatchCountsForEveryCalibrationKind) {
    struct Case {
        std::int32_t mode;
        std::int32_t hdrOption;
        std::int32_t basic;
        std::int32_t iso;
    };
    // In each row the second count is the first plus 96, for example 49 + 96 = 145 and 379 + 96 =
    // 475. A changed basic count therefore normally means changing both columns.
    const Case cases[] = {
        {2, 0, 49, 145},   // 1D LUT
        {3, 0, 49, 145},   // 3D LUT
        {0, 0, 49, 145},   // none stored
        {1, 0, 67, 163},   // DICOM
        {4, 1, 379, 475},  // HDR PQ
        {4, 2, 82, 178},   // HDR HLG
        {4, 4, 82, 178},   // HDR HLG, option 4
        {4, 3, 214, 310},  // HDR PQ with knee points
        {4, 0, 49, 145},   // HDR without an option
    };
    for (const Case& c : cases) {
        EXPECT_EQ(validationPatchCount(1, c.mode, c.hdrOption), c.basic) << "mode " << c.mode << " option " << c.hdrOption;
        EXPECT_EQ(validationPatchCount(2, c.mode, c.hdrOption), c.iso) << "mode " << c.mode << " option " << c.hdrOption;
        EXPECT_EQ(validationPatchCount(7, c.mode, c.hdrOption), c.basic) << "an unknown type counts as basic";
    }
    // Of the values tried, just 2 selects the second method; 0 and 3 fall back to 1 instead of
    // being passed through.
    EXPECT_EQ(validationMethod(2), 2);
    EXPECT_EQ(validationMethod(1), 1);
    EXPECT_EQ(validationMethod(0), 1);
    EXPECT_EQ(validationMethod(3), 1);
}

TEST_F(Screens, ValidationRunProgressSnapsToTheEndAtTheLastPatch) {
    float progress = 0.0F;
    // Each patch adds 100 / 49, about 2.04, so 48 patches reach about 97.96 and must stay below
    // 100; the 49th completes the run.
    for (int patch = 1; patch < 49; ++patch) {
        progress = progressAfterPatch(progress, 49.0F);
        ASSERT_LT(progress, 100.0F) << "patch " << patch;
    }
    EXPECT_FLOAT_EQ(progressAfterPatch(progress, 49.0F), 100.0F);
    // One patch of 250 adds 0.4. From 99.0 that gives 99.4, which is kept, while 99.2 gives 99.6
    // and snaps to 100, so float rounding in the sum cannot leave a finished run just short of its
    // end.
    EXPECT_FLOAT_EQ(progressAfterPatch(99.0F, 250.0F), 99.4F);
    EXPECT_FLOAT_EQ(progressAfterPatch(99.2F, 250.0F), 100.0F) << "99.6 counts as done";
    EXPECT_FLOAT_EQ(progressAfterPatch(10.0F, 0.0F), 10.0F) << "no patches: no progress, no division by zero";
}

TEST_F(Screens, ValidationRunRemainingTimeTexts) {
    struct Case {
        std::int32_t progress;
        std::int32_t patches;
        TimeInHourMinSec maximum;
        std::string key;
        std::int32_t value;
    };
    // The maximum time is divided by the patch count in whole seconds, 600 / 49 = 12, and the
    // patches done are taken off: 2 % of 49 is 0.98. Fractions of the result are dropped, so 11.98
    // s reads 11 and 588 s reads 9 minutes. Hours are folded into the minutes, and zero patches
    // still give one second.
    const Case cases[] = {
        {2, 49, {0, 10, 0}, "T_ABOUT_MIN_LEFT", 9},   // 600 s - 12 s x 0.98 = 588 s
        {2, 49, {1, 5, 0}, "T_ABOUT_MIN_LEFT", 63},   // 3822 s: 1 h 3 min
        {98, 49, {0, 1, 0}, "T_ABOUT_SEC_LEFT", 11},  // 60 s - 1 s x 48.02
        {100, 49, {0, 10, 0}, "T_ABOUT_SEC_LEFT", 12}, // 12 s per patch: 12 s stay at 100 %
        {100, 50, {0, 10, 0}, "T_ABOUT_SEC_LEFT", 1},  // nothing left still says one second
        {0, 0, {0, 10, 0}, "T_ABOUT_SEC_LEFT", 1},
    };
    for (const Case& c : cases) {
        const RemainingTimeText text = remainingTimeText(c.progress, c.patches, c.maximum);
        EXPECT_EQ(std::string(text.key), c.key) << c.progress << "% of " << c.patches;
        EXPECT_EQ(text.value, c.value) << c.progress << "% of " << c.patches;
    }
}

TEST_F(Screens, ValidationRunStatusReactions) {
    struct Case {
        std::int64_t status;
        StatusAction action;
        const char* key;
    };
    const char* meter = "T_COMMUNICATION_ERROR_WITH_METER";
    const char* monitor = "T_COMMUNICATION_ERROR_WITH_MONITOR";
    // The two pop-up actions differ in order: 382 stops the run before its message, the other
    // pop-up codes here show the message first. Codes without a reaction, -1 included, must come
    // back as kIgnore with no key.
    const Case cases[] = {
        {330, StatusAction::kIgnore, nullptr},
        {331, StatusAction::kStopTimers, nullptr},
        {340, StatusAction::kIgnore, nullptr},
        {354, StatusAction::kFailed, nullptr},
        {355, StatusAction::kSucceeded, nullptr},
        {356, StatusAction::kPositionConfirmed, nullptr},
        {357, StatusAction::kPositionFailed, nullptr},
        {370, StatusAction::kIgnore, nullptr},
        {382, StatusAction::kStopThenPopUp, monitor},
        {383, StatusAction::kPopUpThenStop, meter},
        {384, StatusAction::kPopUpThenStop, monitor},
        {385, StatusAction::kPopUpThenStop, "T_DEVICE_NOT_ATTACHED_TO_SCREEN"},
        {387, StatusAction::kPopUpThenStop, meter},
        {399, StatusAction::kPopUpThenStop, meter},
        {403, StatusAction::kPopUpThenStop, meter},
        {404, StatusAction::kPopUpThenStop, monitor},
        {407, StatusAction::kIgnore, nullptr},
        {410, StatusAction::kPopUpThenStop, monitor},
        {411, StatusAction::kIgnore, nullptr},
        {-1, StatusAction::kIgnore, nullptr},
    };
    for (const Case& c : cases) {
        const StatusReaction reaction = validationStatusReaction(c.status);
        EXPECT_EQ(reaction.action, c.action) << "status " << c.status;
        // A null key is turned into an empty string on both sides, because a std::string must not
        // be built from a null pointer.
        EXPECT_EQ(std::string(reaction.popUpKey ? reaction.popUpKey : ""), std::string(c.key ? c.key : ""))
            << "status " << c.status;
    }
    // Status 386 is kept out of the table because its popUpKey holds message text instead of a T_
    // key. rfind with position 0 matches at the start only, so the rest of the wording is left
    // open.
    EXPECT_EQ(std::string(validationStatusReaction(386).popUpKey).rfind("The target display is not responding", 0), 0U);
}

}  // namespace
