#pragma once

#include <cstdint>

#include "screens/data/RunInputBuilder.h"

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

namespace app::run {

// The application manager once the engine has started; null before.
lumivane::manager::DIRIAppManager* startedManager(const facade::OrbelEngine& engine);

// What a run's input takes besides the target, from the facade, the hub and
// the preferences, for a run measured with `instrument`.
screens::RunInputContext facadeRunInputContext(const facade::OrbelEngine& engine, UIManager& hub,
                                               const shell::PreferenceManager& preferences, std::int32_t instrument);

}  // namespace app::run
