#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QDBusConnection>
#include <QString>

#include "platform/qt/MainThreadDispatcher.h"
#include "shell/events/DisplayChangeCount.h"
#include "shell/events/DisplayChangeDebounce.h"
#include "shell/events/EngineRestart.h"
#include "shell/events/EventPorts.h"
#include "shell/events/KestCalibratorReset.h"
#include "shell/events/RunCancellation.h"

namespace app::displays {
class IScreenList;
}

namespace app::events {

class DisplayChangeSource;
class HotKeys;
class IDisplayWaker;
class ScreenLockWatcher;
class SleepWatcher;

// The program's display, power and key event handling in one place: the
// delegate's debounce, the engine restart, the cancel protocols and the
// maker's calibrator reselection, fed by the Linux event sources.
class DisplayEventCoordinator {
public:
    struct Ports {
        IEngineRestartPort& engine;
        IShellWindows& windows;
        IRunControlPort& runControl;
        IInstrumentPort& instruments;
        IDisplayWaker& waker;
        app::shell::PreferenceManager* preferences = nullptr;
    };

    DisplayEventCoordinator(Ports ports, platform::qt::MainThreadDispatcher& dispatcher);
    ~DisplayEventCoordinator();
    DisplayEventCoordinator(const DisplayEventCoordinator&) = delete;
    DisplayEventCoordinator& operator=(const DisplayEventCoordinator&) = delete;

    // The hot keys (application shortcuts); false when they are not available.
    bool registerHotKeys();
    void removeEventMonitors();
    // The Linux event sources of display, power and lock changes: Qt's screens
    // (read through `screens`, which must outlive this object), logind's sleep
    // and session lock signals on `systemBus` (`sessionPath`: this program's
    // logind session), the screen saver on `sessionBus`. A source that cannot
    // be followed is logged and left out; false when none can.
    bool registerDisplayCallback(const displays::IScreenList& screens, const QDBusConnection& sessionBus,
                                 const QDBusConnection& systemBus, std::optional<QString> sessionPath);
    void unregisterDisplayCallback();
    // Drops every pending delayed handling and timer, the unplug handlings included.
    void cancelPendingDisplayChange();

    // Shut-down: all of the above.
    void shutDown();

    DisplayChangeDebounce& debounce() { return m_debounce; }
    EngineRestart& restart() { return m_restart; }
    RunCancellation& cancels() { return m_cancels; }
    KestCalibratorReset& kestCalibrator() { return m_kest; }
    // The delegate's count of display changes not yet taken up by a restart
    // (the engine facade's start reads it on its own queue).
    std::uint32_t pendingDisplayChanges() const { return m_changes.count.load(); }

    // Sleep (true) or wake (false); lock (true) or unlock (false).
    void onPrepareForSleep(bool sleeping);
    void onScreenLockChanged(bool locked);

private:
    DisplayChangeCount m_changes;
    RunCancellation m_cancels;
    EngineRestart m_restart;
    DisplayChangeDebounce m_debounce;
    KestCalibratorReset m_kest;
    IShellWindows& m_windows;
    std::unique_ptr<DisplayChangeSource> m_displaySource;
    std::unique_ptr<SleepWatcher> m_sleepWatcher;
    std::unique_ptr<ScreenLockWatcher> m_lockWatcher;
    std::unique_ptr<HotKeys> m_hotKeys;
};

}  // namespace app::events
