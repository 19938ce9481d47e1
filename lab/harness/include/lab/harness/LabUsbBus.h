#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/usb/UsbEventSource.h"

namespace lab {

// The virtual lab's USB bus: the devices plugged into it now. A device can be
// plugged in or unplugged at any time; while the bus is watched, each change
// reaches the watcher from the bus's own thread, one at a time and in order,
// as a hot-plug of the system's bus does.
//
// The bus is itself one source; newSource() gives further ones, so that
// several watchers can follow it (the program's instrument and monitor
// watchers), each on a thread of its own.
class LabUsbBus final : public platform::usb::UsbEventSource {
public:
    using Listener = std::function<void(platform::usb::UsbChange change, const platform::usb::UsbDevice& device)>;

    LabUsbBus();
    ~LabUsbBus() override;
    LabUsbBus(const LabUsbBus&) = delete;
    LabUsbBus& operator=(const LabUsbBus&) = delete;

    bool start(Handler handler, bool reportPresentDevices) override;
    void stop() override;
    std::optional<std::vector<platform::usb::UsbDevice>> presentDevices() override { return devices(); }

    // A further source on this bus, delivering the same changes from a thread
    // of its own once started. The bus must outlive it.
    std::unique_ptr<platform::usb::UsbEventSource> newSource();

    // Plugs `device` in. False, with no change, when it has no location or a
    // device is plugged in at its location already.
    bool plug(platform::usb::UsbDevice device);
    // Unplugs the device at `location`; its removal carries the record its
    // arrival had. False when no device is there.
    bool unplug(const std::string& location);
    std::vector<platform::usb::UsbDevice> devices() const;

    // Listeners hear every change as it is made, on the thread that makes it
    // and before any watcher does (the lab's own devices follow their cable
    // so). A listener must not call the bus.
    using ListenerId = std::uint64_t;
    ListenerId addListener(Listener listener);
    // Once it returns, the listener is not called again.
    void removeListener(ListenerId id);

private:
    class Watch;

    mutable std::mutex m_mutex;  // the devices, the listener and the watches taking changes
    std::vector<platform::usb::UsbDevice> m_devices;
    std::vector<std::pair<ListenerId, Listener>> m_listeners;
    ListenerId m_nextListener = 1;
    std::vector<Watch*> m_watches;
    std::unique_ptr<Watch> m_ownWatch;  // last: it stops before the rest goes
};

}  // namespace lab
