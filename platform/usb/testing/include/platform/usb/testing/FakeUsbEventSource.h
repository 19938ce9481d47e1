#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/usb/UsbEventSource.h"

namespace platform::usb::testing {

// A USB bus that a test plugs and unplugs by hand. Changes are delivered on
// the calling thread, while the source is started; devices plugged before the
// start are reported then when asked for.
class FakeUsbEventSource final : public UsbEventSource {
public:
    bool start(Handler handler, bool reportPresentDevices) override;
    void stop() override;
    std::optional<std::vector<UsbDevice>> presentDevices() override;

    void plug(UsbDevice device);
    // Removes the device at `location`; false when none is there.
    bool unplug(const std::string& location);
    // The next start fails, as a source that cannot watch does.
    void failNextStart() { m_bFailNextStart = true; }
    bool isStarted() const;

private:
    mutable std::mutex m_mutex;
    std::vector<UsbDevice> m_devices;
    Handler m_handler;
    bool m_bFailNextStart = false;
};

}  // namespace platform::usb::testing
