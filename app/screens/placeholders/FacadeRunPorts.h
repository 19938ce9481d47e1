#pragma once

#include <cstdint>

#include "screens/data/RunInputBuilder.h"
#include "screens/placeholders/RunPorts.h"

class UIManager;

namespace app::facade {
class OrbelEngine;
}
namespace lumivane::manager {
class DIRIAppManager;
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

// The application manager once the engine has started; null before.
lumivane::manager::DIRIAppManager* startedManager(const facade::OrbelEngine& engine);

// What a run's input takes besides the target, from the facade, the hub and
// the preferences, for a run measured with `instrument`.
screens::RunInputContext facadeRunInputContext(const facade::OrbelEngine& engine, UIManager& hub,
                                               const shell::PreferenceManager& preferences, std::int32_t instrument);

}  // namespace app::placeholders
