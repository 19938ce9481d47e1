#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>

#include "updates/ScreenReader.h"

namespace app::settings::updates {
namespace {

// The accessibility bus's status object as AT-SPI publishes it.
class FakeAccessibilityStatus : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Status")
    Q_PROPERTY(bool ScreenReaderEnabled READ screenReaderEnabled)
public:
    explicit FakeAccessibilityStatus(bool on) : m_on(on) {}
    // Qt calls this when a client reads the exported property over D-Bus.
    bool screenReaderEnabled() const { return m_on; }

private:
    bool m_on;
};

// Asked from another thread while this one serves the fake.
bool askWhileServing() {
    // launch::async forces a real second thread. A deferred call would run inside get(), when
    // nobody is left to serve the property.
    auto answer = std::async(std::launch::async, [] { return isScreenReaderEnabled(); });
    while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    return answer.get();
}

TEST(AutoUpdateScreenReader, ReadsTheAccessibilityBusStatusAndIsOffWithoutIt) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Must come first: interface() is of use only on a connected bus. The second check avoids
    // competing for a name that a running desktop already owns.
    if (!bus.isConnected()) GTEST_SKIP() << "no session bus";
    if (bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus"))) GTEST_SKIP() << "a real accessibility bus runs";

    EXPECT_FALSE(askWhileServing());
    // The second round tells a service that says "off" from a missing one, and fails if the answer
    // of the first round was kept.
    for (bool on : {true, false}) {
        FakeAccessibilityStatus status(on);
        // The object is registered before the name, so no client can find the service without its
        // status object.
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/a11y/bus"), &status, QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.a11y.Bus")));
        EXPECT_EQ(askWhileServing(), on);
        // Frees the name and path for the next round, before `status` goes out of scope.
        bus.unregisterService(QStringLiteral("org.a11y.Bus"));
        bus.unregisterObject(QStringLiteral("/org/a11y/bus"));
    }
}

}  // namespace
}  // namespace app::settings::updates

#include "ScreenReaderTests.moc"
