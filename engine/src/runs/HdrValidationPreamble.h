#pragma once

#include "monitor/PatchTypes.h"

namespace tintor {

// Before profiling an HDR calibration on a picture-mode monitor: the patch
// kind for the profile's patches (PQ on internal patterns: mode 3 at the
// monitor's bit format, level 10000; HLG on internal patterns: mode 1; host
// patches: mode 0), the monitor in validation display with the validation
// targets, white on the screen. False when the monitor refused the targets
// (the display is ended again and the error recovery has run).
bool runHdrValidationPreamble(stAPIColorPatchType& patch);

}  // namespace tintor
