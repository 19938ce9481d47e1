#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QString>

#include "models/GamutInformation.h"

// The standard gamut presets of the set-up tabs: one row per gamut code, with
// the values used when the catalogue holds no record for it.
namespace app::setup {

struct GamutPreset {
    std::int32_t code = 0;
    float fallbackGamma = 0.0F;
    std::array<const char*, 6> fallbackPrimaries{};  // red x, red y, green x, green y, blue x, blue y
    bool fieldsEnabled = false;                     // only Manual lets the user type primaries
};
inline constexpr std::int32_t kPresetColorTemperature = 6500;

const std::array<GamutPreset, 13>& gamutPresets();
// The row of a gamut code; null for a code without a preset (11, a profile's gamut).
const GamutPreset* gamutPresetOf(std::int32_t code);

// What a preset puts on the screen: the catalogue's record, or the row's fallback.
struct PresetValues {
    std::array<QString, 6> primaries;  // field texts
    float gamma = 0.0F;
    std::int32_t colorTemperature = kPresetColorTemperature;
};
PresetValues presetValues(const GamutPreset& preset, const std::optional<app::models::T_S_GAMUT_INFORMATION>& record);

}  // namespace app::setup
