/*
 * Drives the run cancels through the bench's coordinator and checks which calls reach the fake run
 * control and windows, in what order and after how much nominal time. A cancel works on a thread
 * of its own, so the tests process main-thread events until its outcome shows and then compare the
 * recorded calls. The last step of a calibration cancel also sits on the bench's fake timer, which
 * moves only when a test advances it. Notifications on the default centre tell the cancel whether
 * a sensor reading is in progress.
 */
#include <algorithm>

#include "EventsTestKit.h"
#include "platform/NotificationCenter.h"
#include "platform/qt/testing/PrivateSessionBus.h"

namespace events_test {
namespace {

using ::testing::ElementsAre;

// The nominal waits of the cancel's thread on the platform clock.
class CancelWaits {
public:
    // After `readingPolls` one-second polls the reading in progress ends.
    explicit CancelWaits(int readingPolls)
        : m_readingPolls(readingPolls), m_observer([this](Clock::Duration nominal) {
              // The callback runs on the waiting thread while the test thread reads the total,
              // hence the lock. It is still held during the post below, so an observer of that
              // notification must not call total().
              std::lock_guard lock(m_mutex);
              m_total += nominal;
              // The counter is raised before it is compared, so with `readingPolls` 0 the two are
              // never equal and nothing is posted.
              if (nominal == 1s && ++m_polls == m_readingPolls)
                  platform::NotificationCenter::defaultCenter().post("MEASURE_SENSOR_COMPLETED");
          }) {}
    Clock::Duration total() const {
        std::lock_guard lock(m_mutex);
        return m_total;
    }

private:
    int m_readingPolls;
    mutable std::mutex m_mutex;
    Clock::Duration m_total{};
    int m_polls = 0;
    // Declared last, so that the mutex and the counters exist before the first callback can come
    // and are still there until the observer is gone.
    platform::ScopedWaitObserver m_observer;
};

class RunCancellationTest : public ::testing::Test {
protected:
    // Without a run in progress a calibration cancel would stop after showing its animation.
    RunCancellationTest() { bench.engine.runInProgress = true; }

    // Lets the cancel's thread hand its last step to the main thread.
    bool lastStepScheduled() {
        return platform::qt::testing::processEventsUntil([&] { return bench.timer->pendingCount() > 0; }, 5000);
    }

    EventsBench bench;
    // Refers into `bench`, which therefore has to be declared first.
    app::events::RunCancellation& cancels = bench.coordinator.cancels();
};

// `waited` is nominal time, the thread's waits plus the timer's ten seconds, so a case does not
// take that long to run.
struct TimelineCase {
    const char* name;
    int readingPolls;  // 0: no reading in progress; 12: one that never ends
    Clock::Duration waited;
};

class CalibrationCancelTimelineTest : public RunCancellationTest, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(CalibrationCancelTimelineTest, stopsAfterTheReadingAndClosesTheScreenTenSecondsLater) {
    CancelWaits waits(GetParam().readingPolls);
    if (GetParam().readingPolls > 0) platform::NotificationCenter::defaultCenter().post("MEASURE_SENSOR_STARTED");

    cancels.cancelCalibrationUserInitiated();
    cancels.cancelCalibration(false, false);  // a second cancel meanwhile is ignored
    ASSERT_TRUE(lastStepScheduled());
    EXPECT_EQ(bench.runControl.count("stopCalibration"), 1);
    EXPECT_EQ(bench.runControl.count("normalMode"), 0);

