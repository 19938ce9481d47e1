#pragma once

#include <memory>

#include "shell/events/DisplayEventCoordinator.h"
#include "shell/events/DisplayWaker.h"
#include "shell/events/FacadeEventPorts.h"
#include "shell/events/HubShellWindows.h"

namespace app::events {

// The event handling as the program wires it: on the engine facade, the hub
// and the desktop's session and system buses.
class ProgramEvents {
public:
    ProgramEvents(facade::OrbelEngine& engine, UIManager& hub, platform::qt::MainThreadDispatcher& dispatcher,
                  app::shell::PreferenceManager* preferences, HubShellWindows::Extras windows,
                  const usb::InstrumentList* instruments = nullptr);

    DisplayEventCoordinator& coordinator() { return m_coordinator; }
    // Follows the screens, logind (sleep and this session's lock) and the screen saver.
    bool registerDisplayCallback(const displays::IScreenList& screens);

private:
    FacadeEventPorts m_ports;
    HubShellWindows m_windows;
    DesktopDisplayWaker m_waker;
    DisplayEventCoordinator m_coordinator;  // last: it uses the others
};

}  // namespace app::events
