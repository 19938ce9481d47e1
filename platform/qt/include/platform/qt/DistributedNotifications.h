#pragma once

#include <functional>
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
// date), array av, dictionary a{sv}. A signal of another signature, with a value
// of another kind (or a real that is not finite), or from a sender that is not
// known to be a process of this user is not delivered: it goes, when its name
// can be read, to the refusal observers of that name, else it is only logged.
class DistributedNotifications {
public:
    using ObserverId = NotificationCenter::ObserverId;
    using Handler = NotificationCenter::Handler;

    // A notification of another process that was not delivered, and why.
    struct Refusal {
        enum class Reason {
            UnreadableUserInfo,  // its arguments or a user-info value are of no kind the programs use
            SenderLeft,          // the sender left the bus before the bus could say whose it is
            SenderUnknown,       // the bus did not say whose the sender is
            OtherUser,           // the sender is a process of another user
        };
        std::string name;
        Reason reason = Reason::UnreadableUserInfo;
        std::string detail;  // for the log
    };
    using RefusalHandler = std::function<void(const Refusal&)>;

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

    // Refusals of notifications `name`, on the main thread. May be used from any thread.
    ObserverId addRefusalObserver(std::string name, RefusalHandler handler);
    void removeRefusalObserver(ObserverId id);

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
