#pragma once

#include <functional>
#include <memory>
#include <string>

class QDBusConnection;
class QDBusMessage;

namespace platform::testing {
class ChildServer;
}

namespace platform::qt::testing {

// A session bus of a test process's own: a private dbus-daemon, with
// $DBUS_SESSION_BUS_ADDRESS pointing at it while the object lives, so that
// tests running side by side never see one another's names and signals. The
// daemon ends with the object, or with the test process if that ends first.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // False, with the reason in error(), when the daemon did not start.
    bool isRunning() const;
    const std::string& error() const { return m_error; }

private:
    std::unique_ptr<platform::testing::ChildServer> m_daemon;
    std::string m_error;
};

// Waits until the bus daemon has read everything `bus` sent before: Qt adds a
// signal's match rule without waiting for the bus, so a signal sent right
// after a receiver connected may reach the bus before the receiver's rule.
bool syncWithBus(const QDBusConnection& bus);

// Sends `signal` on `bus` and waits for the bus to have it, so that a test
// playing a service in its own process sends back-to-back signals in order.
bool sendSignalInOrder(const QDBusConnection& bus, const QDBusMessage& signal);

// Handles the main thread's events until `done` holds; false when it did not
// within `longestMilliseconds`.
bool processEventsUntil(const std::function<bool()>& done, int longestMilliseconds = 10000);

}  // namespace platform::qt::testing
