/*
 * Stores the new state before calling the observers, and calls a copy of the list outside the
 * lock, so an observer may register another one without deadlocking.
 */
#include "usb/MonitorUsbLink.h"

#include <utility>

namespace app::usb {

void MonitorUsbLink::update(bool isPluggedIn) {
    m_bIsPluggedIn.store(isPluggedIn);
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
