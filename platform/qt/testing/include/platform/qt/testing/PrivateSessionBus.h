#pragma once

#include <functional>
#include <string>

#include <sys/types.h>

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

// Handles the main thread's events until `done` holds; false when it did not
// within `longestMilliseconds`.
bool processEventsUntil(const std::function<bool()>& done, int longestMilliseconds = 10000);

}  // namespace platform::qt::testing
