/*
 * Delivers notifications by name to registered handlers, synchronously on the posting thread.
 * addObserver() and removeObserver() change the list under the mutex; post() copies the matching
 * entries under the same mutex and calls them in order of registration after letting go of it. The
 * shared pointers keep an observer alive for a post in progress even when it is removed meanwhile.
 */
#include "platform/NotificationCenter.h"

#include <algorithm>
#include <atomic>

namespace platform {

struct NotificationCenter::Observer {
    ObserverId id;
    std::string name;
    Handler handler;
    std::atomic<bool> active{true};
};

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(std::string name, Handler handler) {
    std::lock_guard lock(m_mutex);
    auto observer = std::make_shared<Observer>();
    observer->id = m_nextId++;
    observer->name = std::move(name);
    observer->handler = std::move(handler);
    m_observers.push_back(observer);
    return observer->id;
}

void NotificationCenter::removeObserver(ObserverId id) {
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_observers.begin(), m_observers.end(),
                                    [id](const auto& observer) { return observer->id == id; });
    if (found != m_observers.end()) {
        (*found)->active.store(false);
        m_observers.erase(found);
    }
}

void NotificationCenter::post(const Notification& notification) {
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& observer : m_observers) {
            if (observer->name == notification.name) {
                matching.push_back(observer);
            }
        }
    }
    // Handlers run without the lock, so they may post, add or remove observers.
    for (const auto& observer : matching) {
        // Checked just before each call, so if the first of two handlers removes the second, the
        // second is skipped although it is already in the copied list.
        if (observer->active.load()) {
            observer->handler(notification);
        }
    }
}

void NotificationCenter::post(std::string name, UserInfo userInfo) {
    post(Notification{std::move(name), std::move(userInfo), {}});
}

}  // namespace platform
