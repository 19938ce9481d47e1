/*
 * Checks how SchedulerService stops, restarts and launches a program, with ownership of a bus name
 * as the sign that it runs. A BusPeer holds or releases the name, a stub program counts its
 * starts, and posts collects the names of the notifications sent. A restart removes the login
 * entry and posts the quit request, then waits on the fake timer for the name to be freed before
 * it writes the entry again and starts the stub. If the name is still owned after 19 seconds, it
 * calls back without starting anything.
 */
#include "shell/automation/SchedulerService.h"

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QTimer>

#include "HelperTestSupport.h"
#include "helpers/LoginItems.h"
#include "helpers/ProgramBusNames.h"
#include "platform/qt/testing/FakeDelayTimer.h"

namespace {

using namespace std::chrono_literals;
using app::automation::SchedulerService;

// The real scheduler's login item and bus name, with a stand-in that owns the
// name and a stub program in its place; the restart's clock is moved by hand.
class SchedulerRestartTest : public helpers_test::HomeFolderTest {
protected:
    void SetUp() override {
        HomeFolderTest::SetUp();
        writeStubProgram("Tidewatch");
        service = std::make_unique<SchedulerService>(
            SchedulerService::tidewatch([this](const platform::Notification& posted) { posts.push_back(posted.name); }),
            timer);
    }
    void TearDown() override {
        // The service goes first, while the home folder it works in is still set up.
        service.reset();
        HomeFolderTest::TearDown();
    }

    // Moves the clock a second at a time, letting the main thread handle its events between.
    void advance(std::chrono::seconds by) {
        // One large step would give the main thread no chance to handle events between the waits
        // of a restart.
        for (std::chrono::seconds moved{}; moved < by; ++moved) {
            timer->advance(1s);
            QCoreApplication::processEvents();
        }
    }
    bool entryExists() const { return std::filesystem::exists(helpers::login_items::entryFile("Tidewatch")); }
    std::string busName() const { return helpers::busNameOf("Tidewatch"); }

    std::shared_ptr<platform::qt::testing::FakeDelayTimer> timer =
        std::make_shared<platform::qt::testing::FakeDelayTimer>();
    std::vector<std::string> posts;
    std::unique_ptr<SchedulerService> service;
};

TEST_F(SchedulerRestartTest, ASchedulerThatQuitsAfterThreeSecondsIsStartedAgainWhileEventsGoOn) {
    helpers_test::BusPeer scheduler;
    ASSERT_TRUE(scheduler.own(busName()));
    writeText(helpers::login_items::entryFile("Tidewatch"), "[Desktop Entry]\n");
    // This shares the fake clock with the restart: the name is freed at 3 s, between the checks at
    // 2 s and 4 s below.
    timer->start(3s, [&] { scheduler.release(busName()); });

    bool finished = false;
    int eventsHandled = 0;
    service->launchSechedulerServiceIfKilled([&] { finished = true; });
    // Runs in the next processEvents call with the clock unmoved, which shows that the restart
    // returned while the name was still owned.
    QTimer::singleShot(0, [&] { ++eventsHandled; });
    QCoreApplication::processEvents();
    EXPECT_EQ(eventsHandled, 1);  // the main thread was not held
    EXPECT_FALSE(finished);
    EXPECT_FALSE(entryExists());  // removed first
    EXPECT_EQ(posts, std::vector<std::string>{"ORBEL_KILL_SCHEDULER_SERVICE"});

    advance(2s);
    EXPECT_FALSE(finished);
    advance(2s);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(entryExists());
    // The callback does not wait for the stub's run to be recorded, so the test goes on handling
    // events until it is.
    EXPECT_TRUE(helpers_test::processEventsUntil([&] { return stubRuns("Tidewatch") == 1; }));
}

TEST_F(SchedulerRestartTest, ASchedulerThatNeverQuitsIsGivenUpAfterNineteenSecondsWithoutAnEntry) {
    helpers_test::BusPeer scheduler;
    ASSERT_TRUE(scheduler.own(busName()));
    bool finished = false;
    service->launchSechedulerServiceIfKilled([&] { finished = true; });
    service->launchSechedulerServiceIfKilled();  // joins the restart under way
    EXPECT_EQ(posts.size(), 1u);
    // The limit is closed in from both sides: still restarting at 18 s, given up at 19 s.
    advance(18s);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(service->isRestarting());
    advance(1s);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(service->isRestarting());
    EXPECT_FALSE(entryExists());
    EXPECT_EQ(stubRuns("Tidewatch"), 0);
    EXPECT_EQ(timer->pendingCount(), 0u);
}

TEST_F(SchedulerRestartTest, ASchedulerThatDoesNotRunIsStartedAtOnce) {
    bool finished = false;
    service->launchSechedulerServiceIfKilled([&] { finished = true; });
    // Nobody owns the name, so there is nothing to wait for: the callback has run before the call
    // returns, and no timer is left.
    EXPECT_TRUE(finished);
    EXPECT_TRUE(entryExists());
    EXPECT_EQ(timer->pendingCount(), 0u);
    EXPECT_TRUE(helpers_test::processEventsUntil([&] { return stubRuns("Tidewatch") == 1; }));
}

TEST_F(SchedulerRestartTest, LaunchingLeavesARunningSchedulerAloneAndRemovingTellsItToQuit) {
    helpers_test::BusPeer scheduler;
    ASSERT_TRUE(scheduler.own(busName()));
    EXPECT_TRUE(service->checkIfSchedulerServiceIsRunning());
    service->launchSchedulerService();
    EXPECT_FALSE(entryExists());
    writeText(helpers::login_items::entryFile("Tidewatch"), "[Desktop Entry]\n");
    service->removeSchedulerService();
    EXPECT_FALSE(entryExists());
    EXPECT_EQ(posts, std::vector<std::string>{"ORBEL_KILL_SCHEDULER_SERVICE"});
    // The peer does not react to the quit request, so the test frees the name itself; the running
    // check follows the name and not the post.
    ASSERT_TRUE(scheduler.release(busName()));
    EXPECT_FALSE(service->checkIfSchedulerServiceIsRunning());
}

}  // namespace
