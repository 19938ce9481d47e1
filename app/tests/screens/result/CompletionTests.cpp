/*
 * Checks what a calibration completion writes, calls and schedules when a run succeeds, fails or
 * has to be saved. Results go in as a user-info payload, and the preference file that comes out is
 * dumped by Python's plistlib as text lines, so key names and value types are checked from outside
 * the C++ code. Reminder dates are compared both with fixed UTC texts and with Python's zoneinfo.
 * The save tests compare the ordered call log before and after runDelayed(), because part of the
 * work happens only after the delay.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CompletionTestKit.h"
#include "manager/RunReportPayloads.h"
#include "platform/IsoDate.h"
#include "platform/testing/EnvironmentOverrides.h"

namespace {

using result_test::python;
using ::testing::ElementsAre;

// Prints one "key=type" line for each record key in sorted order, then three lines starting with
// "#". The bool test comes before the int test because a Python bool is also an int and would
// otherwise print as "integer". A missing record gives no key lines, and a missing value prints as
// None.
constexpr const char* kRecordDump = R"(
import datetime, plistlib, sys
with open(sys.argv[1], 'rb') as f:
    d = plistlib.load(f)
def kind(v):
    if isinstance(v, bool): return 'true' if v else 'false'
    if isinstance(v, int): return 'integer'
    if isinstance(v, float): return 'real'
    if isinstance(v, datetime.datetime): return 'date'
    return type(v).__name__
r = d.get('CalibrationResultData', {})
for k in sorted(r): print(k + '=' + kind(r[k]))
print('#error=' + str(d.get('CalibrationCompletedWithErrorCode')))
print('#auto=' + str(d.get('AutoCalibrationStarted')))
print('#mode=' + str(r.get('calibrationMode')))
)";

// Text after the last newline is dropped. Python's print ends every line with one, so nothing is
// lost from the dumps, and empty output gives an empty list.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            out.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return out;
}

// Fields not set here stay zero. The payload comes from the same conversion function the manager
// code offers, so the tests do not repeat its layout.
platform::UserInfo resultUserInfo() {
    CalibrationResultInfo record{};
    record.iTargetBrightness = 1000;
    record.fResultBrightness = 398.6F;
    record.fGammaDeviation = 0.5F;
    record.dAverageDeltaEITP = 2.5;
    return {{"CalibrationResult", platform::Value(lumivane::manager::calibrationResultPayload(record))}};
}

// The save puts the flag in the file as well as in memory, and the dump then shows it as
// "#auto=True".
void startAutomatic(app::shell::PreferenceManager& preferences) {
    preferences.updateIsAutoCalibrationStartedState(true);
    preferences.saveUserPreference();
}
std::vector<std::string> dump(const std::filesystem::path& file) {
    // The single quotes keep the path one word when the shell splits the command.
    return lines(python(kRecordDump, "'" + file.string() + "'"));
}

TEST_F(Screens, CompletionAutomaticHDRRunStoresSixteenTypedKeys) {
    startAutomatic(*preferences);
    target->iInputHDROption = 1;
    app::result::CalibrationRunCompletion completion(*preferences, ports());
    ASSERT_TRUE(completion.receivedCalibrationResult(resultUserInfo(), 4));
    EXPECT_EQ(stored.iTargetBrightness, 1000);
    // Python sorts by character code, so capitals come before small letters:
    // "LastReservationCompletedTime" stands ahead of "bGammaReAdjustmentNeeded". The sixteen
    // record keys are followed by the three "#" lines.
    EXPECT_THAT(dump(file()), ElementsAre("DELTA_ITP_KEY=real", "INPUT_HDR_OPTION_KEY=integer",
                                    "LastReservationCompletedTime=date", "bGammaReAdjustmentNeeded=false",
                                    "calibrationMode=integer", "dTargetBlackBrightness=real",
                                    "dWhiteContrastRatio=real", "fBrightnessDeviation=real", "fColorTempDeviation=real",
                                    "fGammaDeviation=real", "fResultBrightness=real", "fResultGamma=real",
                                    "fTargetGamma=real", "iResultColorTemp=integer", "iTargetBrightness=integer",
                                    "iTargetColorTemp=integer", "#error=0", "#auto=True", "#mode=4"));
}

TEST_F(Screens, CompletionAutomatic1DRunStoresFourteenKeysAndAUserRunNone) {
    startAutomatic(*preferences);
    {
        app::result::CalibrationRunCompletion completion(*preferences, ports());
        ASSERT_TRUE(completion.receivedCalibrationResult(resultUserInfo(), 2));
    }
    auto stored1D = dump(file());
    // Fourteen record keys plus the three "#" lines make 17. The delta ITP key, present after the
    // HDR run in mode 4, must be absent here.
    EXPECT_EQ(stored1D.size(), 14U + 3U);
    EXPECT_EQ(std::count(stored1D.begin(), stored1D.end(), "DELTA_ITP_KEY=real"), 0);
    EXPECT_EQ(stored1D.back(), "#mode=2");

    // A run the user started leaves the stored record as it was.
    preferences->updateIsAutoCalibrationStartedState(false);
    preferences->saveUserPreference();
    app::result::CalibrationRunCompletion completion(*preferences, ports());
    // This run is in mode 4, which stored sixteen keys in the test above. An unchanged count of 17
    // lines shows that the record was not rewritten.
    ASSERT_TRUE(completion.receivedCalibrationResult(resultUserInfo(), 4));
    EXPECT_EQ(dump(file()).size(), stored1D.size());
}

TEST_F(Screens, CompletionMalformedArrayIsNeitherStoredNorSaved) {
    startAutomatic(*preferences);
    app::result::CalibrationRunCompletion completion(*preferences, ports());
    auto info = resultUserInfo();
    auto array = info["CalibrationResult"].toArray();
    // One element becomes a text while the others stay valid, so a single bad value must be enough
    // to reject the whole array. The empty call log shows that the result was not passed to
    // storeResult either.
    array[1] = platform::Value("bright");
    info["CalibrationResult"] = platform::Value(array);
    EXPECT_FALSE(completion.receivedCalibrationResult(info, 2));
    EXPECT_TRUE(calls.empty());
    // The dump prints record keys before the "#" lines, so "#error=0" can come first only when
    // there is no record.
    EXPECT_EQ(dump(file()).front(), "#error=0");  // no record keys
}

TEST_F(Screens, CompletionFailureRecordsByMode) {
    struct Case {
        std::int32_t code;
        std::int32_t mode;
        std::size_t keys;
    };
    // Code 1 in mode 3 must leave five keys, and code 2 in mode 4 six. Both passes use the same
    // target values, so the extra key does not come from the target.
    for (const Case c : {Case{1, 3, 5}, Case{2, 4, 6}}) {
        // Needed on each pass, because recording a failure clears the flag, as the "#auto=False"
        // check shows.
        startAutomatic(*preferences);
        target->brightness = 160;
        target->iInputHDROption = 2;
        app::result::CalibrationRunCompletion completion(*preferences, ports());
        completion.saveCalibrationFailedErrorInUserPreference(c.code, c.mode);
        const auto out = dump(file());
        ASSERT_EQ(out.size(), c.keys + 3) << c.mode;
        EXPECT_EQ(out[out.size() - 3], "#error=" + std::to_string(c.code));
        EXPECT_EQ(out[out.size() - 2], "#auto=False");
        EXPECT_EQ(out.back(), "#mode=" + std::to_string(c.mode));
        EXPECT_THAT(calls, ElementsAre("menu 0"));
        // The log belongs to the fixture and outlives the pass. Without this the second pass would
        // find "menu 0" twice.
        calls.clear();
    }
    // Outside an automatic calibration nothing is written.
    app::result::CalibrationRunCompletion completion(*preferences, ports());
    // The last pass left the automatic flag cleared, so this call is made outside an automatic
    // run.
    completion.saveCalibrationFailedErrorInUserPreference(1, 2);
    EXPECT_TRUE(calls.empty());
}

// The next reminder against Python's zoneinfo: (now + period) in local time, at H:M:00.
constexpr const char* kReminderReference = R"(
import sys, datetime, zoneinfo
tz = zoneinfo.ZoneInfo(sys.argv[1])
now_ms, seconds, hour, minute = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
d = datetime.datetime.fromtimestamp(now_ms / 1000 + seconds, tz)
print(int(d.replace(hour=hour, minute=minute, second=0, microsecond=0).timestamp()))
)";


// Each reminder is worked out by adding the period to the present moment and then setting the
// local time of day. For the October case, 08:20 UTC plus 86400 s is 09:20 in Berlin on the 25th,
// when winter time already applies, so 15:00 local is 14:00 UTC and not 13:00. The last case adds
// 120 days to 14 December, which gives 13 April, and 15:00 in New York summer time is 19:00 UTC.
TEST_F(Screens, CompletionNextReminderAgreesWithZoneinfo) {
    struct Case {
        const char* zone;
        const char* nowUtc;
        std::int32_t period;
        // The length of the period for the Python reference only. The completion gets just the
        // period type and must arrive at the same length itself.
        std::int64_t seconds;
        const char* expectedUtc;
    };
    const Case cases[] = {
        // Monday 14 December 2026, 10:20 in Berlin; weekly at 15:00 -> the next Monday 15:00:00.
        {"Europe/Berlin", "2026-12-14T09:20:00Z", 2, 604800, "2026-12-21T14:00:00Z"},
        // Daily across the end of summer time (25 October 2026).
        {"Europe/Berlin", "2026-10-24T08:20:00Z", 1, 86400, "2026-10-25T14:00:00Z"},
        // Weekly across its start (29 March 2026).
        {"Europe/Berlin", "2026-03-23T09:20:00Z", 2, 604800, "2026-03-30T13:00:00Z"},
        // A period outside 1 to 6: today at the set time, even when it has passed.
        {"Europe/Berlin", "2026-12-14T16:20:00Z", 9, 0, "2026-12-14T14:00:00Z"},
        {"America/New_York", "2026-12-14T15:20:00Z", 6, 10368000, "2027-04-13T19:00:00Z"},
    };
    for (const Case& c : cases) {
        // Set before the completion runs, since the reminder's time of day is meant in this zone.
        environment.set("TZ", c.zone);
        now = *platform::parseIsoDate(c.nowUtc, platform::IsoDatePrecision::Seconds);
        preferences->updateSchedulerState(true);
        preferences->updateSchedulerDurationType(c.period);
        preferences->updateSchedulerHour(15);
        preferences->updateSchedulerMinute(0);
        preferences->saveUserPreference();
        app::result::CalibrationRunCompletion completion(*preferences, ports());
        const auto next = completion.updateSchedulerHelperForNextCalibration();
        ASSERT_TRUE(next) << c.nowUtc;
        EXPECT_EQ(platform::formatIsoDateSeconds(*next), c.expectedUtc) << c.nowUtc;
        const std::string reference =
            python(kReminderReference, std::string(c.zone) + " " + std::to_string(now.time_since_epoch().count()) +
                                           " " + std::to_string(c.seconds) + " 15 0");
        // The newline is the one Python's print adds to the reference.
        EXPECT_EQ(std::to_string(std::chrono::duration_cast<std::chrono::seconds>(next->time_since_epoch()).count()) +
                      "\n",
                  reference)
            << c.nowUtc;
        // Stored in the file and sent to the scheduler with the schedule's figures.
        app::shell::PreferenceManager reread(file());
        // A second manager reads the file afresh, so this checks what was written and not what the
        // first one holds in memory.
        EXPECT_EQ(reread.getUserPreference().eScheduleDate, next);
        ASSERT_FALSE(distributed.empty());
        // Messages of earlier cases stay in the list, so the last one belongs to this case.
        const auto& [name, info] = distributed.back();
        EXPECT_EQ(name, "ORBEL_RESCHEDULE_CALIBRATION_MSG");
        EXPECT_EQ(info.at("DATE").toDate(), next);
        EXPECT_EQ(info.at("SCHEDULE_TIME_HOUR").toInteger(), 15);
        EXPECT_EQ(info.at("SCHEDULE_TIME_MIN").toInteger(), 0);
        EXPECT_EQ(info.at("SCHEDULE_TYPE").toInteger(), c.period);
    }
}

// It is Monday 10:20 in Berlin. The helper's daily 08:30 gives Tuesday 08:30, which is 07:30 UTC
// on the 15th. The weekly 15:00 still held by the first store would give 14:00 UTC on the 21st, so
// the expected date proves that the file's newer schedule was used.
TEST_F(Screens, CompletionRescheduleKeepsAnotherProgramsChange) {
    environment.set("TZ", "Europe/Berlin");
    now = *platform::parseIsoDate("2026-12-14T09:20:00Z", platform::IsoDatePrecision::Seconds);
    preferences->updateSchedulerDurationType(2);
    preferences->updateSchedulerHour(15);
    preferences->saveUserPreference();
    // Another program switches reminders to daily at 08:30 after this store was read.
    {
        app::shell::PreferenceManager helper(file());
        helper.updateSchedulerDurationType(1);
        helper.updateSchedulerHour(8);
        helper.updateSchedulerMinute(30);
        helper.saveUserPreference();
    }
    app::result::CalibrationRunCompletion completion(*preferences, ports());
    const auto next = completion.updateSchedulerHelperForNextCalibration();
    ASSERT_TRUE(next);
    EXPECT_EQ(platform::formatIsoDateSeconds(*next), "2026-12-15T07:30:00Z");
    app::shell::PreferenceManager reread(file());
    // Writing the new date must not put the older duration type 2 back into the file.
    EXPECT_EQ(reread.getUserPreference().scheduleTimeInfo.eScheduleDurationType, 1);
}


TEST_F(Screens, CompletionSaveProfileFollowsThePartsOrder) {
    app::result::CalibrationRunCompletion completion(*preferences, ports());
    bool done = false;
    completion.saveProfile([&] { done = true; });
    // Saving, rescheduling and setting the flag happen at once. Everything from installing
    // onwards, including the caller's callback, waits for the delayed task.
    EXPECT_THAT(calls, ElementsAre("name", "save Model_1234_2026-12-18", "post ORBEL_RESCHEDULE_CALIBRATION_MSG",
                                   "flag yes", "wait 2000 ms"));
    EXPECT_FALSE(done);
    calls.clear();
    runDelayed();
    EXPECT_TRUE(done);
    // No automatic run was started, so the result screen is opened. The automatic case further
    // down expects the timers and window calls in its place.
    EXPECT_THAT(calls, ElementsAre("install Model_1234_2026-12-18", "reset calibrator", "result screen",
                                   "local CalibratorListUpdated"));
}

TEST_F(Screens, CompletionFailedSaveShowsThePopUpAndInstallsNothing) {
    // A previous run saved and left its name and flag behind.
    savedName = "Older_calibration";
    savedFlag = true;
    saveCode = 1;
    app::result::CalibrationRunCompletion completion(*preferences, ports());
    completion.saveProfile();
    runDelayed();
    // The rest of the sequence still runs after a failed save: the reminder is rescheduled and the
    // result screen opens. Only the install step is missing, and the flag is set to no.
    EXPECT_THAT(calls, ElementsAre("name", "save Model_1234_2026-12-18",
                                   "pop-up Model_1234_2026-12-18 Failed to save profile.",
                                   "post ORBEL_RESCHEDULE_CALIBRATION_MSG", "flag no", "wait 2000 ms",
                                   "reset calibrator", "result screen", "local CalibratorListUpdated"));
    EXPECT_TRUE(installed.empty());
    // The older name can still be read, but the flag is now false, and that must be enough to
    // refuse the install.
    EXPECT_FALSE(completion.installCalibratedProfile());
}

TEST_F(Screens, CompletionAutomaticRunRestoresTheWindowAndClearsTheFlag) {
    preferences->updateIsAutoCalibrationStartedState(true);
    preferences->saveUserPreference();
    app::result::CalibrationRunCompletion completion(*preferences, ports());
    completion.saveProfile();
    // Drops the calls made before the delay, so the next check covers only the delayed steps.
    calls.clear();
    runDelayed();
    EXPECT_THAT(calls, ElementsAre("install Model_1234_2026-12-18", "reset calibrator", "timers", "window restore",
                                   "local CalibratorListUpdated"));
    // Reading the file again shows that the flag was cleared on disk, so a later start does not
    // take the finished run for one in progress.
    app::shell::PreferenceManager reread(file());
    EXPECT_FALSE(reread.getUserPreference().isAutoCalibrationStarted);
}

// The fixture still holds the delayed task when the block ends and the completion is destroyed.
// Running the task must then neither reach the dead object nor call a port.
TEST_F(Screens, CompletionDelayedStepsDoNothingAfterTheCompletionIsGone) {
    {
        app::result::CalibrationRunCompletion completion(*preferences, ports());
        completion.saveProfile();
    }
    calls.clear();
    runDelayed();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
