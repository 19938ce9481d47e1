/*
 * Checks when a run counts as successful and the exact sentence given when it does not. Records
 * are built by hand, mostly through endedWith, and go straight to the two verdict functions. The
 * sentences include phrases from the status table, so rewording an entry there breaks these
 * expectations.
 */
#include "RunVerdict.h"

#include <limits>

#include <gtest/gtest.h>

namespace driver {
namespace {

// The start code keeps its default 0, so such a record passes the first two checks and its
// statuses decide.
RunRecord endedWith(std::vector<int> statuses) {
    RunRecord record;
    record.ended = true;
    record.statuses = std::move(statuses);
    return record;
}

TEST(RunVerdict, AValidationIsTrustedOnlyWhenItFinishedAndDeliveredFiniteColourDifferences) {
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    RunRecord notStarted;
    // Ended stays false as well, which proves that the start code is looked at before the time
    // limit.
    notStarted.startCode = 328;
    RunRecord stuck = endedWith({356});
    // A status was reported, yet the time limit has to be named, since 356 only says that the
    // validation began.
    stuck.ended = false;
    const struct {
        const char* name;
        RunRecord record;
        std::optional<ValidationFigures> result;
        const char* failure;  // nullptr: trusted
    } cases[] = {
        {"finished", endedWith({356, 355}), ValidationFigures{0.41, 1.2}, nullptr},
        {"not started", notStarted, std::nullopt, "the validation could not start (code 328)"},
        {"stopped", stuck, std::nullopt, "the validation did not end in time"},
        {"silent", endedWith({}), std::nullopt, "the validation ended without a status"},
        {"failed", endedWith({409}), std::nullopt, "the validation failed (status 409: validation failed)"},
        {"sensor off", endedWith({357}), std::nullopt,
         "the validation failed (status 357: sensor not on the screen, validation not started)"},
        {"finished after a failure", endedWith({409, 355}), ValidationFigures{0.5, 0.9}, nullptr},
        {"failed after a result", endedWith({356, 408}), ValidationFigures{0.5, 0.9},
         "the validation failed (status 408: scaler not read or not handled for validation)"},
        {"finished without result", endedWith({356, 355}), std::nullopt,
         "the validation finished without delivering its result"},
        {"no mean", endedWith({355}), ValidationFigures{notANumber, 1.0},
         "the validation's result holds no colour differences"},
        {"no maximum", endedWith({355}), ValidationFigures{0.3, std::numeric_limits<double>::infinity()},
         "the validation's result holds no colour differences"},
    };
    // Two cases show that the last status rules: 409 followed by 355 passes, while 356 followed by
    // 408 fails even with finite figures at hand.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto failure = validationFailure(c.record, c.result);
        if (c.failure == nullptr) {
            // The message is evaluated only when the expectation fails, and then failure holds a
            // value to dereference.
            EXPECT_FALSE(failure.has_value()) << *failure;
        } else {
            // A missing failure compares as "trusted", so the test reports a mismatch instead of
            // reading an empty optional.
            EXPECT_EQ(failure.value_or("trusted"), c.failure);
        }
    }
}

TEST(RunVerdict, ACalibrationSucceedsOnlyWhenItsLastStatusIsSuccess) {
    EXPECT_FALSE(calibrationFailure(endedWith({333, 347, 330})).has_value());
    // An earlier success does not count once 329 follows it.
    EXPECT_EQ(calibrationFailure(endedWith({330, 329})).value_or(""),
              "the calibration failed (status 329: calibration failed)");
    // A progress status at the end is a failure too, even though its phrase sounds harmless.
    EXPECT_EQ(calibrationFailure(endedWith({333})).value_or(""),
              "the calibration failed (status 333: sensor position confirmed)");
}

}  // namespace
}  // namespace driver
