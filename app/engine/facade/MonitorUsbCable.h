#pragma once

#include <vector>

#include "platform/NotificationCenter.h"

namespace app::facade {

class OrbelEngine;

// The facade's observers of the monitor's USB control link: while this object
// lives, "MonitorUSBPlugged" and "MonitorUSBUnplugged" on `center` (posted on
// the main thread by the monitor USB watcher) reach the facade's handlers.
class MonitorUsbCableObservers {
public:
    MonitorUsbCableObservers(OrbelEngine& engine, platform::NotificationCenter& center);
    ~MonitorUsbCableObservers();
    MonitorUsbCableObservers(const MonitorUsbCableObservers&) = delete;
    MonitorUsbCableObservers& operator=(const MonitorUsbCableObservers&) = delete;

private:
    platform::NotificationCenter& m_center;
    std::vector<platform::NotificationCenter::ObserverId> m_observers;
};

}  // namespace app::facade
