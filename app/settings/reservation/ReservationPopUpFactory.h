#pragma once

#include <memory>

#include "shell/window/ScreenControllers.h"

class UIManager;

namespace app::shell {
class PreferenceManager;
}
namespace platform::qt {
class DistributedNotifications;
}

namespace app::reservation {

// The reservation pop-up as the program shows it: on the program's preference
// store, closed through the hub, telling the scheduler on the session bus.
std::unique_ptr<app::window::IScreenController> makeConfigureReservationPopUp(
    UIManager& hub, app::shell::PreferenceManager& preferences, platform::qt::DistributedNotifications& notifications);

}  // namespace app::reservation
