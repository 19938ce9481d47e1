#pragma once

#include <cstdint>
#include <optional>

#include "icc/ProfileGrid.h"
#include "icc/ProfileTagValues.h"
#include "monitor/PatchTypes.h"

// The patches a profile build shows and measures.
namespace tintor {

// White, black, red, green and blue. Nothing when a patch could not be shown or
// a reading was rejected.
std::optional<ProfileReadings> measureProfilePrimaries(stAPIColorPatchType patch);

// The 64 grid patches, each reading adapted by A, with a DDC/CI check after
// each, then the 7 greys and 21 ramp patches whose readings are not used.
// Nothing when a patch, a reading or a check failed.
std::optional<MeasurementGrid> measureProfileGrid(stAPIColorPatchType patch, const std::array<float, 9>& adaptation);

}  // namespace tintor
