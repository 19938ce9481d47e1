#pragma once

#include "shell/automation/AutoCalibrationFlow.h"

class UIManager;

namespace app::automation {

// Fills the flow's hub ports from the hub: the saved target, the block and
// window-closed flags, the waiting flag's copy, the menu type and the
// calibration run screen. `hub` must outlive the flow.
void connectHub(AutoCalibrationPorts& ports, UIManager& hub);

}  // namespace app::automation
