#include "usb/MonitorUsbLink.h"

#include <utility>

#include "platform/Clock.h"

namespace app::usb {

MonitorUsbLink::MonitorUsbLink(Cleanup afterUnplug)
    : m_afterUnplug(std::move(afterUnplug)), m_queue(std::make_unique<platform::qt::SerialWorkQueue>()) {}

void MonitorUsbLink::update(bool isPluggedIn, std::function<void()> afterCleanup) {
    m_bIsPluggedIn.store(isPluggedIn);
    if (!isPluggedIn) {
        std::lock_guard lock(m_queueMutex);
        if (m_queue) {
            m_queue->add([this, afterCleanup = std::move(afterCleanup)](std::stop_token stop) {
                if (!platform::Clock::sleepFor(kUnplugSettleTime, stop)) return;
                if (m_afterUnplug) m_afterUnplug(stop);
                if (afterCleanup) afterCleanup();
            });
        }
    }
    std::vector<Observer> observers;
    {
        std::lock_guard lock(m_observerMutex);
        observers = m_observers;
    }
    for (const Observer& observer : observers) observer(isPluggedIn);
}

void MonitorUsbLink::observe(Observer observer) {
    std::lock_guard lock(m_observerMutex);
    m_observers.push_back(std::move(observer));
}

void MonitorUsbLink::shutDown() {
    std::unique_ptr<platform::qt::SerialWorkQueue> queue;
    {
        std::lock_guard lock(m_queueMutex);
        queue = std::move(m_queue);
    }
    queue.reset();  // cancels the pending clean-ups and waits for a running one
}

}  // namespace app::usb
