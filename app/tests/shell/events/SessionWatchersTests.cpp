/*
 * Emits sleep, lock and screen saver signals on a private bus and checks what the watchers, and
 * the coordinator that uses them, make of them. Signals travel from the fake services' connection
 * over the bus to the watchers on the session bus, and handlers run only while the test processes
 * events. The first tests record what a single watcher reports. The last one registers the
 * coordinator and follows a wake to the engine's restart and a lock to the end of a run.
 */
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "EventsTestKit.h"
#include "displays/ScreenList.h"
#include "shell/events/SessionWatchers.h"

namespace events_test {
namespace {

const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/_31");

// Stand-ins for logind and the desktop's screen saver: a connection of their
// own on the test's private bus that owns the services' names and emits
// their signals. The program's side listens on the session bus; the test
// hands the same bus in as the system bus.
class FakeDesktopServices {
public:
    FakeDesktopServices() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name())) {
        m_bus.interface()->registerService(QStringLiteral("org.freedesktop.login1"));
        m_bus.interface()->registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
    }
    // `m_bus` still refers to the connection here, so disconnecting by name does not close it yet.
    // Giving the names back explicitly frees them for the next test's services.
    ~FakeDesktopServices() {
        m_bus.interface()->unregisterService(QStringLiteral("org.freedesktop.login1"));
        m_bus.interface()->unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        QDBusConnection::disconnectFromBus(name());
    }

    // logind sends true ahead of the sleep and false after the wake.
    void prepareForSleep(bool sleeping) {
        emitSignal(QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
                   QStringLiteral("PrepareForSleep"), {sleeping});
    }
    void activeChanged(bool active) {
        emitSignal(QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
                   QStringLiteral("ActiveChanged"), {active});
    }
    void session(const QString& path, const QString& signal) {
        emitSignal(path, QStringLiteral("org.freedesktop.login1.Session"), signal, {});
    }

private:
    static QString name() { return QStringLiteral("fake-desktop-services"); }
    // Returns void because the ASSERT macros need it. A failed assertion ends only this helper,
    // and the calling test runs on with the failure recorded.
    void emitSignal(const QString& path, const QString& interface, const QString& signal, const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createSignal(path, interface, signal);
        message.setArguments(arguments);
        // The watchers' match rules must be on the bus before the signal is.
        ASSERT_TRUE(platform::qt::testing::syncWithBus(QDBusConnection::sessionBus()));
        ASSERT_TRUE(platform::qt::testing::sendSignalInOrder(m_bus, message));
    }
    QDBusConnection m_bus;
};

TEST(SessionWatchers, sleepAndWakeFromLogindReachTheHandler) {
    FakeDesktopServices services;
    std::vector<bool> seen;
    app::events::SleepWatcher watcher(QDBusConnection::sessionBus(), [&](bool sleeping) { seen.push_back(sleeping); });
    ASSERT_TRUE(watcher.isWatching());
    services.prepareForSleep(true);
    services.prepareForSleep(false);
    EXPECT_TRUE(platform::qt::testing::processEventsUntil([&] { return seen.size() == 2; }, 5000));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(SessionWatchers, eachLockChangeIsHeardOnceWhicheverServiceTellsOfIt) {
    FakeDesktopServices services;
    std::vector<bool> seen;
    app::events::ScreenLockWatcher watcher(QDBusConnection::sessionBus(), QDBusConnection::sessionBus(), kSessionPath,
                                           [&](bool locked) { seen.push_back(locked); });
    ASSERT_TRUE(watcher.isWatchingScreenSaver());
    ASSERT_TRUE(watcher.isWatchingSession());
    // Both services tell of the same lock, and the unlock belongs to another session's path, so
    // three signals leave one entry.
    services.activeChanged(true);
    services.session(kSessionPath, QStringLiteral("Lock"));
    services.session(QStringLiteral("/org/freedesktop/login1/session/_99"), QStringLiteral("Unlock"));  // another session
    EXPECT_TRUE(platform::qt::testing::processEventsUntil([&] { return !seen.empty(); }, 5000));
    // The condition is never true, so events are processed for the full 200 ms. That gives a wrong
    // second report time to arrive before the list is compared.
    platform::qt::testing::processEventsUntil([] { return false; }, 200);
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    // The session's unlock adds false, the screen saver's false repeats the known state and adds
    // nothing, and its true adds the third entry.
    services.session(kSessionPath, QStringLiteral("Unlock"));
    services.activeChanged(false);
    services.activeChanged(true);
    EXPECT_TRUE(platform::qt::testing::processEventsUntil([&] { return seen.size() == 3; }, 5000));
    platform::qt::testing::processEventsUntil([] { return false; }, 200);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

// The program's wiring: the fake services' signals reach the restart.
class NoScreens final : public app::displays::IScreenList {
public:
    // Gives no list at all, which is not the same as a list without screens.
    std::optional<std::vector<app::displays::ScreenSnapshot>> screens() const override { return std::nullopt; }
};

TEST(SessionWatchers, theCoordinatorRestartsAfterWakeAndCancelsTheRunOnLock) {
    FakeDesktopServices services;
    EventsBench bench;
    NoScreens screens;
    ASSERT_TRUE(bench.coordinator.registerDisplayCallback(screens, QDBusConnection::sessionBus(),
                                                          QDBusConnection::sessionBus(), kSessionPath));

    // A wake alone is enough to schedule the restart; no sleep has to come before it. The restart
    // then waits on the fake timer, so the engine is not stopped until the time is advanced.
    services.prepareForSleep(false);
    ASSERT_TRUE(platform::qt::testing::processEventsUntil([&] { return bench.timer->pendingCount() == 1; }, 5000));
    bench.advance(1100ms);
    EXPECT_EQ(bench.engine.stops, 1);

    // Set only after the restart has been checked, so that the lock below finds an open validation
    // page with a run. That is why the validation, and not a calibration, is expected to stop.
    bench.windows.validationPageOpen = true;
    bench.engine.runInProgress = true;
    services.session(kSessionPath, QStringLiteral("Lock"));
    EXPECT_TRUE(platform::qt::testing::processEventsUntil([&] { return bench.waker.wakes == 1; }, 5000));
    // Awaited apart from the wake-up above, since the test does not rely on which of the two comes
    // first.
    EXPECT_TRUE(platform::qt::testing::processEventsUntil(
        [&] { return bench.runControl.count("stopValidation") == 1; }, 5000));
    // `screens` is destroyed before `bench`, so the coordinator is shut down while the list it was
    // given still exists.
    bench.coordinator.shutDown();
}

}  // namespace
}  // namespace events_test
