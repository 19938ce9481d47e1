#pragma once

#include <cstdint>

#include "shell/hub/HubTypes.h"

namespace app::window {

// The UI states of the screens that lie over the whole window: the two run
// screens and the tutorial. While one is up, the main view beneath it is not
// on display, whatever the window does with its content.
inline bool isCoveringScreenState(std::int32_t state) {
    return state == eUIStateCalibrationRun || state == eUIStateValidationRun || state == eUIStateTutorial;
}

}  // namespace app::window
