#pragma once

#include <mutex>
#include <vector>

#include "platform/usb/UsbEventSource.h"

namespace app::usb {

// The virtual lab's USB bus: its instruments are attached from the start and stay.
class LabUsbEventSource final : public platform::usb::UsbEventSource {
public:
    explicit LabUsbEventSource(std::vector<platform::usb::UsbDevice> devices) : m_devices(std::move(devices)) {}

    bool start(Handler handler, bool reportPresentDevices) override;
    void stop() override;
    std::optional<std::vector<platform::usb::UsbDevice>> presentDevices() override { return m_devices; }

private:
    const std::vector<platform::usb::UsbDevice> m_devices;
    std::mutex m_mutex;
    bool m_bIsStarted = false;
};

// The lab's instruments as USB devices: one for each kit that finds the lab's
// instrument, and the CR series and built-in sensor where a serial port
// stands in for them.
std::vector<platform::usb::UsbDevice> labInstrumentDevices();

}  // namespace app::usb
