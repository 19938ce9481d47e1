#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <stop_token>
#include <vector>

#include "platform/qt/SerialWorkQueue.h"

namespace app::usb {

// Whether the monitor's USB control link is up: the state the engine facade
// keeps from "MonitorUSBPlugged" and "MonitorUSBUnplugged". After an unplug
// the link's own work queue waits 3 s (on the platform clock), then runs the
// facade's clean-up (cancel and drop its queues, mark the application as
// starting), so the caller's thread never blocks.
class MonitorUsbLink {
public:
    using Cleanup = std::function<void(std::stop_token)>;
    using Observer = std::function<void(bool isPluggedIn)>;

    explicit MonitorUsbLink(Cleanup afterUnplug);

    // updateIsOrbelMonitorUSBPluggedIn
    void update(bool isPluggedIn);
    // readIsOrbelMonitorUSBPluggedIn
    bool isPluggedIn() const { return m_bIsPluggedIn.load(); }

    // Called on the updating thread after every update.
    void observe(Observer observer);

    static constexpr std::chrono::seconds kUnplugSettleTime{3};

private:
    std::atomic<bool> m_bIsPluggedIn{false};
    Cleanup m_afterUnplug;
    std::mutex m_observerMutex;
    std::vector<Observer> m_observers;
    platform::qt::SerialWorkQueue m_queue;  // last: its thread ends before the rest goes
};

}  // namespace app::usb
