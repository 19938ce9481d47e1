/*
 * Drives the automatic calibration flow on a bench whose fields set the state of window, sensor
 * and monitor and which records the flow's outward calls as texts. The tests compare those calls
 * and the preference record read back from the file. Of two requests in a row only the first goes
 * on, so many tests ask twice to be sure of one that does. A flow that goes on is refused, opens
 * the run screen, or first waits for a change of peak brightness, and a run stays under way until
 * its end is reported.
 */
#include <string>
#include <vector>

#include "AutomationTestBench.h"

namespace automation_test {
namespace {

using Calls = std::vector<std::string>;

class AutoCalibrationFlowTest : public FlowBench {};

TEST_F(AutoCalibrationFlowTest, AllChecksPassedOpensTheRunScreenWithTheWindowStateRecorded) {
    minimised = true;
    tutorialOpen = true;
    flow().openCalibrationProcessViewForAutoCalibration();
    // The order counts: the tutorial is closed and the program brought to the front before the run
    // screen opens.
    EXPECT_EQ(calls, (Calls{"closeTutorial", "activate", "openRunScreen"}));
    const auto record = fileRecord();
    EXPECT_TRUE(record.isAutoCalibrationStarted);
    EXPECT_TRUE(record.isPellMinimizedBeforeAutoCalibration);
    EXPECT_TRUE(record.isPellMaximizedBeforeAutoCalibration);
    EXPECT_EQ(record.calibrationErrorCode, 0);
    EXPECT_TRUE(flow().isUnderWay());
}

TEST_F(AutoCalibrationFlowTest, WithoutSavedTargetsNothingIsRecordedAndTheWindowIsLeftAlone) {
    // Missing targets end the flow before it touches the window or the record, unlike the refusals
    // below, which leave a code and put the window back.
    savedTargets.reset();
    flow().openCalibrationProcessViewForAutoCalibration();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(fileRecord().isAutoCalibrationStarted);
}

// One reason to refuse a request: arrange sets up the bench for it, and code is the error code
// then expected in the file.
struct Refusal {
    const char* name;
    void (*arrange)(FlowBench&);
    std::int32_t code;
    bool writesFailureRecord;  // and clears the started flag
};

class RefusalTest : public AutoCalibrationFlowTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, RecordsItsCodeRestoresTheWindowAndOpensNoRunScreen) {
    // The last real result, which only codes 2, 3 and 4 replace.
    preferences->updateCalibrationResultData(
        std::make_shared<platform::UserInfo>(platform::UserInfo{{"LastResult", std::string("kept")}}));
    // The result has to be in the file, since the checks read the record back from there.
    preferences->saveUserPreference();
    GetParam().arrange(*this);
    flow().openCalibrationProcessViewForAutoCalibration();

