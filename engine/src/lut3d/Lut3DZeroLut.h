#pragma once

#include <cstdint>

#include "lut3d/MStarDeltaLut.h"
#include "tintor/TintorExport.h"

// Writing a whole delta 3D LUT outside the calibration, and returning the
// monitor's 3D LUT to the identity.
namespace tintor {

// Sends an all-zero 4-byte colour pattern, then the words in one full
// transfer, and waits for the monitor to report the LUT applied (status 2; at
// most 101 status reads, 50 ms apart). 0; kLut3DCalibrationFailed when the
// transfer fails, a status read fails or the LUT is not applied.
std::int32_t writeFullDeltaLut(MStarDeltaLut& words);

// With `fullWrite`, writes an all-zero delta LUT (every node shows its own
// input code) as writeFullDeltaLut does: 0 or kLut3DCalibrationFailed.
// Without it, sends the 3D LUT reset command and returns its result
// (Kest_VEDU_3DLUT_Initialize_Zero).
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_3DLUT_InitZeroLUT(bool fullWrite);

}  // namespace tintor
