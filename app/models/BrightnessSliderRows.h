#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace app::models {

// The brightness slider's model table: the row (1 to 10) that gives a model's
// slider variant and initial value in each mode, by the model name the engine
// facade reports (exact, case-sensitive).
struct BrightnessSliderRow {
    std::string_view modelName;
    std::int32_t row = 0;
};
std::span<const BrightnessSliderRow> brightnessSliderRows();

// EDID model names of monitors that, when their model is in no row, get the
// slider that starts at 100 cd/m^2.
extern const std::array<std::string_view, 2> gBrightnessFrom100EdidNames;

// The row of a model name; 0 when it is in none.
inline std::int32_t brightnessSliderRowOf(std::string_view modelName) {
    for (const BrightnessSliderRow& entry : brightnessSliderRows()) {
        if (entry.modelName == modelName) return entry.row;
    }
    return 0;
}

}  // namespace app::models
