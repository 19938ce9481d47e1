#include <atomic>
#include <thread>

#include <semaphore.h>

#include "RunsTestBench.h"
#include "platform/Logger.h"

namespace runstest {
namespace {

// The count of a named announcement semaphore as another program sees it.
int announcements(const char* name) {
    sem_t* semaphore = ::sem_open(name, 0);
    if (semaphore == SEM_FAILED) return -1;
    int value = -1;
    ::sem_getvalue(semaphore, &value);
    ::sem_close(semaphore);
    return value;
}

// Records when "CALIBRATION_STARTED_NOTIFICATION" arrives and how many start
// announcements had been made by then.
class StartedObserver {
public:
    StartedObserver()
        : m_id(platform::NotificationCenter::defaultCenter().addObserver(
              "CALIBRATION_STARTED_NOTIFICATION", [this](const platform::Notification& notification) {
                  EXPECT_TRUE(notification.userInfo.empty());
                  m_startsSeenAtNotification.push_back(announcements("/semaStartCali"));
              })) {}
    ~StartedObserver() { platform::NotificationCenter::defaultCenter().removeObserver(m_id); }
    std::vector<int> startsSeenAtNotification() const { return m_startsSeenAtNotification; }

private:
    std::vector<int> m_startsSeenAtNotification;
    platform::NotificationCenter::ObserverId m_id;
};

class RunControl : public RunsBench {
protected:
    void TearDown() override {
        platform::log::setObserver({});
        RunsBench::TearDown();
    }
    // The engine logs that it waits for the run once the stop has been asked for.
    void releaseTheHeldReadOnceTheStopWaits() {
        platform::log::setObserver([this](std::string_view line) {
            if (line.find("Wait for the thread to join") != std::string_view::npos) backend->release();
        });
    }
};

TEST_F(RunControl, AStartAnnouncesItselfBeforeTheNotificationAndAFailedStartOnlyAnnounces) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    StartedObserver started;
    backend->holdNextRead(0xC8);  // the run's first register read waits until released
    const int before = announcements("/semaStartCali");
    ASSERT_GE(before, 0);

    EngineThreadHandle handle = 0;
    ASSERT_EQ(manager->StartCalibration(sdrTarget(), &handle), 0);
    EXPECT_NE(handle, 0u);
    ASSERT_EQ(started.startsSeenAtNotification().size(), 1u);
    EXPECT_GE(started.startsSeenAtNotification()[0], before + 1) << "the semaphore is posted first";

    backend->waitUntilHeldReadBegan();
    EngineThreadHandle second = 0;
    EXPECT_EQ(manager->StartCalibration(sdrTarget(), &second), 328) << "the engine is busy with the first run";
    EXPECT_EQ(started.startsSeenAtNotification().size(), 1u) << "no notification for a failed start";
    EXPECT_GE(announcements("/semaStartCali"), before + 2) << "but the announcement";

    const int stopsBefore = announcements("/semaStopCali");
    releaseTheHeldReadOnceTheStopWaits();
    log.clear();
    EXPECT_EQ(manager->StopCalibration(false), 0);
    EXPECT_GE(announcements("/semaStopCali"), stopsBefore + 1);
    const auto entries = log.entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(), "wait 2 s") << "the stop is announced, then waited for";
    EXPECT_FALSE(manager->isApplicationLockHeld());
}

// Without a connection a stop that the user did not ask for still announces
// itself and waits 2 s before it answers 9; a user's stop answers at once.
TEST_F(RunControl, StopsWithoutAConnection) {
    EXPECT_EQ(manager->StopCalibration(false), 9);
    EXPECT_EQ(log.entries(), std::vector<std::string>{"wait 2 s"});
    log.clear();
    EXPECT_EQ(manager->StopCalibration(true), 9);
    EXPECT_EQ(manager->StopValidation(), 9);
    EXPECT_EQ(manager->StartValidation(sdrTarget(), eValidationMethodBasic, nullptr), 9);
    EXPECT_EQ(manager->StartCalibration(sdrTarget(), nullptr), 9);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(manager->SendStopCalibrationSemaphore(), 0);
    EXPECT_EQ(log.entries(), std::vector<std::string>{"wait 2 s"});
}

// The run holds the application lock inside a register read while another
// caller waits for the lock; the stop must not hold the lock itself while it
// waits for the run to end, or both waits would last their whole 20 s.
TEST_F(RunControl, AStopWhileACallerWaitsOnTheLockEndsWithoutTheTwentySecondWait) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    backend->holdNextRead(0xC8);
    EngineThreadHandle handle = 0;
    ASSERT_EQ(manager->StartCalibration(sdrTarget(), &handle), 0);
    backend->waitUntilHeldReadBegan();
    ASSERT_TRUE(manager->isApplicationLockHeld());
    platform::ScopedTimeScale lockWaitsTwoSeconds{0.1};

    std::atomic<int> waiterAnswer{-1};
    std::thread waiter([&] {
        unsigned short current = 0;
        unsigned short maximum = 0;
        waiterAnswer = manager->MCCEngGetOpcodeVal(0x12, current, maximum);
    });
    releaseTheHeldReadOnceTheStopWaits();
    EXPECT_EQ(manager->StopCalibration(true), 0);
    waiter.join();
    EXPECT_EQ(waiterAnswer.load(), 0) << "the waiting caller got the lock when the run let it go";
    EXPECT_FALSE(manager->isApplicationLockHeld());
}

// The run opens the maker's calibrator itself: the start releases it first and waits.
TEST_F(RunControl, AStartWithTheMakersCalibratorReleasesItFirst) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    manager->recordActiveCalibrator(e_CALIBRATOR_KEST, e_MODE_GENERIC);
    EngineThreadHandle handle = 0;
    ASSERT_EQ(manager->StartCalibration(sdrTarget(), &handle), 0);
    EXPECT_EQ(manager->StopCalibration(true), 0);
    ASSERT_FALSE(log.entries().empty());
    EXPECT_EQ(log.entries().front(), "wait 200 ms") << "before the run began";
}

TEST_F(RunControl, CancelAndResetAlwaysAnswerOne) {
    EXPECT_EQ(manager->CancelValidation(), 1) << "without an engine";
    EXPECT_EQ(manager->ResetMonitorToNormalMode(), 1);
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    EXPECT_EQ(manager->CancelValidation(), 1);
    EXPECT_EQ(manager->ResetMonitorToNormalMode(), 1);
}

}  // namespace
}  // namespace runstest