    // 9.9 s is just short of the delay and must change nothing; the next 200 ms bring it to 10.1 s
    // and release the last step.
    bench.advance(10s - 100ms);
    EXPECT_EQ(bench.runControl.count("normalMode"), 0);
    bench.advance(200ms);
    // The observer sees only waits on the platform clock. The timer's ten seconds are not among
    // them and are added here.
    const Clock::Duration total = waits.total() + 10s;
    EXPECT_EQ(total, GetParam().waited);
    EXPECT_GE(total, 20s);
    EXPECT_LE(total, 31s);
    EXPECT_THAT(bench.runControl.calls(), ElementsAre("restoreProfile 7", "stopSemaphore", "stopCalibration",
                                                      "0xEB=0", "normalMode"));
    const auto ui = bench.windows.calls();
    EXPECT_THAT(ui, ElementsAre("cancelAnimation on", "cancelAnimation on", "cancelAnimation off",
                                "closeCalibrationPage 01", "tray 3"));
    EXPECT_FALSE(cancels.isCancelCalibrationInProgress());
}

// The thread waits 10 s besides the reading, and the timer adds 10 s: 20 s without a reading and
// 23 s with one of three polls. A reading that does not end is given up after 11 s, which makes 31
// s, before a twelfth poll could post its end.
INSTANTIATE_TEST_SUITE_P(Readings, CalibrationCancelTimelineTest,
                         ::testing::Values(TimelineCase{"NoReading", 0, 20s}, TimelineCase{"ReadingEndsAfter3s", 3, 23s},
                                           TimelineCase{"ReadingNeverEnds", 12, 31s}),
                         [](const auto& test) { return std::string(test.param.name); });

// With these arguments the semaphore and the calibration are not stopped, but the profile, the
// matrix and the normal mode are still put back.
TEST_F(RunCancellationTest, aRunThatHasEndedIsOnlyClosedTenSecondsLater) {
    cancels.cancelCalibration(true, true);
    ASSERT_TRUE(lastStepScheduled());
    bench.advance(10s + 100ms);
    EXPECT_THAT(bench.runControl.calls(), ElementsAre("restoreProfile 7", "0xEB=0", "normalMode"));
}

// Only the animation is shown, and it is left up.
TEST_F(RunCancellationTest, aCancelWithoutARunLeavesTheAnimation) {
    bench.engine.runInProgress = false;
    cancels.cancelCalibrationUserInitiated();
    EXPECT_THAT(bench.windows.calls(), ElementsAre("cancelAnimation on"));
    EXPECT_TRUE(bench.runControl.calls().empty());
    EXPECT_FALSE(cancels.isCancelCalibrationInProgress());
}

struct ValidationCase {
    const char* name;
    bool usbLink;
    std::vector<std::string> calls;
};

class ValidationCancelTest : public RunCancellationTest, public ::testing::WithParamInterface<ValidationCase> {};

TEST_P(ValidationCancelTest, twoCancelsStopTheValidationOnce) {
    bench.engine.usbPluggedIn = GetParam().usbLink;
    cancels.cancelValidationUserInitiated();
    // Comes while the first cancel may still be at work. Every expected call appears once, so this
    // one must add nothing.
    cancels.cancelValidation(true, false);
    // No timer is advanced here: closing the page is the last window call expected, so once it is
    // recorded the lists can be compared.
    EXPECT_TRUE(platform::qt::testing::processEventsUntil(
        [&] { return bench.windows.count("closeValidationPage 0") == 1; }, 5000));
    EXPECT_EQ(bench.runControl.calls(), GetParam().calls);
    EXPECT_THAT(bench.windows.calls(), ElementsAre("validationCancelAnimation on", "tray 3",
                                                   "validationCancelAnimation off", "closeValidationPage 0"));
    EXPECT_FALSE(cancels.isCancelValidationInProgress());
}

// Without the USB link the validation is still stopped, but no "cancelValidation" follows.
INSTANTIATE_TEST_SUITE_P(
    UsbLink, ValidationCancelTest,
    ::testing::Values(ValidationCase{"Present", true, {"stopValidation", "cancelValidation"}},
                      ValidationCase{"Absent", false, {"stopValidation"}}),
    [](const auto& test) { return std::string(test.param.name); });

// The flag is read straight after each post without processing events, so the observer has to set
// it within the post.
TEST_F(RunCancellationTest, theMeasuringFlagFollowsTheEngine) {
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post("MEASURE_SENSOR_STARTED");
    EXPECT_TRUE(cancels.isMeasureSensorInProgress());
    center.post("MEASURE_SENSOR_COMPLETED");
    EXPECT_FALSE(cancels.isMeasureSensorInProgress());
}

}  // namespace
}  // namespace events_test
