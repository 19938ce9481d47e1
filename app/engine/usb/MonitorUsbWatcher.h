#pragma once

#include "platform/NotificationCenter.h"
#include "platform/usb/UsbEventSource.h"
#include "usb/InstrumentList.h"
#include "usb/MonitorControlIds.h"

namespace app::usb {

inline constexpr const char* kMonitorUsbPlugged = "MonitorUSBPlugged";
inline constexpr const char* kMonitorUsbUnplugged = "MonitorUSBUnplugged";

// Posts "MonitorUSBPlugged" and "MonitorUSBUnplugged" on the main thread when
// a USB control device of the maker's monitors comes or goes. Devices present
// at the start are not announced.
class MonitorUsbWatcher {
public:
    MonitorUsbWatcher(platform::usb::UsbEventSource& source, MonitorControlIds ids,
                      platform::NotificationCenter& center, MainThreadPost postToMainThread);
    ~MonitorUsbWatcher();
    MonitorUsbWatcher(const MonitorUsbWatcher&) = delete;
    MonitorUsbWatcher& operator=(const MonitorUsbWatcher&) = delete;

    // False when the source cannot watch: nothing is then announced.
    bool start();
    void stop();

private:
    platform::usb::UsbEventSource& m_source;
    const MonitorControlIds m_ids;
    platform::NotificationCenter& m_center;
    MainThreadPost m_postToMainThread;
};

}  // namespace app::usb
