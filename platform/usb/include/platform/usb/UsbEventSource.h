#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// USB devices as they come and go. One interface with a back end per source:
// the system's (libudev), the virtual lab's, and a fake that tests drive.
namespace platform::usb {

struct UsbDevice {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::string serialNumber;  // empty when the device reports none
    std::string name;          // the device's product text; empty when it reports none
    std::string location;      // where it is attached (the device path); stable while it stays

    bool operator==(const UsbDevice& other) const = default;
};

enum class UsbChange { Arrived, Removed };

class UsbEventSource {
public:
    using Handler = std::function<void(UsbChange change, const UsbDevice& device)>;

    virtual ~UsbEventSource() = default;

    // Delivers every arrival and removal of a USB device to `handler`, one at a
    // time, from the source's own thread (a fake: from the thread that drives
    // it). With `reportPresentDevices` the devices attached at the start come
    // first, as arrivals. A removal carries the record its arrival had, also for
    // a device attached before the start. False, with no delivery, when the
    // source cannot watch, or was started already.
    virtual bool start(Handler handler, bool reportPresentDevices) = 0;

    // Ends delivery: when it returns no handler call runs or will run.
    virtual void stop() = 0;

    // The devices attached now; nothing when the source cannot tell.
    virtual std::optional<std::vector<UsbDevice>> presentDevices() = 0;
};

// The system's USB devices ("usb_device" nodes of the "usb" subsystem) through libudev.
std::unique_ptr<UsbEventSource> makeUdevUsbEventSource();

}  // namespace platform::usb
