#pragma once

#include "screens/run/RunScreenPorts.h"

class UIManager;

namespace app::facade {
class OrbelEngine;
}
namespace app::shell {
class PreferenceManager;
}

namespace app::run {

// The run screen's ports on the engine facade and its application manager.
// Without a started manager the instrument calls answer 9 and no run starts.
// A cancel goes through the facade's cancel sequence when the program gave it one.
RunScreenPorts facadeRunScreenPorts(facade::OrbelEngine& engine, UIManager& hub, shell::PreferenceManager& preferences);

}  // namespace app::run
