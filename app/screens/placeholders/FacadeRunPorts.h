#pragma once

#include "screens/placeholders/RunPorts.h"

class UIManager;

namespace app::facade {
class OrbelEngine;
}
namespace app::shell {
class PreferenceManager;
}

namespace app::placeholders {

// The run placeholders' ports on the engine facade. A start answers 9 while
// the engine is not started; otherwise it selects the target's instrument when
// another one is active, builds the run's input from the target, the monitor's
// capabilities and the preferences, starts the run, records its thread with the
// facade and marks a run in progress. A validation uses the preference's patch set.
RunPorts facadeRunPorts(facade::OrbelEngine& engine, UIManager& hub, shell::PreferenceManager& preferences);

}  // namespace app::placeholders
