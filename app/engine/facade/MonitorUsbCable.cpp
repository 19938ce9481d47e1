// The monitor's USB control link on the facade: the plug and unplug handlers,
// the clean-up after an unplug and the observers that reach them.
#include "facade/MonitorUsbCable.h"

#include "platform/Clock.h"

#include "facade/OrbelEngine.h"
#include "manager/DIRIAppManager.h"
#include "platform/Logger.h"
#include "usb/MonitorUsbWatcher.h"

namespace app::facade {

void OrbelEngine::monitorUSBCablePluggedNotification() {
    platform::log::plain("OrbelEngine: monitor USB cable plugged in");
    updateIsOrbelMonitorUSBPluggedIn(true);
    if (m_env.hub) m_env.hub->monitorUSBCablePluggedIn();
}

void OrbelEngine::monitorUSBCableUnPluggedNotification() {
    platform::log::plain("OrbelEngine: monitor USB cable unplugged");
    updateIsOrbelMonitorUSBPluggedIn(false);
    if (m_env.hub) m_env.hub->monitorUSBCablePluggedOut();
}

// An unplug waits 3 s on the caller's (main) thread, then cancels the engine
// work queued and has the application manager refuse monitor commands.
void OrbelEngine::updateIsOrbelMonitorUSBPluggedIn(bool pluggedIn) {
    m_usbLink.update(pluggedIn);
    if (pluggedIn) return;
    platform::Clock::sleepFor(kUnplugSettleTime);
    cancelEngineQueues();
    if (m_appManager) m_appManager->UpdateAppInitProgressFlag(true);
}

MonitorUsbCableObservers::MonitorUsbCableObservers(OrbelEngine& engine, platform::NotificationCenter& center)
    : m_center(center) {
    m_observers.push_back(center.addObserver(
        usb::kMonitorUsbPlugged, [&engine](const platform::Notification&) { engine.monitorUSBCablePluggedNotification(); }));
    m_observers.push_back(center.addObserver(usb::kMonitorUsbUnplugged, [&engine](const platform::Notification&) {
        engine.monitorUSBCableUnPluggedNotification();
    }));
}

MonitorUsbCableObservers::~MonitorUsbCableObservers() {
    for (const auto id : m_observers) m_center.removeObserver(id);
}

}  // namespace app::facade
