/*
 * Keeps a list of plugged devices and, while a handler is set, calls it on the caller's own
 * thread. Being started is nothing more than `m_handler` being set. The mutex covers the list and
 * the handler, but the handler is called from a copy after the mutex is released, so it may itself
 * call `plug`, `unplug` or `stop` without locking up.
 */
#include "platform/usb/testing/FakeUsbEventSource.h"

#include <algorithm>
#include <utility>

namespace platform::usb::testing {

bool FakeUsbEventSource::start(Handler handler, bool reportPresentDevices) {
    std::vector<UsbDevice> present;
    {
        std::lock_guard lock(m_mutex);
        // The armed failure is used up only when the first two checks pass: a start refused for a
        // running source or an empty handler leaves it for the next one.
        if (m_handler || !handler || std::exchange(m_bFailNextStart, false)) return false;
        m_handler = handler;
        if (reportPresentDevices) present = m_devices;
    }
    for (const UsbDevice& device : present) handler(UsbChange::Arrived, device);
    return true;
}

void FakeUsbEventSource::stop() {
    std::lock_guard lock(m_mutex);
    m_handler = nullptr;
}

std::optional<std::vector<UsbDevice>> FakeUsbEventSource::presentDevices() {
    std::lock_guard lock(m_mutex);
    return m_devices;
}

void FakeUsbEventSource::plug(UsbDevice device) {
    Handler handler;
    {
        std::lock_guard lock(m_mutex);
        m_devices.push_back(device);
        handler = m_handler;
    }
    if (handler) handler(UsbChange::Arrived, device);
}

bool FakeUsbEventSource::unplug(const std::string& location) {
    Handler handler;
    UsbDevice removed;
    {
        std::lock_guard lock(m_mutex);
        const auto found = std::find_if(m_devices.begin(), m_devices.end(),
                                        [&](const UsbDevice& device) { return device.location == location; });
        if (found == m_devices.end()) return false;
        removed = *found;
        m_devices.erase(found);
        handler = m_handler;
    }
    if (handler) handler(UsbChange::Removed, removed);
    return true;
}

bool FakeUsbEventSource::isStarted() const {
    std::lock_guard lock(m_mutex);
    return static_cast<bool>(m_handler);
}

}  // namespace platform::usb::testing
