#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "../LabFixture.h"
#include "lab/instruments/VirtualInstrument.h"

namespace {

// The sensor-position check that opens a calibration and a validation. A run
// whose sensor is off the screen, or whose instrument cannot measure, ends
// there with its own status: a failed measurement reports before the
// calibrator is released, an off-screen sensor after it, and only a
// calibration takes the monitor through its error recovery first.
struct PositionCase {
    const char* what;
    bool validation;
    bool instrumentFails;  // else the sensor reads the room off the screen
    int status;
    std::vector<std::string> ending;
    bool monitorTouched;
};

void PrintTo(const PositionCase& c, std::ostream* out) { *out << c.what; }

class PositionCheckOutcome : public LabFixture, public ::testing::WithParamInterface<PositionCase> {
protected:
    // The calls after the last reading the position check took (or tried).
    std::vector<std::string> callsAfterTheCheck() const {
        const auto calls = application->calls();
        const auto last = std::find_if(calls.rbegin(), calls.rend(), [](const lab::RecordedCall& call) {
            return call.callback == "MCCEngMeasureDisplayPatch";
        });
        std::vector<std::string> after;
        for (auto it = last.base(); it != calls.end(); ++it) after.push_back(it->callback);
        return after;
    }
};

TEST_P(PositionCheckOutcome, EndsTheRunWithItsStatusInItsOrder) {
    const PositionCase& c = GetParam();
    auto load = lab::loadLabDescription(lab::labDataFolder() / "default.json");
    ASSERT_TRUE(load) << load.error;
    load.description->instrument.ambientLuminance = 20.0;  // enough light to pass as a reading
    openLab(*load.description);
    if (c.instrumentFails) {
        application->instrument().setFailing(true);
    } else {
        application->instrument().setOffScreen(true);
    }
    if (c.validation) {
        runValidation(labCalibrationTarget(), eValidationMethodBasic);
    } else {
        runCalibration(labCalibrationTarget());
    }

    EXPECT_EQ(application->statuses(), std::vector<int>{c.status});
    const auto after = callsAfterTheCheck();
    ASSERT_GE(after.size(), c.ending.size());
    EXPECT_EQ(std::vector<std::string>(after.end() - static_cast<long>(c.ending.size()), after.end()), c.ending);
    const bool touched = std::count(after.begin(), after.end(), "MCCEngSetOpcodeVal") > 0;
    EXPECT_EQ(touched, c.monitorTouched);
    EXPECT_EQ(application->callCount("MCCEngUnInitKestCalibrator"), 1);
    EXPECT_TRUE(application->calibrationResults().empty());
    EXPECT_TRUE(application->validationResults().empty());
}

const std::vector<std::string> kReportThenRelease = {"OnMCCEngError", "MCCEngUnInitKestCalibrator"};
const std::vector<std::string> kReleaseThenReport = {"MCCEngUnInitKestCalibrator", "OnMCCEngError"};

INSTANTIATE_TEST_SUITE_P(
    BothRuns, PositionCheckOutcome,
    ::testing::Values(PositionCase{"calibration, sensor off the screen", false, false, 332, kReleaseThenReport, true},
                      PositionCase{"calibration, instrument failing", false, true, 383, kReportThenRelease, false},
                      PositionCase{"validation, sensor off the screen", true, false, 357, kReleaseThenReport, false},
                      PositionCase{"validation, instrument failing", true, true, 383, kReportThenRelease, false}),
    [](const ::testing::TestParamInfo<PositionCase>& param) {
        std::string name = param.param.what;
        const auto notAlphanumeric = [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); };
        std::replace_if(name.begin(), name.end(), notAlphanumeric, '_');
        return name;
    });

}  // namespace
