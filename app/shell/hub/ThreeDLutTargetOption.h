#pragma once

#include <cstdint>

#include "shell/hub/HubTypes.h"

// The 3D LUT run of a target: none unless the calibration mode is 3D LUT;
// there "E_3DLUTMode" 1 is accurate and any other value fast, each combined
// with a 1D LUT on models that calibrate both together.
T_E_3DLUT_TARGET_OPTION derive3DLUTTargetOption(std::int32_t calibrationMode, std::int32_t lutMode,
                                                bool is1DLUTWith3DLUTSupported);
