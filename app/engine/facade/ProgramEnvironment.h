#pragma once

#include "displays/MonitorTables.h"
#include "facade/FacadeEnvironment.h"

class UIManager;

namespace platform::qt {
class DistributedNotifications;
class MainThreadDispatcher;
}  // namespace platform::qt

namespace app::displays {
class IDisplaySource;
}

namespace app::facade {

// What the program has made by the time it makes the facade (on the main
// thread); each must outlive the facade.
struct ProgramParts {
    platform::qt::MainThreadDispatcher& dispatcher;
    platform::qt::DistributedNotifications& notifications;
    UIManager& hub;
    displays::IDisplaySource& displays;
    displays::MonitorTables tables;
};

// The facade's environment in the program: the application manager on the
// product data's id remap, the display list on the hub's catalogue, the
// process's preference store, relaunch of the program's own executable.
FacadeEnvironment programEnvironment(ProgramParts parts);

}  // namespace app::facade
