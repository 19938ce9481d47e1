#include "lab/harness/LabUsbBus.h"

#include <algorithm>

namespace lab {

using platform::usb::UsbChange;
using platform::usb::UsbDevice;

LabUsbBus::~LabUsbBus() { stop(); }

bool LabUsbBus::start(Handler handler, bool reportPresentDevices) {
    std::lock_guard control(m_controlMutex);
    if (!handler) return false;
    if (m_thread.joinable()) {
        // Only a delivery that a stop from its own handler ended can be joined here.
        const bool ended = m_thread.get_stop_token().stop_requested();
        if (!ended || m_thread.get_id() == std::this_thread::get_id()) return false;
        m_thread.join();
    }
    {
        std::lock_guard lock(m_mutex);
        m_changes.clear();
        if (reportPresentDevices) {
            for (const UsbDevice& device : m_devices) m_changes.emplace_back(UsbChange::Arrived, device);
        }
        m_bIsWatched = true;
    }
    m_thread = std::jthread([this, handler = std::move(handler)](std::stop_token stop) { deliver(stop, handler); });
    return true;
}

void LabUsbBus::stop() {
    std::lock_guard control(m_controlMutex);
    {
        std::lock_guard lock(m_mutex);
        m_bIsWatched = false;
        m_changes.clear();
    }
    if (!m_thread.joinable()) return;
    m_thread.request_stop();
    // Stopped from a handler: the thread ends when the handler returns.
    if (m_thread.get_id() == std::this_thread::get_id()) return;
    m_thread.join();
}

bool LabUsbBus::plug(UsbDevice device) {
    std::lock_guard lock(m_mutex);
    const bool taken = std::any_of(m_devices.begin(), m_devices.end(),
                                   [&](const UsbDevice& plugged) { return plugged.location == device.location; });
    if (device.location.empty() || taken) return false;
    m_devices.push_back(device);
    if (m_bIsWatched) {
        m_changes.emplace_back(UsbChange::Arrived, std::move(device));
        m_wake.notify_one();
    }
    return true;
}

bool LabUsbBus::unplug(const std::string& location) {
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_devices.begin(), m_devices.end(),
                                    [&](const UsbDevice& plugged) { return plugged.location == location; });
    if (location.empty() || found == m_devices.end()) return false;
    UsbDevice removed = std::move(*found);
    m_devices.erase(found);
    if (m_bIsWatched) {
        m_changes.emplace_back(UsbChange::Removed, std::move(removed));
        m_wake.notify_one();
    }
    return true;
}

std::vector<UsbDevice> LabUsbBus::devices() const {
    std::lock_guard lock(m_mutex);
    return m_devices;
}

void LabUsbBus::deliver(std::stop_token stop, Handler handler) {
    for (;;) {
        Change change;
        {
            std::unique_lock lock(m_mutex);
            if (!m_wake.wait(lock, stop, [this] { return !m_changes.empty(); }) || stop.stop_requested()) return;
            change = std::move(m_changes.front());
            m_changes.pop_front();
        }
        handler(change.first, change.second);
    }
}

}  // namespace lab
