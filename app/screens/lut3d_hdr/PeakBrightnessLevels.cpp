/*
 * Finds peak-brightness levels by monitor code or stored option, and picks the code that moves a
 * monitor between the standard and extended sets.
 */
#include "screens/lut3d_hdr/PeakBrightnessLevels.h"

namespace app::lut3d_hdr {

std::optional<PeakBrightnessLevel> levelForCode(std::uint16_t code) {
    for (const PeakBrightnessLevel& level : kPeakBrightnessLevels) {
        if (level.code == code) return level;
    }
    return std::nullopt;
}

std::int32_t levelTarget(const models::T_S_MONITOR_MODEL_INFORMATION& model, std::int32_t option) {
    const auto& table = model.stPeakBrightnessInfo.dTargetPeakBrightness;
    const auto found = table.find(static_cast<models::PeakBrightnessOPTION>(option));
    return found == table.end() ? 0 : found->second;
}

// Bit 0x100 marks the extended set. With extendedSet on, 0x000 and 0x001 both give 0x101; with it
// off, 0x102 gives 0x001.
std::optional<std::uint16_t> alignmentCode(std::uint16_t code, bool extendedSet) {
    const bool extendedCode = (code & 0x100) != 0;
    if (extendedSet && !extendedCode && (code == 0 || code == 1)) return kExtendedHighCode;
    if (!extendedSet && extendedCode) return kStandardHighCode;
    return std::nullopt;
}

}  // namespace app::lut3d_hdr
