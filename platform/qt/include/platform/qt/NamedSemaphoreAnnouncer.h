#pragma once

#include <string>

namespace platform::qt {

// A POSIX named semaphore ("/semaStartCali") posted as an announcement for
// outside observers; nothing in the programs waits on it. Created with the
// value 1, for the user alone (mode 0600): another user cannot post it. A
// semaphore that cannot be opened or posted is logged and otherwise ignored.
class NamedSemaphoreAnnouncer {
public:
    explicit NamedSemaphoreAnnouncer(std::string name);
    ~NamedSemaphoreAnnouncer();
    NamedSemaphoreAnnouncer(const NamedSemaphoreAnnouncer&) = delete;
    NamedSemaphoreAnnouncer& operator=(const NamedSemaphoreAnnouncer&) = delete;

    void announce();
    bool isOpen() const { return m_semaphore != nullptr; }

private:
    std::string m_name;
    void* m_semaphore = nullptr;
};

}  // namespace platform::qt
