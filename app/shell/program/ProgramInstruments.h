#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "usb/CalibratorLinkList.h"
#include "usb/InstrumentList.h"
#include "usb/InstrumentWatcher.h"
#include "usb/MonitorControlIds.h"

namespace platform {
class NotificationCenter;
}
namespace platform::usb {
class UsbEventSource;
}
namespace app::facade {
class OrbelEngine;
}
namespace lab {
class LabApplication;
}

namespace app::program {

// The program's attached instruments: the lab's USB bus on the virtual lab
// (the lab's instruments plugged into it first), the system's (udev)
// otherwise, followed by the hot-plug watcher into the list the set-up tabs
// show ("CalibratorListUpdated" on `center`).
class ProgramInstruments {
public:
    // `monitorControl`: the maker's monitor-control devices, whose removal is
    // not an instrument's; null when the product data names none.
    ProgramInstruments(facade::OrbelEngine& engine, platform::NotificationCenter& center,
                       usb::MainThreadPost postToMainThread, lab::LabApplication* lab,
                       const usb::MonitorControlIds* monitorControl);
    ~ProgramInstruments();
    ProgramInstruments(const ProgramInstruments&) = delete;
    ProgramInstruments& operator=(const ProgramInstruments&) = delete;

    // The engine's start: the watcher once (it reports what is attached), then
    // the list rebuilt from the devices present after every start.
    void startWatcher();
    void enumerate();
    // Stops the watcher for good (no later start begins it again); its thread has
    // ended on return, so nothing it delivers reaches the engine after this.
    void stopWatching();

    // "Header" first, then each attached instrument; a copy taken under the list's lock.
    std::vector<usb::ColorimeterDeviceDescription> snapshot() const;
    std::vector<std::string> names() const;
    // The USB devices on the watched bus now; none when it cannot be read.
    std::vector<platform::usb::UsbDevice> presentDevices() const;

    usb::InstrumentList& list() { return *m_list; }
    const usb::InstrumentList& list() const { return *m_list; }

private:
    class Host;
    std::unique_ptr<Host> m_host;
    std::shared_ptr<platform::usb::UsbEventSource> m_source;
    usb::SerialPortFinder m_findSerialPort;
    std::unique_ptr<usb::InstrumentList> m_list;
    std::unique_ptr<usb::InstrumentWatcher> m_watcher;  // last: it stops before the list goes
    std::mutex m_watchMutex;  // the watcher's start and stop, from the engine's queue and the main thread
    bool m_watching = false;
    bool m_stopped = false;
};

}  // namespace app::program
