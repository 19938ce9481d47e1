/*
 * Wires the event sources to the objects that act on them. Screen changes go to the debounce,
 * which passes them to the engine restart after its delay; sleep, wake, lock and unlock go to the
 * restart directly. Debounce and restart share one change count, owned here. Shutting down goes
 * against that flow: sources first, then timers.
 */
#include "shell/events/DisplayEventCoordinator.h"

#include "shell/events/DisplayChangeSource.h"
#include "shell/events/DisplayWaker.h"
#include "shell/events/HotKeys.h"
#include "shell/events/SessionWatchers.h"

namespace app::events {

// The members are built in the order of their declaration, and that order matters: the restart
// takes references to the count and the cancels, the debounce to the count and the restart. Each
// must be declared after what it refers to, which also makes it be destroyed before it.
DisplayEventCoordinator::DisplayEventCoordinator(Ports ports, platform::qt::MainThreadDispatcher& dispatcher)
    : m_cancels({ports.engine, ports.windows, ports.runControl}, dispatcher),
      m_restart({ports.engine, ports.windows, ports.instruments, m_cancels, ports.waker}, dispatcher, m_changes),
      m_debounce({ports.engine, ports.windows, m_restart, ports.preferences}, dispatcher, m_changes),
      m_kest(ports.instruments, dispatcher),
      m_windows(ports.windows) {}

DisplayEventCoordinator::~DisplayEventCoordinator() { shutDown(); }

bool DisplayEventCoordinator::registerHotKeys() {
    // A second call keeps the existing object and only registers again. The callback lets the hot
    // keys ask at any time whether an error dialog is open.
    if (!m_hotKeys) m_hotKeys = std::make_unique<HotKeys>([this] { return m_windows.isErrorDialogOpen(); });
    return m_hotKeys->registerForCancelCalibrationHotKeyWatcher();
}

void DisplayEventCoordinator::removeEventMonitors() { m_hotKeys.reset(); }

bool DisplayEventCoordinator::registerDisplayCallback(const displays::IScreenList& screens,
                                                      const QDBusConnection& sessionBus,
                                                      const QDBusConnection& systemBus,
                                                      std::optional<QString> sessionPath) {
    // The callbacks capture `this`, which holds because this object owns the sources. Calling
    // again replaces each source with a new one.
    m_displaySource = std::make_unique<DisplayChangeSource>(
        screens, [this](std::uint32_t flags) { m_debounce.displayReconfigurationCallback(flags); });
    const bool screensFollowed = m_displaySource->watchApplicationScreens();
    m_sleepWatcher = std::make_unique<SleepWatcher>(systemBus, [this](bool sleeping) { onPrepareForSleep(sleeping); });
    m_lockWatcher = std::make_unique<ScreenLockWatcher>(sessionBus, systemBus, std::move(sessionPath),
                                                        [this](bool locked) { onScreenLockChanged(locked); });
    // One working source is enough: without a GUI application, but with logind's sleep signal
    // followed, the result is still true.
    return screensFollowed || m_sleepWatcher->isWatching() || m_lockWatcher->isWatchingScreenSaver() ||
           m_lockWatcher->isWatchingSession();
}

void DisplayEventCoordinator::unregisterDisplayCallback() {
    m_lockWatcher.reset();
    m_sleepWatcher.reset();
    m_displaySource.reset();
}

// Reaches only what still waits on a timer, the restart's wake delay included; a restart whose
// engine stop or start has begun is not called back.
void DisplayEventCoordinator::cancelPendingDisplayChange() {
    m_debounce.shutDown();
    m_restart.cancelTimers();
}

// The sources go before the timers, as an event arriving in between could arm a new one. Repeating
// this is harmless, and the destructor relies on that after an explicit shut-down.
void DisplayEventCoordinator::shutDown() {
    removeEventMonitors();
    unregisterDisplayCallback();
    cancelPendingDisplayChange();
}

void DisplayEventCoordinator::onPrepareForSleep(bool sleeping) {
    if (sleeping) {
        m_restart.receiveSleepNote();
    } else {
        m_restart.receiveWakeNote();
    }
}

void DisplayEventCoordinator::onScreenLockChanged(bool locked) {
    if (locked) {
        m_restart.screenLocked();
    } else {
        m_restart.screenUnlocked();
    }
}

}  // namespace app::events
