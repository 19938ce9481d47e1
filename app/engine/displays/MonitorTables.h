#pragma once

#include <QString>

#include <optional>

#include "displays/MonitorManagement.h"
#include "displays/PresetBrightnessTable.h"

namespace lumivane::productdata {
class ProductData;
}

namespace app::displays {

// Everything the monitor management and the facade's queries read: the
// catalogue's supported names and model-name tables, and the product data's
// rename rule and preset brightness.
struct MonitorTables {
    MonitorManagement::Tables management;
    PresetBrightnessTable presetBrightness;
};

struct MonitorTablesLoad {
    std::optional<MonitorTables> tables;
    QString error;  // names the product-data file, the section, the row and the field
};

MonitorTablesLoad loadMonitorTables(const lumivane::productdata::ProductData& data);

}  // namespace app::displays
