/*
 * Gives a test process its own bus daemon and the means to wait for bus traffic without fixed
 * sleeps. The bus must be running before the first use of Qt's shared session connection, because
 * Qt reads the address when it connects and then keeps that connection.
 */
#include "platform/qt/testing/PrivateSessionBus.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>

#include "platform/testing/ChildServer.h"

namespace platform::qt::testing {
namespace {

constexpr int kStartLimitMilliseconds = 20000;

}  // namespace

// The environment changes only after the daemon has started. After a failure it still names
// whatever bus it did before, so check isRunning first.
PrivateSessionBus::PrivateSessionBus() {
    const std::string program = platform::testing::ChildServer::findOnPath("dbus-daemon");
    if (program.empty()) {
        m_error = "dbus-daemon is not installed";
        return;
    }
    // The daemon writes its address to descriptor 3, and the line read back becomes the session
    // address. Without --nofork it could leave the child process that is being managed here.
    m_daemon = std::make_unique<platform::testing::ChildServer>(
        program, std::vector<std::string>{"--session", "--nofork", "--nopidfile", "--print-address=3"},
        kStartLimitMilliseconds);
    if (!m_daemon->isRunning()) {
        m_error = "dbus-daemon did not start";
        return;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", m_daemon->line().c_str(), 1);
}

PrivateSessionBus::~PrivateSessionBus() = default;

bool PrivateSessionBus::isRunning() const { return m_daemon && m_daemon->isRunning(); }

bool syncWithBus(const QDBusConnection& bus) {
    // The bus answers in the order it reads; its answer comes after all that came before.
    const QDBusMessage answer = bus.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
    return answer.type() == QDBusMessage::ReplyMessage;
}

bool sendSignalInOrder(const QDBusConnection& bus, const QDBusMessage& signal) {
    return bus.send(signal) && syncWithBus(bus);
}

// The condition is tested before the time limit, so one that already holds succeeds at once. The
// limit is checked only between rounds of events, and a slow handler can overrun it.
bool processEventsUntil(const std::function<bool()>& done, int longestMilliseconds) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > longestMilliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace platform::qt::testing
