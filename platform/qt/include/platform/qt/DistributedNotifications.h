#pragma once

#include <memory>
#include <string>

#include "platform/NotificationCenter.h"

namespace platform::qt {

// Notifications between the programs of one user: the signal
// Post(s name, s object, a{sv} userInfo) of the interface
// org.lumivane.Notifications at /org/lumivane/Notifications on the session bus.
//
// User-info values travel as: boolean b, 32-bit integer i, 64-bit integer x,
// real d, text s, date s (ISO 8601 in UTC with milliseconds, read back as a
// date), array av, dictionary a{sv}. Signals of another signature, with values
// of other kinds, or from a process of another user are dropped and logged.
class DistributedNotifications {
public:
    using ObserverId = NotificationCenter::ObserverId;
    using Handler = NotificationCenter::Handler;

    // Made on the main thread, after the application object. Without a session
    // bus it still delivers this process's own posts to its observers.
    DistributedNotifications();
    ~DistributedNotifications();
    DistributedNotifications(const DistributedNotifications&) = delete;
    DistributedNotifications& operator=(const DistributedNotifications&) = delete;

    bool isConnected() const;

    // Observers are called on the main thread. May be used from any thread.
    ObserverId addObserver(std::string name, Handler handler);
    void removeObserver(ObserverId id);

    // Posts from any thread: this process's observers get it once, on the main
    // thread, and the other processes through the bus. False, with nothing
    // posted, when a value cannot travel (an empty value, a real that is not
    // finite); false when the bus did not take it (own observers still get it).
    bool post(const Notification& notification);
    bool post(std::string name, UserInfo userInfo = {}, std::string object = {});

    // From now on, a notification `name` from another process is delivered only
    // when its sender owned the bus name `busName` when it posted it (a sender
    // that ends right after posting is still heard); others are dropped and
    // logged. This process's own posts are delivered as before. Call on the
    // main thread, before the bus can deliver the name.
    void acceptOnlyFromOwnerOf(std::string name, std::string busName);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace platform::qt
