/*
 * Checks when the update manager offers a new version, which requests it makes on the way, and how
 * it behaves when the server is slow, silent or not permitted. The fixture supplies a loopback
 * server and an environment whose answers the tests set before they first use the manager. Time is
 * scaled down, while wait observers still see the unscaled lengths.
 */
#include <gtest/gtest.h>

#include "UpdateFixture.h"
#include "platform/testing/EnvironmentOverrides.h"
#include "shell/ProgramUserDefaults.h"
#include "updates/AutoUpdateWindowController.h"

namespace app::settings::updates::testing {
namespace {

// One row: what the server answers, the state of the program, and whether a window and how many
// requests must follow.
struct CheckCase {
    const char* name;
    QByteArray body;
    int status;
    bool autoUpdate;
    bool relaunched;
    bool screenReader;
    bool windowShown;
    int requests;
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

// UpdateFixture is already a test class, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second test base.
class AutoUpdateCheck : public UpdateFixture, public ::testing::WithParamInterface<CheckCase> {};
class AutoUpdateCheckServer : public UpdateFixture {};

TEST_P(AutoUpdateCheck, ShowsTheWindowOnlyForANewerPublishedVersion) {
    const CheckCase& c = GetParam();
    m_server.serve(c.body, c.status);
    setPreferences(c.autoUpdate, c.relaunched);
    m_screenReader = c.screenReader;

    EXPECT_EQ(manager().shouldShowAutoUpdate(), c.windowShown);
    // No controller exists until a window is needed, so the pointer is checked before its
    // visibility.
    EXPECT_EQ(manager().windowController() != nullptr && manager().windowController()->isVisible(), c.windowShown);
    EXPECT_EQ(m_server.requestCount(), c.requests);
    // A count of zero requests could hide a connection that was opened and left unused, so
    // connections are checked as well.
    if (c.requests == 0) {
        EXPECT_EQ(m_server.connectionCount(), 0);
    }
    EXPECT_EQ(m_notifications, 0);
    EXPECT_TRUE(m_opened.empty());
}

// The installed version is 1.2.3, so just 9.0.0 counts as newer, and the line end after it does no
// harm. A relaunch or a screen reader alone does not stop the check, but both together do. An
// empty text is a valid answer that names no version, so unlike a 404 or a broken UTF-8 byte it is
// not tried again.
INSTANTIATE_TEST_SUITE_P(
    Table, AutoUpdateCheck,
    ::testing::Values(CheckCase{"Newer", "Lumivane_9.0.0.zip\r\n", 200, true, false, false, true, 1},
                      CheckCase{"Equal", "Lumivane_1.2.3.zip", 200, true, false, false, false, 1},
                      CheckCase{"Older", "Lumivane_1.2.2.zip", 200, true, false, false, false, 1},
                      CheckCase{"PreferenceOff", "Lumivane_9.0.0.zip", 200, false, false, false, false, 0},
                      CheckCase{"RelaunchedWithScreenReader", "Lumivane_9.0.0.zip", 200, true, true, true, false, 0},
                      CheckCase{"RelaunchedWithoutScreenReader", "Lumivane_9.0.0.zip", 200, true, true, false, true, 1},
                      CheckCase{"ScreenReaderWithoutRelaunch", "Lumivane_9.0.0.zip", 200, true, false, true, true, 1},
                      // Each failed attempt is followed by the next: three requests.
                      CheckCase{"NotFound", "Lumivane_9.0.0.zip", 404, true, false, false, false, 3},
                      CheckCase{"NotUtf8", "Lumivane_9.0.0.zip\xff", 200, true, false, false, false, 3},
                      CheckCase{"Empty", "", 200, true, false, false, false, 1}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AutoUpdateCheckServer, AsksForTheLinuxTextUnderTheBaseAddress) {
    m_server.serve("Lumivane_1.0.0.zip");
    // The base now ends without a slash, and the expected path shows that one is put between it
    // and the rest.
    m_baseUrl += "mirror";
    EXPECT_FALSE(manager().shouldAutoUpdateApplication());
    EXPECT_EQ(m_server.lastRequestPath().toStdString(), "/mirror/" + kLatestPath);
    EXPECT_EQ(m_routeQuestions, 0);  // a loopback server needs no route
}

TEST_F(AutoUpdateCheckServer, OpensNoConnectionForAnEmptyOrRefusedAddress) {
    std::vector<platform::Clock::Duration> waits;
    // Sees each wait with its unscaled length, so an empty list means that nobody waited for an
    // answer.
    platform::ScopedWaitObserver observer([&](platform::Clock::Duration nominal) { waits.push_back(nominal); });
    for (const char* base : {"", "http://192.0.2.1:9/", "ftp://127.0.0.1/", "file:///tmp/", "not an address"}) {
        m_baseUrl = base;
        EXPECT_FALSE(manager().shouldShowAutoUpdate()) << base;
    }
    EXPECT_TRUE(waits.empty());  // no check was started
    EXPECT_EQ(m_routeQuestions, 0);
    EXPECT_EQ(manager().windowController(), nullptr);
}

TEST_F(AutoUpdateCheckServer, WithoutADefaultRouteFetchesNothing) {
    // An https address is permitted on any host, so the check gets as far as asking for a route,
    // which loopback addresses skip.
    m_baseUrl = "https://192.0.2.1:9/";
    m_route = false;
    EXPECT_FALSE(manager().shouldAutoUpdateApplication());
    // Asked once: a missing route ends the check instead of leading to further attempts.
    EXPECT_EQ(m_routeQuestions, 1);
}

TEST_F(AutoUpdateCheckServer, OfASilentServerAnswersNoWithinTheBound) {
    // The bound of 10 s would shrink to 0.5 s and is raised to the real minimum of 1 s, so the
    // test stays short.
    const platform::ScopedTimeScale fast(0.05);
    LoopbackServer::Answer silent;
    silent.kind = LoopbackServer::Answer::Kind::Silent;
    m_server.setAnswer(silent);
    std::vector<platform::Clock::Duration> waits;
    platform::ScopedWaitObserver observer([&](platform::Clock::Duration nominal) { waits.push_back(nominal); });

    EXPECT_FALSE(manager().shouldShowAutoUpdate());
    EXPECT_EQ(manager().windowController(), nullptr);
    // How many attempts fit into the bound depends on timing, so just the first is certain.
    EXPECT_GE(m_server.requestCount(), 1);
    ASSERT_FALSE(waits.empty());
    // The observer gets the unscaled length, so the real bound can be checked although the test
    // waits less.
    EXPECT_EQ(waits.front(), std::chrono::seconds(10));
}

// The virtual lab scales waits to nothing; the real server still gets its time.
TEST_F(AutoUpdateCheckServer, GetsTheAnswerWhenTheClockDoesNotWait) {
    const platform::ScopedTimeScale lab(0.0);
    m_server.serve("Lumivane_9.0.0.zip");
    EXPECT_TRUE(manager().shouldAutoUpdateApplication());
}

// The check keeps its state alive past the waiter: an answer after the time-out
// writes into that state, not into the finished call (the sanitizers watch).
TEST_F(AutoUpdateCheckServer, AnsweredAfterTheBoundIsDropped) {
    const platform::ScopedTimeScale fast(0.05);  // bound 10 s -> the 1 s real minimum
    LoopbackServer::Answer late;
    late.kind = LoopbackServer::Answer::Kind::AnswerLate;
    late.body = "Lumivane_9.0.0.zip";
    // The answer comes after 1.5 s of real time, past the 1 s wait but well within the 5 s that
    // the transfer may take.
    late.delayMilliseconds = 1500;
    m_server.setAnswer(late);
    UpdateEnvironment slow = environment();
    slow.attemptBound = std::chrono::seconds(100);  // 5 s real: the transfer outlives the wait
    {
        // The inner scope destroys the manager while the server and the environment still exist,
        // so that the checks below run after the late answer was dealt with.
        AutoUpdateManager lateManager(slow);
        EXPECT_FALSE(lateManager.shouldShowAutoUpdate());
        EXPECT_EQ(lateManager.windowController(), nullptr);
    }  // waits for the check, which has read the late answer by now
    // The first transfer was still running when the waiter gave up, so no second attempt was made.
    EXPECT_EQ(m_server.requestCount(), 1);
    EXPECT_EQ(m_notifications, 0);
}

TEST(AutoUpdateDefaults, TheServerAddressComesFromTheProgramsUserDefaultsAndIsEmptyAtFirst) {
    QTemporaryDir home;
    // Points the settings and data folders to a temporary home before any defaults are read, so
    // the user's own files neither affect the test nor get changed.
    platform::testing::EnvironmentOverrides environment;
    environment.set("XDG_CONFIG_HOME", home.path().toStdString());
    environment.set("XDG_DATA_HOME", home.path().toStdString());  // the shared preference store's file
    const UpdateEnvironment defaults = defaultUpdateEnvironment();
    EXPECT_EQ(defaults.serverBaseUrl(), "");
    app::shell::program_defaults::saveStringToUserDefaults("UpdateServerURL", "http://127.0.0.1:1/");
    // The same environment object returns the new address, because serverBaseUrl looks it up at
    // each call and keeps no copy from its creation.
    EXPECT_EQ(defaults.serverBaseUrl(), "http://127.0.0.1:1/");
    EXPECT_EQ(defaults.installedVersion, LUMIVANE_PROJECT_VERSION);
    EXPECT_EQ(defaults.answerBound, std::chrono::seconds(10));
}

}  // namespace
}  // namespace app::settings::updates::testing
