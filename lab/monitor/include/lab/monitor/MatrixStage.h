#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "lab/description/LabDescription.h"
#include "lab/monitor/ColorPipeline.h"

namespace lab {

// What the gamma blocks after the matrix make of a signal; nothing while none applies.
using FollowingGammaBlocks = std::function<std::optional<Rgb>(Rgb)>;

// The colour-matrix stage mixes the light the channels show. Each channel of
// the signal is decoded to its linear light relative to its full signal:
// through the gamma blocks that follow (where they apply) and the panel's
// own tone response. The row-major matrix makes output channel
// c = sum_j m[c][j] * input_j, each result is limited to 0..1 and encoded back
// through the inverse of the same response. So the light each channel shows is
// the matrix applied to the light the channels would have shown without it
// (before the panel's gains; the 3D LUT between the two is left out).
std::shared_ptr<const IProcessingStage> makeMatrixStage(const std::array<double, 9>& coefficients,
                                                        const std::array<ToneResponse, 3>& toneResponse,
                                                        FollowingGammaBlocks followingGammaBlocks);

}  // namespace lab
