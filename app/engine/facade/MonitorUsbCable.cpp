// The monitor's USB control link on the facade: the plug and unplug handlers,
// the clean-up after an unplug and the observers that reach them.
#include "facade/MonitorUsbCable.h"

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
    // The hub hears of it once the clean-up has run, in the order the link's
    // 3 s wait on the main thread gave them.
    m_usbLink.update(false, [this] {
        postToMain([this] {
            if (m_env.hub) m_env.hub->monitorUSBCablePluggedOut();
        });
    });
}

void OrbelEngine::onMonitorUnplugSettled(std::stop_token) {
    cancelEngineQueues();
    // The manager's engine wrapper is made and released on the start queue, so it is touched only there.
    m_objEngineInitOperationQueue->add([this](std::stop_token) {
        if (m_appManager) m_appManager->UpdateAppInitProgressFlag(true);
    });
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
