#pragma once

#include <memory>

#include "lab/monitor/ColorPipeline.h"
#include "lab/transfers/Lut3DDeltaWords.h"

namespace lab {

// The 3D LUT stage: the signal as codes (0..255 per channel) is looked up in
// the 17 x 17 x 17 grid of node outputs, trilinearly between the eight nodes
// of the grid cell around it (levels 0, 16, ..., 240, 255).
std::shared_ptr<const IProcessingStage> make3DLutStage(transfers::Lut3DOutputs outputs);

}  // namespace lab
