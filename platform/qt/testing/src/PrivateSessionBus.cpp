#include "platform/qt/testing/PrivateSessionBus.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <signal.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>

namespace platform::qt::testing {

PrivateSessionBus::PrivateSessionBus() {
    FILE* daemon = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    if (daemon == nullptr) {
        m_error = "dbus-daemon cannot be run";
        return;
    }
    char address[512] = {};
    char pid[32] = {};
    const bool started = std::fgets(address, sizeof address, daemon) && std::fgets(pid, sizeof pid, daemon);
    pclose(daemon);
    if (!started) {
        m_error = "dbus-daemon did not start";
        return;
    }
    address[std::strcspn(address, "\n")] = '\0';
    m_daemon = static_cast<pid_t>(std::atol(pid));
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address, 1);
}

PrivateSessionBus::~PrivateSessionBus() {
    if (m_daemon > 0) ::kill(m_daemon, SIGTERM);
}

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
