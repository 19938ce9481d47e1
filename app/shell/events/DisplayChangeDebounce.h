#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/qt/MainThreadDispatcher.h"
#include "shell/events/DisplayChangeCount.h"
#include "shell/events/EventPorts.h"

namespace app::shell {
class PreferenceManager;
}

namespace app::events {

class EngineRestart;

// The application delegate's side of display and monitor-cable events: it
// keeps a 15 s window that marks a recent display change, delays the handling
// so that a burst of events becomes one restart (8 s after the last display
// change, at once during a run; 12 s after a cable plug-in, 2 s after an
// unplug), then closes the full-screen pages and hands over to the engine
// restart. Everything runs on the main thread.
class DisplayChangeDebounce {
public:
    // Kinds of startDisplayChangeEventHandling.
    enum Kind : int { kDisplayReconfiguration = 0, kMonitorUsbUnplugged = 1, kMonitorUsbPluggedIn = 2 };

    struct Ports {
        IEngineRestartPort& engine;
        IShellWindows& windows;
        EngineRestart& restart;
        // Where an automatic calibration interrupted by a display change is recorded; may be null.
        app::shell::PreferenceManager* preferences = nullptr;
    };

    DisplayChangeDebounce(Ports ports, platform::qt::MainThreadDispatcher& dispatcher, DisplayChangeCount& changes);
    ~DisplayChangeDebounce();
    DisplayChangeDebounce(const DisplayChangeDebounce&) = delete;
    DisplayChangeDebounce& operator=(const DisplayChangeDebounce&) = delete;

    // One display's reconfiguration with its change flags.
    void displayReconfigurationCallback(std::uint32_t flags);
    // The monitor's USB cable: YES plugged in, NO unplugged (also a resolution change).
    void triggerDisplayChangeEvent(bool pluggedIn);
    void startDisplayChangeEventHandling(int kind);

    void handleDisplayChangeEvent();
    void handleUSBPlugInEvent();
    void handleUSBPlugOutEvent();

    // YES from any reconfiguration until 15 s after the last one.
    bool isDisplayChangeTriggered() const { return m_bDisplayChangeTriggered; }
    std::uint32_t displayChangeCount() const { return m_changes.count.load(); }
    // Whether a delayed handling is armed (display change or plug-in).
    bool isHandlingPending() const { return m_pendingHandling.has_value(); }

    // Shut-down: cancels every pending timer, the unplug timers included.
    void shutDown();

private:
    void showAnimationSoon();
    void recordInterruptedAutoCalibration();
    void cancelPendingHandling();

    Ports m_ports;
    platform::qt::MainThreadDispatcher& m_dispatcher;
    DisplayChangeCount& m_changes;
    bool m_bDisplayChangeTriggered = false;
    std::optional<platform::qt::DispatchHandle> m_peakBrightnessTimer;
    std::optional<platform::qt::DispatchHandle> m_pendingHandling;
    // Unplug timers are kept only so that shut-down can cancel them.
    std::vector<platform::qt::DispatchHandle> m_unplugTimers;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace app::events
