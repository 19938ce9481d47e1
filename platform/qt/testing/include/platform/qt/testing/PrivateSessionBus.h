#pragma once

#include <functional>
#include <string>

#include <sys/types.h>

class QDBusConnection;
class QDBusMessage;

namespace platform::qt::testing {

// A session bus of a test process's own: a private dbus-daemon, with
// $DBUS_SESSION_BUS_ADDRESS pointing at it while the object lives, so that
// tests running side by side never see one another's names and signals.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // False, with the reason in error(), when the daemon did not start.
    bool isRunning() const { return m_daemon > 0; }
    const std::string& error() const { return m_error; }

private:
    pid_t m_daemon = 0;
    std::string m_error;
};

// Sends `signal` on `bus` and waits for the bus to have it. A test that plays
// a service in its own process sends two signals back to back this way: sent
// plainly, the receiving connection of the same process may take them in
// either order, while a separate service's signals always arrive in order.
bool sendSignalInOrder(const QDBusConnection& bus, const QDBusMessage& signal);

// Handles the main thread's events until `done` holds; false when it did not
// within `longestMilliseconds`.
bool processEventsUntil(const std::function<bool()>& done, int longestMilliseconds = 10000);

}  // namespace platform::qt::testing
