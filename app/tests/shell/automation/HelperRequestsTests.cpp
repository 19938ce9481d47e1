/*
 * Feeds notifications to HelperRequests and checks what comes out: a launch request asks for
 * auto-calibration after eight seconds on the fake timer, a maximise request asks for the window
 * at once, and a last shown time goes into the preference manager's memory. The fixture starts
 * from a file holding 1000, so the tests can tell the value in memory from the value on disk.
 */
#include "shell/automation/HelperRequests.h"

#include <cmath>
#include <limits>

#include "HelperTestSupport.h"
#include "platform/qt/testing/FakeDelayTimer.h"
#include "shell/PreferenceManager.h"

namespace {

using namespace std::chrono_literals;
using app::automation::HelperRequests;

class HelperRequestsTest : public helpers_test::HomeFolderTest {
protected:
    void SetUp() override {
        HomeFolderTest::SetUp();
        // Written before the manager is built, which then starts with 1000 in memory.
        writePreferences("<key>LAST_SHOWN_REMINDER_DATE_TIME</key><real>1000</real>");
        preferences = std::make_unique<app::shell::PreferenceManager>(preferenceFile());
        requests = std::make_unique<HelperRequests>(
            HelperRequests::Ports{[this] { ++windowOpens; }, [this] { ++autoCalibrationRequests; }}, *preferences,
            timer);
    }

    double inMemory() const { return preferences->getUserPreference().scheduleTimeInfo.dLastReminderShownDateTime; }

    std::shared_ptr<platform::qt::testing::FakeDelayTimer> timer =
        std::make_shared<platform::qt::testing::FakeDelayTimer>();
    std::unique_ptr<app::shell::PreferenceManager> preferences;
    std::unique_ptr<HelperRequests> requests;
    int windowOpens = 0;
    int autoCalibrationRequests = 0;
};

TEST_F(HelperRequestsTest, TheSchedulersLaunchRequestIsServedEightSecondsLater) {
    requests->maximizeAutoCalibrationWindow({"ORBEL_LAUNCH_CALIBRATION_WINDOW_MSG", {}, {}});
    // 7.9 s is just short of the eight seconds and 8.1 s just past them, so the two steps pin the
    // delay from both sides.
    timer->advance(7900ms);
    EXPECT_EQ(autoCalibrationRequests, 0);
    timer->advance(200ms);
    EXPECT_EQ(autoCalibrationRequests, 1);
    EXPECT_EQ(windowOpens, 0);
}

TEST_F(HelperRequestsTest, AnOpenPendingWhenTheRequestsGoDoesNothing) {
    requests->maximizeAutoCalibrationWindow({"ORBEL_LAUNCH_CALIBRATION_WINDOW_MSG", {}, {}});
    // The wait is still pending here; moving the clock by 10 s passes its due time, and the
    // request must not be served once the object is gone.
    requests.reset();
    timer->advance(10s);
    EXPECT_EQ(autoCalibrationRequests, 0);
}

TEST_F(HelperRequestsTest, TheReminderAsksForTheWindow) {
    requests->maximizePellAppWindow({"ORBEL_MAXIMIZE_PELL_WINDOW_MSG", {}, {}});
    EXPECT_EQ(windowOpens, 1);
}

TEST_F(HelperRequestsTest, TheLastShownTimeChangesTheMemoryOnlyUntilTheNextLoadOrSave) {
    requests->receiveLastShownDateValue(
        {"LAST_SHOWN_REMINDER_DATE_TIME_NOTIFICATION", {{"LAST_SHOWN_REMINDER_DATE_TIME_KEY", 1766000000000.0}}, {}});
    EXPECT_EQ(inMemory(), 1766000000000.0);
    // A second manager reads the file, where 1000 still stands; loading then puts that 1000 back
    // over the new time in memory.
    EXPECT_EQ(app::shell::PreferenceManager(preferenceFile()).getUserPreference().scheduleTimeInfo.dLastReminderShownDateTime,
              1000.0);
    preferences->loadUserPreferences();
    EXPECT_EQ(inMemory(), 1000.0);

    requests->receiveLastShownDateValue(
        {"LAST_SHOWN_REMINDER_DATE_TIME_NOTIFICATION", {{"LAST_SHOWN_REMINDER_DATE_TIME_KEY", 2000.0}}, {}});
    preferences->saveUserPreference();
    EXPECT_EQ(app::shell::PreferenceManager(preferenceFile()).getUserPreference().scheduleTimeInfo.dLastReminderShownDateTime,
              2000.0);
}

TEST_F(HelperRequestsTest, ALastShownTimeThatIsNoNumberIsIgnored) {
    // No key, text, NaN and infinity: the last two are doubles, so a check of the type alone would
    // let them through.
    const platform::UserInfo userInfos[] = {
        {},
        {{"LAST_SHOWN_REMINDER_DATE_TIME_KEY", std::string("yesterday")}},
        {{"LAST_SHOWN_REMINDER_DATE_TIME_KEY", std::numeric_limits<double>::quiet_NaN()}},
        {{"LAST_SHOWN_REMINDER_DATE_TIME_KEY", std::numeric_limits<double>::infinity()}},
    };
    for (const auto& userInfo : userInfos) {
        requests->receiveLastShownDateValue({"LAST_SHOWN_REMINDER_DATE_TIME_NOTIFICATION", userInfo, {}});
        EXPECT_EQ(inMemory(), 1000.0);
    }
    // An integer is accepted as well as a double, so 5000 replaces the 1000 that survived the
    // loop.
    requests->receiveLastShownDateValue(
        {"LAST_SHOWN_REMINDER_DATE_TIME_NOTIFICATION", {{"LAST_SHOWN_REMINDER_DATE_TIME_KEY", std::int64_t{5000}}}, {}});
    EXPECT_EQ(inMemory(), 5000.0);
}

}  // namespace
