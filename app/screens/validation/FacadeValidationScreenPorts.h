#pragma once

#include "screens/validation/ValidationScreenPorts.h"

class UIManager;

namespace app::facade {
class OrbelEngine;
}
namespace app::shell {
class PreferenceManager;
}

namespace app::validation {

// The validation run screen's ports on the engine facade, its application
// manager, the record handler, the preferences and the model record.
// Without a started manager no run starts (9).
ValidationScreenPorts facadeValidationScreenPorts(facade::OrbelEngine& engine, UIManager& hub,
                                                  shell::PreferenceManager& preferences);

}  // namespace app::validation
