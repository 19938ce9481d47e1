#pragma once

#include <cstdint>

#include "lut3d/MStarDeltaLut.h"
#include "monitor/PatchTypes.h"

// Writing the delta 3D LUT into an MStar monitor.
namespace tintor {

inline constexpr std::int32_t kLut3DWriteAttempts = 3;
// Status reads of one attempt: the first, then at most this many more, 50 ms apart.
inline constexpr std::int32_t kLut3DStatusPolls = 100;
inline constexpr long kLut3DStatusPollMilliseconds = 50;

// Shows black, then makes up to three attempts: the full transfer, then status
// reads until the monitor reports the LUT applied (2). A transfer that failed
// is a failed attempt without status reads (a status 2 left by an earlier
// transfer says nothing about it). 0 when an attempt was applied;
// kLut3DCalibrationFailed when a status read fails (no further attempt) or
// no attempt was applied.
std::int32_t writeMStarDeltaLut(MStarDeltaLut& words, stAPIColorPatchType patch);

// One attempt as above, without the black patch: 0 when the monitor applied
// the LUT, else kLut3DCalibrationFailed.
std::int32_t writeMStarDeltaLutOnce(MStarDeltaLut& words);

}  // namespace tintor