    const auto record = fileRecord();
    EXPECT_EQ(record.calibrationErrorCode, GetParam().code);
    // Code 6 leaves the started flag set as it leaves the last result.
    EXPECT_EQ(record.isAutoCalibrationStarted, !GetParam().writesFailureRecord);
    ASSERT_TRUE(record.calibrationResultData);
    if (GetParam().writesFailureRecord) {
        const platform::UserInfo& result = *record.calibrationResultData;
        // Two entries and no more, so the failure record replaces the earlier result and is not
        // merged into it.
        EXPECT_EQ(result.size(), 2u);
        ASSERT_TRUE(result.count("LastReservationCompletedTime") && result.count("CalibrationMode"));
        // The comparison with a fixed moment holds only because the flow's time comes from the
        // bench and not from the system clock.
        EXPECT_EQ(result.at("LastReservationCompletedTime").toDate(),
                  platform::Date(std::chrono::milliseconds(1'766'000'000'000)));
        EXPECT_EQ(result.at("CalibrationMode").toInteger(-1), 2);
    } else {
        EXPECT_EQ(record.calibrationResultData->at("LastResult").toString(), "kept");
    }
    EXPECT_EQ(count("openRunScreen"), 0);
    EXPECT_EQ(calls.back(), "openMainWindow");  // the window was open before
    EXPECT_EQ(menuType, eCalibrationMenu1DLUT);
    EXPECT_FALSE(pictureModeChangeFlag);
    EXPECT_FALSE(flow().isUnderWay());
}

// Two different causes share code 6, and two share code 2: a sensor that cannot be activated and
// one that cannot be selected. The table therefore names each case by its cause.
INSTANTIATE_TEST_SUITE_P(
    Codes, RefusalTest,
    ::testing::Values(Refusal{"RunInProgress", [](FlowBench& b) { b.runInProgress = true; }, 6, false},
                      Refusal{"BlockedByTheUser", [](FlowBench& b) { b.blocked = true; }, 6, false},
                      Refusal{"UnsupportedMonitor", [](FlowBench& b) { b.autoSchedulerSupported = false; }, 4, true},
                      Refusal{"NoBuiltInSensor", [](FlowBench& b) { b.sensorConnected = false; }, 3, true},
                      Refusal{"SensorActivationFails",
                              [](FlowBench& b) {
                                  // Another instrument has to be selected first. With the sensor
                                  // already selected the flow neither selects nor activates it,
                                  // and this failure could not occur.
                                  b.selectedCalibrator = 5;
                                  b.activationResult = 30;
                              },
                              2, true},
                      // The list keeps its selection while the engine is not started.
                      Refusal{"SensorSelectionNotTaken",
                              [](FlowBench& b) {
                                  b.selectedCalibrator = 5;
                                  b.selectionRefused = true;
                              },
                              2, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AutoCalibrationFlowTest, TheSensorAlreadySelectedIsNeitherSelectedNorActivatedAgain) {
    // The bench starts with the sensor selected, so no "select" or "setActive" comes before these
    // two calls.
    flow().openCalibrationProcessViewForAutoCalibration();
    EXPECT_EQ(calls, (Calls{"activate", "openRunScreen"}));  // the program brought to the front
}

// Selected by its name in the instrument list, then made the active
// instrument with the list's port path and the measurement mode of its type.
TEST_F(AutoCalibrationFlowTest, AnotherSelectedInstrumentGivesWayToTheSensorInTheListThenInTheManager) {
    // Any number other than the sensor's 19 makes the flow switch instruments.
    selectedCalibrator = 9;
    flow().openCalibrationProcessViewForAutoCalibration();
    EXPECT_EQ(calls, (Calls{"select COLOR CALIBRATION SENSOR", "setActive 19 mode 13 port /dev/ttyACM3", "activate",
                            "openRunScreen"}));
    EXPECT_EQ(selectedCalibrator, 19);
}

// The state of the window before the run and the calls that should put it back afterwards.
struct WindowState {
    const char* name;
    bool minimised;
    bool manuallyClosed;
    bool exitedBefore;
    Calls restored;  // after "closeRunScreen"
};

class WindowStateTest : public AutoCalibrationFlowTest, public ::testing::WithParamInterface<WindowState> {};

TEST_P(WindowStateTest, IsPutBackAfterARefusalAndAfterASuccessfulRun) {
    // Both ends of the flow have to restore the same state, so the same expected calls serve for
    // the refusal and for the run.
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "run");
        calls.clear();
        minimised = GetParam().minimised;
        manuallyClosed = GetParam().manuallyClosed;
        // Set again in each pass, because restoring the window clears this flag, as the last check
        // of the loop shows.
        preferences->updatePellExitedBeforeAutoCalibrationState(GetParam().exitedBefore);  // as the scheduler writes it
        preferences->saveUserPreference();
        autoSchedulerSupported = !refused;
        // One of the two requests goes on, and the other is skipped.
        requestTwice();
        if (!refused) {
            ASSERT_EQ(calls.back(), "openRunScreen");
            // Drops the calls that led to the run screen, so that only those of its end are
            // searched below.
            calls.clear();
            flow().handlePellWindowStateForAutoCalibration();  // the run screen, once its profile is saved
        }
        const auto closing = std::find(calls.begin(), calls.end(), "closeRunScreen");
        ASSERT_NE(closing, calls.end());
        // Compares everything after the closing of the run screen, so a surplus call fails as well
        // as a missing one.
        EXPECT_EQ(Calls(closing + 1, calls.end()), GetParam().restored);
        EXPECT_FALSE(fileRecord().isPellExitedBeforeAutoCalibration);
    }
}

// In the last case the window counts as closed by the user and the program as exited before. The
// exit wins: the program ends instead of only closing its window.
INSTANTIATE_TEST_SUITE_P(
    States, WindowStateTest,
    ::testing::Values(WindowState{"Minimised", true, false, false, {"showMainWindow", "minimiseMainWindow"}},
                      WindowState{"Open", false, false, false, {"openMainWindow"}},
                      WindowState{"ClosedByTheUser", false, true, false, {"closeMainWindow"}},
                      WindowState{"StartedByTheScheduler", false, true, true, {"exitProgram"}}),
    [](const auto& test) { return std::string(test.param.name); });

// Each request that goes on is refused at once, so none is under way when the next comes.
TEST_F(AutoCalibrationFlowTest, OfTwoRequestsInARowOnlyTheFirstGoesOn) {
    autoSchedulerSupported = false;
    // Every other request goes on, starting with the first. A refusal closes the run screen once,
    // so that call tells the two kinds apart.
    const bool goesOn[] = {true, false, true, false, true};
    for (std::size_t request = 0; request < std::size(goesOn); ++request) {
        SCOPED_TRACE(request + 1);
        calls.clear();
        flow().openCalibrationProcessViewForAutoCalibration();
        EXPECT_EQ(count("closeRunScreen"), goesOn[request] ? 1 : 0);
    }
    EXPECT_EQ(fileRecord().calibrationErrorCode, 4);
}

TEST_F(AutoCalibrationFlowTest, TwoRequestsStartOneRunAndAThirdTheNext) {
    flow().openCalibrationProcessViewForAutoCalibration();
    flow().openCalibrationProcessViewForAutoCalibration();
    EXPECT_EQ(count("openRunScreen"), 1);
    // Without this report the run would still be under way, and the next request that goes on
    // would be dropped.
    flow().handlePellWindowStateForAutoCalibration();  // that run succeeded
    flow().openCalibrationProcessViewForAutoCalibration();
    EXPECT_EQ(count("openRunScreen"), 2);
}

// Its refusal would close the run screen of the automatic run.
TEST_F(AutoCalibrationFlowTest, ARequestThatGoesOnWhileAnAutomaticRunIsUnderWayIsDropped) {
    flow().openCalibrationProcessViewForAutoCalibration();
    flow().openCalibrationProcessViewForAutoCalibration();  // skipped
    flow().openCalibrationProcessViewForAutoCalibration();  // dropped
    EXPECT_EQ(count("openRunScreen"), 1);
    EXPECT_EQ(count("closeRunScreen"), 0);
    // A dropped request is no refusal: it records no code and leaves the running calibration's
    // window alone.
    EXPECT_EQ(fileRecord().calibrationErrorCode, 0);

    // The run failed: the run screen recorded it and cleared the started flag.
    preferences->updateIsAutoCalibrationStartedState(false);
    preferences->saveUserPreference();
    // The third request was one that went on, so the first of these two is skipped and the second
    // starts the new run.
    requestTwice();
    EXPECT_EQ(count("openRunScreen"), 2);
}

// Saved targets in HDR mode and a current peak brightness that is no level's code, so the flow has
// to write the wanted level before it can open the run screen. The fields are changed after the
// base SetUp, so that it cannot overwrite them.
class HdrTargetTest : public AutoCalibrationFlowTest {
protected:
    void SetUp() override {
        AutoCalibrationFlowTest::SetUp();
        savedTargets->calibrationMode = eCalibrationModeHDR;
        currentPeak = 350;
    }
};

TEST_F(HdrTargetTest, ADifferentPeakBrightnessIsWrittenAndTheDisplayChangeResumesTheFlow) {
    flow().openCalibrationProcessViewForAutoCalibration();
    // The calls print the code in decimal: 257 is 0x101, the word of option 4. The flow stops
    // after the write and waits, so no run screen follows yet.
    EXPECT_EQ(calls, (Calls{"readPeak 5", "background", "writePeak 5 257"}));
    EXPECT_TRUE(flow().isAutoCalibrationInteruptedDueToSetPeakBrightness());
    EXPECT_TRUE(hubInterrupted);
    EXPECT_TRUE(peakWriteState);
    EXPECT_TRUE(fileRecord().isAutoCalibrationStarted);
    flow().openCalibrationProcessViewForAutoCalibration();  // skipped
    EXPECT_EQ(count("writePeak 5 257"), 1);
    // A request that goes on while the flow waits starts it over.
    flow().openCalibrationProcessViewForAutoCalibration();
    EXPECT_EQ(count("writePeak 5 257"), 2);
    EXPECT_EQ(count("openRunScreen"), 0);

    // Takes the place of the display change that the write causes. It ends the wait, and the flow
    // goes on to the run screen.
    flow().startAutoCalibrationAfterSetPeakBrightnessDisplayChange();
    EXPECT_EQ(calls.back(), "openRunScreen");
    EXPECT_FALSE(flow().isAutoCalibrationInteruptedDueToSetPeakBrightness());
    EXPECT_FALSE(hubInterrupted);
    timer->advance(120s);  // the ended wait does nothing more
    EXPECT_EQ(count("openRunScreen"), 1);
}

TEST_F(HdrTargetTest, WithoutADisplayChangeTheChecksGoOnAfterSixtySeconds) {
    flow().openCalibrationProcessViewForAutoCalibration();
    // The timer is moved by hand: 59 seconds are still within the wait, and 2 more make 61, past
    // its end.
    timer->advance(59s);
    EXPECT_EQ(count("openRunScreen"), 0);
    EXPECT_TRUE(flow().isAutoCalibrationInteruptedDueToSetPeakBrightness());
    timer->advance(2s);
    EXPECT_EQ(count("openRunScreen"), 1);
    EXPECT_FALSE(hubInterrupted);
    // The wait is already over, so this must not open a second run screen.
    flow().startAutoCalibrationAfterSetPeakBrightnessDisplayChange();  // a late display change
    EXPECT_EQ(count("openRunScreen"), 1);
}

// Each saved setting writes its level's word: the setting minus 1 for the
// standard levels (0 and 1), 0x100, 0x101 and 0x102 for the extended ones,
// where the setting minus 1 would name another level (the HDR tab's level table).
TEST_F(HdrTargetTest, TheSavedOptionWritesItsLevelsCode) {
    const struct {
        std::int32_t option;
        std::uint16_t code;
    } rows[] = {{1, 0x000}, {2, 0x001}, {3, 0x100}, {4, 0x101}, {5, 0x102}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.option);
        calls.clear();
        // Differs from each code in the table, so each row needs a write. A value equal to a row's
        // code would make the flow skip it.
        currentPeak = 0x0FF;  // no level's code
        savedTargets->iPeakBrightnessOption = row.option;
        requestTwice();
        // The code appears in decimal, so option 5 with 0x102 is looked for as "writePeak 5 258".
        EXPECT_EQ(count("writePeak 5 " + std::to_string(row.code)), 1);
        flow().startAutoCalibrationAfterSetPeakBrightnessDisplayChange();
        // Ends the wait and the run, or the next row's request would be dropped as one made during
        // a run.
        flow().handlePellWindowStateForAutoCalibration();
    }
}

