#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace app::usb {

// Whether the monitor's USB control link is up: the state the engine facade
// keeps from "MonitorUSBPlugged" and "MonitorUSBUnplugged".
class MonitorUsbLink {
public:
    using Observer = std::function<void(bool isPluggedIn)>;

    // updateIsOrbelMonitorUSBPluggedIn's flag.
    void update(bool isPluggedIn);
    // readIsOrbelMonitorUSBPluggedIn
    bool isPluggedIn() const { return m_bIsPluggedIn.load(); }

    // Called on the updating thread after every update.
    void observe(Observer observer);

private:
    std::atomic<bool> m_bIsPluggedIn{false};
    std::mutex m_observerMutex;
    std::vector<Observer> m_observers;
};

}  // namespace app::usb
