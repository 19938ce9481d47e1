/*
 * Puts together the tables for monitor management and preset brightness, from the product data and
 * the built-in catalogue. The result holds either complete tables or an error text.
 */
#include "displays/MonitorTables.h"

#include "displays/ProductIdModelNames.h"
#include "productdata/ProductData.h"

namespace app::displays {

MonitorTablesLoad loadMonitorTables(const lumivane::productdata::ProductData& data) {
    MonitorTablesLoad load;
    auto renames = readProductIdModelNames(data);
    auto presets = readPresetBrightnessTable(data);
    // Both sections have been read by now, but if both failed only the rename rule's error is
    // reported.
    if (!renames.rows || !presets.table) {
        load.error = data.path() + QStringLiteral(": ") + (renames.rows ? presets.error : renames.error);
        return load;
    }
    MonitorTables tables;
    tables.management.supportedNames = SupportedMonitorNames::fromCatalogue();
    tables.management.productIdModelNames = std::move(*renames.rows);
    tables.management.modelNames = models::modelIdentificationTables();
    tables.presetBrightness = std::move(*presets.table);
    load.tables = std::move(tables);
    return load;
}

}  // namespace app::displays
