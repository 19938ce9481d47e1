/*
 * Tests the sleep inhibitor over a real D-Bus connection on a private bus, so the desktop's own
 * screen saver is not touched. The bus and the application object live for the whole suite, while
 * a test that needs the service starts a fake one for its own duration. Requests leave through the
 * client connection and reach the fake on another thread, whose records the test then compares
 * with the inhibitor's answers.
 */
#include "engine/values/DisplaySleepInhibitor.h"

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QThread>

#include "FakeScreenSaver.h"
#include "platform/qt/testing/PrivateSessionBus.h"

namespace {

using app::values::DisplaySleepInhibitor;

// A private bus for these tests and the application object QtDBus needs.
class PrivateBus {
public:
    static QString address() { return s_address; }

    // The order matters: the address is read from the environment once the bus runs, and the
    // application object comes last. If the bus fails, the ASSERT leaves only this function and
    // the address stays empty.
    static void start() {
        s_bus = std::make_unique<platform::qt::testing::PrivateSessionBus>();
        ASSERT_TRUE(s_bus->isRunning()) << s_bus->error();
        s_address = QString::fromUtf8(std::getenv("DBUS_SESSION_BUS_ADDRESS"));
        // QCoreApplication keeps references to argc and argv, so they must outlive this function.
        static int argc = 1;
        static char name[] = "app_values_tests";
        static char* argv[] = {name, nullptr};
        s_application = std::make_unique<QCoreApplication>(argc, argv);
    }

    static void stop() {
        // The application goes first, while the bus it may still be connected to is running.
        s_application.reset();
        s_bus.reset();
    }

private:
    static inline QString s_address;
    static inline std::unique_ptr<platform::qt::testing::PrivateSessionBus> s_bus;
    static inline std::unique_ptr<QCoreApplication> s_application;
};

// The fake service answers on its own connection and thread, as a desktop would.
class ScreenSaverService {
public:
    ScreenSaverService() {
        m_thread.start();
        // With the object on its own thread, its slots run there and can answer while the test's
        // thread is blocked waiting for a reply.
        m_service.moveToThread(&m_thread);
        m_bus = QDBusConnection::connectToBus(PrivateBus::address(), QStringLiteral("screensaver"));
        m_bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &m_service,
                             QDBusConnection::ExportAllSlots);
        m_registered = m_bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
    }
    // The name and object are withdrawn first so that no new call comes in. The thread must then
    // have ended before the members are destroyed, since destroying a running QThread is fatal.
    ~ScreenSaverService() {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
        QDBusConnection::disconnectFromBus(QStringLiteral("screensaver"));
        m_thread.quit();
        m_thread.wait();
    }
    bool isRegistered() const { return m_registered; }
    const FakeScreenSaver& calls() const { return m_service; }

private:
    QThread m_thread;
    FakeScreenSaver m_service;
    QDBusConnection m_bus{QString()};
    bool m_registered = false;
};

class DisplaySleepInhibitorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PrivateBus::start(); }
    static void TearDownTestSuite() { PrivateBus::stop(); }
    // Turns a failed suite setup into a failure of each test, as start() cannot stop them itself.
    void SetUp() override { ASSERT_FALSE(PrivateBus::address().isEmpty()); }
    static QDBusConnection clientBus() {
        return QDBusConnection::connectToBus(PrivateBus::address(), QStringLiteral("client"));
    }
};

// The second disable call succeeds without a second Inhibit, so one release is enough, and it must
// carry the cookie the service handed out.
TEST_F(DisplaySleepInhibitorTest, HoldsOneInhibitAndReleasesItWithItsCookie) {
    ScreenSaverService service;
    ASSERT_TRUE(service.isRegistered());
    DisplaySleepInhibitor inhibitor(clientBus());

    EXPECT_TRUE(inhibitor.disableScreenSleep());
    EXPECT_TRUE(inhibitor.disableScreenSleep());
    EXPECT_TRUE(inhibitor.enableScreenSleep());

    const auto inhibits = service.calls().inhibits();
    ASSERT_EQ(inhibits.size(), 1U);
    EXPECT_EQ(inhibits[0].application, "Lumivane");
    EXPECT_EQ(inhibits[0].reason, "Calibration");
    EXPECT_EQ(service.calls().releases(), std::vector<std::uint32_t>{inhibits[0].cookie});
    EXPECT_FALSE(inhibitor.heldCookie().has_value());
}

TEST_F(DisplaySleepInhibitorTest, ReleasesNothingItDoesNotHold) {
    ScreenSaverService service;
    DisplaySleepInhibitor inhibitor(clientBus());
    EXPECT_FALSE(inhibitor.enableScreenSleep());
    EXPECT_TRUE(inhibitor.disableScreenSleep());
    EXPECT_TRUE(inhibitor.enableScreenSleep());
    EXPECT_FALSE(inhibitor.enableScreenSleep());
    EXPECT_EQ(service.calls().inhibits().size(), 1U);
    EXPECT_EQ(service.calls().releases().size(), 1U);
}

// No service object is created here, so nobody owns the name on the bus and there is no cookie to
// hold.
TEST_F(DisplaySleepInhibitorTest, SkipsTheRequestWithoutAScreenSaverService) {
    DisplaySleepInhibitor inhibitor(clientBus());
    EXPECT_FALSE(inhibitor.disableScreenSleep());
    EXPECT_FALSE(inhibitor.heldCookie().has_value());
    EXPECT_FALSE(inhibitor.enableScreenSleep());
}

}  // namespace
