#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Value.h"

namespace platform {

struct Notification {
    std::string name;
    UserInfo userInfo;
    std::string object;  // the sender's identification, empty when it gives none
};

// In-process notifications by name. Delivery is synchronous, on the posting
// thread; observers may be added or removed from any thread, also from inside
// a handler. An observer removed during a delivery is not called after its removal.
class NotificationCenter {
public:
    using ObserverId = std::uint64_t;
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    ObserverId addObserver(std::string name, Handler handler);
    void removeObserver(ObserverId id);
    void post(const Notification& notification);
    void post(std::string name, UserInfo userInfo = {});

private:
    struct Observer;
    std::mutex m_mutex;
    std::vector<std::shared_ptr<Observer>> m_observers;
    ObserverId m_nextId = 1;
};

}  // namespace platform
