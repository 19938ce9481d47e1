#pragma once

#include "color/ColorRecords.h"
#include "monitor/PatchTypes.h"
#include "tintor/RunRecords.h"

// What a run derives from its input before the first stage.
namespace tintor {

// The patch descriptor of a run: internal patterns 8-bit when the monitor
// draws them, placed at the input's position (0 to 6, other values 0).
stAPIColorPatchType runPatchDescriptor(const AlgorithmInput& input);

struct TargetColorSpace {
    stColorSpace colorSpace;
    bool isNativeGamut = false;
};
TargetColorSpace targetColorSpaceOf(const AlgorithmInput& input);

// Fills the engine's target record for a calibration (`sTargets`, the option copies).
void fillCalibrationTargets(const AlgorithmInput& input);

// The colour temperature the white point aims at: that of the manual white
// point when one is set, else the target colour temperature.
double whitePointColorTemperature();

}  // namespace tintor
