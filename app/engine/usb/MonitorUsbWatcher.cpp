/*
 * Filters the source's USB changes down to supported monitor control devices and posts the
 * matching notification name through the main-thread poster.
 */
#include "usb/MonitorUsbWatcher.h"

#include <utility>

namespace app::usb {

MonitorUsbWatcher::MonitorUsbWatcher(platform::usb::UsbEventSource& source, MonitorControlIds ids,
                                     platform::NotificationCenter& center, MainThreadPost postToMainThread)
    : m_source(source), m_ids(ids), m_center(center), m_postToMainThread(std::move(postToMainThread)) {}

// The source's callback captures this, so watching has to stop before the members go.
MonitorUsbWatcher::~MonitorUsbWatcher() { stop(); }

bool MonitorUsbWatcher::start() {
    return m_source.start(
        [this](platform::usb::UsbChange change, const platform::usb::UsbDevice& device) {
            if (!m_ids.isSupportedMonitorControlDevice(device.productId, device.vendorId)) return;
            const char* name = change == platform::usb::UsbChange::Arrived ? kMonitorUsbPlugged : kMonitorUsbUnplugged;
            // Captures the center's address and a constant string, not this, so the task does not
            // depend on the watcher still existing when it runs.
            m_postToMainThread([center = &m_center, name] { center->post(name); });
        },
        false);
}

void MonitorUsbWatcher::stop() { m_source.stop(); }

}  // namespace app::usb
