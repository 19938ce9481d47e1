#pragma once

#include <cstdint>

#include <QString>

// The read-outs only the HDR tab has; the rest are the set-up tabs' shared
// texts (screens/setup/SetupTexts.h).
namespace app::lut3d_hdr {

// The brightness that stands for the panel's maximum.
inline constexpr std::int32_t kMaxBrightness = 1000;

// The localised "Max" form of the brightness line, whatever the brightness.
QString maxBrightnessSummary();
// The localised "T_PQ" or "T_HLG".
QString eotfSummary(bool pq);

}  // namespace app::lut3d_hdr
