#pragma once

#include <functional>

#include "screens/run/RunSuccessPorts.h"

namespace app::facade {
class OrbelEngine;
}

namespace app::run {

// The success ports on the engine facade and its application manager;
// `showBusyAnimation` is the main window's.
RunSuccessPorts facadeRunSuccessPorts(facade::OrbelEngine& engine, std::function<void()> showBusyAnimation);

}  // namespace app::run
