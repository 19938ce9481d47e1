#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivane::productdata {
class ProductData;
}

namespace app::displays {

// Preset target brightness of a few models, in cd/m2.
struct PresetBrightnessTable {
    struct Row {
        std::string modelName;
        unsigned brightness = 0;
    };
    std::vector<Row> rows;

    // The first row whose model name equals `modelName` exactly; 0 when none does.
    unsigned brightnessFor(std::string_view modelName) const;
};

inline constexpr const char* kPresetBrightnessSection = "presetBrightness";

struct PresetBrightnessLoad {
    std::optional<PresetBrightnessTable> table;
    QString error;
};

PresetBrightnessLoad readPresetBrightnessTable(const lumivane::productdata::ProductData& data);

}  // namespace app::displays
