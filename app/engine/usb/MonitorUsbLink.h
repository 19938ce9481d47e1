#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>

#include "platform/qt/SerialWorkQueue.h"

namespace app::usb {

// Whether the monitor's USB control link is up: the state the engine facade
// keeps from "MonitorUSBPlugged" and "MonitorUSBUnplugged". After an unplug
// the link's own work queue waits 3 s (on the platform clock), then runs the
// facade's clean-up (cancel its queued engine work, have the application
// manager refuse monitor commands), so the caller's thread never blocks.
class MonitorUsbLink {
public:
    using Cleanup = std::function<void(std::stop_token)>;
    using Observer = std::function<void(bool isPluggedIn)>;

    explicit MonitorUsbLink(Cleanup afterUnplug);

    // updateIsOrbelMonitorUSBPluggedIn. For an unplug, `afterCleanup` runs on
    // the link's queue once the clean-up has run (not at all when shutDown cut
    // the wait short).
    void update(bool isPluggedIn, std::function<void()> afterCleanup = {});
    // readIsOrbelMonitorUSBPluggedIn
    bool isPluggedIn() const { return m_bIsPluggedIn.load(); }

    // Called on the updating thread after every update.
    void observe(Observer observer);

    // Cuts a pending clean-up short and waits for a running one; later unplugs
    // only change the flag. For the owner's destruction, before what the
    // clean-up uses goes.
    void shutDown();

    static constexpr std::chrono::seconds kUnplugSettleTime{3};

private:
    std::atomic<bool> m_bIsPluggedIn{false};
    Cleanup m_afterUnplug;
    std::mutex m_observerMutex;
    std::vector<Observer> m_observers;
    std::mutex m_queueMutex;
    std::unique_ptr<platform::qt::SerialWorkQueue> m_queue;  // last: its thread ends before the rest goes
};

}  // namespace app::usb
