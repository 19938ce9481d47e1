/*
 * Reads the preset brightness section into rows and looks a model up in them. One faulty row
 * rejects the whole table, leaving only the error text.
 */
#include "displays/PresetBrightnessTable.h"

#include "displays/ProductDataRows.h"
#include "productdata/ProductData.h"

namespace app::displays {

unsigned PresetBrightnessTable::brightnessFor(std::string_view modelName) const {
    for (const Row& row : rows) {
        if (row.modelName == modelName) return row.brightness;
    }
    return 0;
}

PresetBrightnessLoad readPresetBrightnessTable(const lumivane::productdata::ProductData& data) {
    // Together with the minimum of 1, this bound keeps 0 out of the table, so a 0 from
    // brightnessFor() can only mean that no row matched.
    constexpr int kBrightestPreset = 10000;
    PresetBrightnessLoad load;
    const QString name = QLatin1String(kPresetBrightnessSection);
    auto rows = rows::readRows<PresetBrightnessTable::Row>(
        data.section(name), name, load.error,
        [](const QJsonObject& row, const QString& where, QString& error) -> std::optional<PresetBrightnessTable::Row> {
            // Both fields are read before either is tested, so if both are faulty the brightness
            // message replaces the model's.
            const auto model = rows::textField(row, "model", where, error);
            const auto brightness = rows::integerField(row, "brightness", 1, kBrightestPreset, where, error);
            if (!model || !brightness) return std::nullopt;
            return PresetBrightnessTable::Row{model->toStdString(), static_cast<unsigned>(*brightness)};
        });
    if (rows) load.table = PresetBrightnessTable{std::move(*rows)};
    return load;
}

}  // namespace app::displays
