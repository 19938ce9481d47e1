/*
 * Supplies the gamma, primaries and colour temperature that a gamut code puts on the screen. A
 * caller finds the row with gamutPresetOf() and hands it to presetValues() with the catalogue
 * record, if there is one. A record replaces the row's values as a whole; the two are not mixed
 * field by field.
 */
#include "screens/setup/GamutPresets.h"

namespace app::setup {

namespace {
constexpr const char* kZero = "0.0000";
}

const std::array<GamutPreset, 13>& gamutPresets() {
    // The table is built once and lives until the program ends, so pointers to its rows stay
    // valid. Codes are not indexes: 11 is left out, so code 12 sits at index 10 and rows must be
    // found by code.
    static const std::array<GamutPreset, 13> presets{{
        {1, 2.2F, {kZero, kZero, kZero, kZero, kZero, kZero}, false},
        {2, 2.2F, {"0.6400", "0.3300", "0.2100", "0.7100", "0.1500", "0.0600"}, false},
        {3, 2.2F, {"0.6400", "0.3300", "0.3000", "0.6000", "0.1500", "0.0600"}, false},
        {4, 2.2F, {kZero, kZero, kZero, kZero, kZero, kZero}, true},
        {5, 2.2F, {"0.6270", "0.3500", "0.2941", "0.6420", "0.1479", "0.0585"}, false},
        {6, 2.2F, {"0.6389", "0.3402", "0.3310", "0.5921", "0.1629", "0.0790"}, false},
        {7, 2.3F, {"0.6400", "0.3300", "0.2900", "0.6000", "0.1500", "0.0600"}, false},
        {8, 2.4F, {"0.6400", "0.3300", "0.3000", "0.6000", "0.1500", "0.0600"}, false},
        {9, 2.6F, {"0.6800", "0.3200", "0.2650", "0.6900", "0.1500", "0.0600"}, false},
        {10, 2.4F, {"0.7080", "0.2920", "0.1700", "0.7970", "0.1310", "0.0460"}, false},
        {12, 2.4F, {"0.6400", "0.3300", "0.3000", "0.6000", "0.1500", "0.0600"}, false},
        {13, 2.4F, {"0.7080", "0.2920", "0.1700", "0.7970", "0.1310", "0.0460"}, false},
        {14, 2.6F, {"0.6800", "0.3200", "0.2650", "0.6900", "0.1500", "0.0600"}, false},
    }};
    return presets;
}

const GamutPreset* gamutPresetOf(std::int32_t code) {
    for (const GamutPreset& preset : gamutPresets()) {
        if (preset.code == code) return &preset;
    }
    return nullptr;
}

PresetValues presetValues(const GamutPreset& preset, const std::optional<app::models::T_S_GAMUT_INFORMATION>& record) {
    PresetValues values;
    if (record) {
        const double primaries[6] = {record->dRedX,   record->dRedY,  record->dGreenX,
                                     record->dGreenY, record->dBlueX, record->dBlueY};
        // Four decimals give record values the same form as the fallback texts: 0.64 becomes
        // "0.6400".
        for (std::size_t i = 0; i < 6; ++i) values.primaries[i] = QString::asprintf("%.4f", primaries[i]);
        values.gamma = record->fGamma;
        values.colorTemperature = record->iColorTemperature;
        return values;
    }
    for (std::size_t i = 0; i < 6; ++i) values.primaries[i] = QString::fromLatin1(preset.fallbackPrimaries[i]);
    // The colour temperature is not set here and keeps its default, kPresetColorTemperature.
    values.gamma = preset.fallbackGamma;
    return values;
}

}  // namespace app::setup
