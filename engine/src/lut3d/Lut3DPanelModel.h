#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "color/PanelGamma.h"
#include "monitor/PatchTypes.h"

// The colorimetric model of the bare panel that the 3D LUT prediction inverts.
namespace tintor {

// Extended monitor ids whose prediction uses the panel's measured native curves.
bool usesPanelNativeCurves(bool hasExtendedId, std::uint32_t extendedId);

// Reads the 21 grey levels (white first) and full red, green and blue, and
// builds the panel's colour information: brightness as given, the colour
// temperature of the white reading, the gamma fitted to the greys, the white
// and primaries as read. With `nativeCurves` it also fills the measured
// native curves from the greys. 0; kLut3DReadingFailed at the first failed
// reading (no further patch); kLut3DCalibrationFailed when the readings give
// no gamma or no native curves.
std::int32_t measureLut3DPanel(stAPIColorPatchType patch, double brightness, bool nativeCurves,
                               _SMCClrInform& panel);

}  // namespace tintor
