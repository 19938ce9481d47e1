#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/usb/UsbEventSource.h"

namespace lab {

// The virtual lab's USB bus: the devices plugged into it now. A device can be
// plugged in or unplugged at any time; while the bus is watched, each change
// reaches the watcher from the bus's own thread, one at a time and in order,
// as a hot-plug of the system's bus does.
class LabUsbBus final : public platform::usb::UsbEventSource {
public:
    LabUsbBus() = default;
    ~LabUsbBus() override;
    LabUsbBus(const LabUsbBus&) = delete;
    LabUsbBus& operator=(const LabUsbBus&) = delete;

    bool start(Handler handler, bool reportPresentDevices) override;
    void stop() override;
    std::optional<std::vector<platform::usb::UsbDevice>> presentDevices() override { return devices(); }

    // Plugs `device` in. False, with no change, when it has no location or a
    // device is plugged in at its location already.
    bool plug(platform::usb::UsbDevice device);
    // Unplugs the device at `location`; its removal carries the record its
    // arrival had. False when no device is there.
    bool unplug(const std::string& location);
    std::vector<platform::usb::UsbDevice> devices() const;

private:
    using Change = std::pair<platform::usb::UsbChange, platform::usb::UsbDevice>;

    void deliver(std::stop_token stop, Handler handler);

    mutable std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::vector<platform::usb::UsbDevice> m_devices;
    std::deque<Change> m_changes;
    bool m_bIsWatched = false;

    std::mutex m_controlMutex;  // start and stop
    std::jthread m_thread;
};

}  // namespace lab
