#include "usb/MonitorUsbLink.h"

#include <utility>

#include "platform/Clock.h"

namespace app::usb {

MonitorUsbLink::MonitorUsbLink(Cleanup afterUnplug) : m_afterUnplug(std::move(afterUnplug)) {}

void MonitorUsbLink::update(bool isPluggedIn) {
    m_bIsPluggedIn.store(isPluggedIn);
    if (!isPluggedIn) {
        m_queue.add([this](std::stop_token stop) {
            if (!platform::Clock::sleepFor(kUnplugSettleTime, stop)) return;
            if (m_afterUnplug) m_afterUnplug(stop);
        });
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

}  // namespace app::usb
