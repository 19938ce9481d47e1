/*
 * Builds the event handling from its parts and connects it to the session and system buses. The
 * port objects are built first, and the coordinator is then built on them.
 */
#include "shell/events/ProgramEvents.h"

#include "shell/events/SessionWatchers.h"

namespace app::events {

// m_ports is passed three times because it implements the engine, run control and instrument
// interfaces.
ProgramEvents::ProgramEvents(facade::OrbelEngine& engine, UIManager& hub,
                             platform::qt::MainThreadDispatcher& dispatcher, app::shell::PreferenceManager* preferences,
                             HubShellWindows::Extras windows, const usb::InstrumentList* instruments)
    : m_ports(engine, instruments),
      m_windows(hub, std::move(windows)),
      m_waker(QDBusConnection::sessionBus()),
      m_coordinator({m_ports, m_windows, m_ports, m_ports, m_waker, preferences}, dispatcher) {}

// The session path is looked up on the same system bus connection that is handed to the
// coordinator.
bool ProgramEvents::registerDisplayCallback(const displays::IScreenList& screens) {
    const QDBusConnection systemBus = QDBusConnection::systemBus();
    return m_coordinator.registerDisplayCallback(screens, QDBusConnection::sessionBus(), systemBus,
                                                 ownLogindSessionPath(systemBus));
}

}  // namespace app::events
