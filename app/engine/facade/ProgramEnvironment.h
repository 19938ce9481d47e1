#pragma once

#include <functional>

#include "displays/MonitorTables.h"
#include "facade/FacadeEnvironment.h"
#include "facade/HubConnection.h"

class UIManager;

namespace platform::qt {
class DistributedNotifications;
class MainThreadDispatcher;
}  // namespace platform::qt

namespace app::displays {
class IDisplaySource;
class IScreenList;
}  // namespace app::displays

namespace app::facade {

// What the program has made by the time it makes the facade (on the main
// thread); each must outlive the facade.
struct ProgramParts {
    platform::qt::MainThreadDispatcher& dispatcher;
    platform::qt::DistributedNotifications& notifications;
    UIManager& hub;
    displays::IDisplaySource& displays;
    // The desktop's screens, readable from the engine's start queue.
    const displays::IScreenList& screens;
    displays::MonitorTables tables;
    // What only the main window does for the facade.
    UIManagerFacadeHub::WindowRequests window = {};
    // Sees every notification of the application manager before it is posted
    // (the virtual lab's screen shows the announced patches); may be empty.
    std::function<void(const platform::Notification&)> observeManagerPosts = {};
};

// The facade's environment in the program: the application manager on the
// product data's id remap, posting its notifications and run reports on the
// session bus, the display list on the hub's catalogue, the
// process's preference store, relaunch of the program's own executable.
FacadeEnvironment programEnvironment(ProgramParts parts);

}  // namespace app::facade