// The model's support is asked at each request, not kept from an earlier one.
TEST_F(HdrTargetTest, PeakBrightnessSupportIsAskedAtEachRequest) {
    peakBrightnessSupported = false;
    requestTwice();
    EXPECT_EQ(count("background"), 0);
    // Ends the first run, so that the next pair of requests can start another.
    flow().handlePellWindowStateForAutoCalibration();
    peakBrightnessSupported = true;  // the engine restarted on a model that has it
    requestTwice();
    EXPECT_EQ(count("writePeak 5 257"), 1);
}

TEST_F(HdrTargetTest, TheWantedValueAlreadySetOrNoSupportStartsAtOnceWithoutAWrite) {
    struct Case {
        const char* what;
        std::uint16_t current;
        bool supported;
        std::int32_t option;
    };
    // Only the first case has a valid level and needs no write because 0x101 is already set.
    // Options 0, 6 and 600 lie outside the table's 1 to 5 and have no code, so the flow leaves the
    // brightness as it is and still runs.
    for (const Case c : {Case{"already set", 0x101, true, 4}, Case{"no support", 350, false, 4},
                         Case{"no option chosen", 350, true, 0}, Case{"an option outside the table", 350, true, 6},
                         Case{"a luminance stored as the option", 350, true, 600}}) {
        SCOPED_TRACE(c.what);
        calls.clear();
        currentPeak = c.current;
        peakBrightnessSupported = c.supported;
        savedTargets->iPeakBrightnessOption = c.option;
        requestTwice();
        // "background" comes just before a write, so its absence shows that none was begun.
        EXPECT_EQ(count("background"), 0);
        EXPECT_EQ(calls.back(), "openRunScreen");
        flow().handlePellWindowStateForAutoCalibration();
    }
}

TEST_F(AutoCalibrationFlowTest, ADisplayChangeWithoutAWaitingFlowDoesNothing) {
    // Display changes also come when no flow is waiting, and those must not start a calibration.
    flow().startAutoCalibrationAfterSetPeakBrightnessDisplayChange();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace automation_test
