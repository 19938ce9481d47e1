/*
 * Copies the catalogue's two name lists and tells which of them holds a given name.
 */
#include "displays/SupportedMonitorNames.h"

#include <algorithm>

#include "models/SupportedMonitorNames.h"

namespace app::displays {

SupportedMonitorNames SupportedMonitorNames::fromCatalogue() {
    SupportedMonitorNames lists;
    lists.names.assign(models::gSupportedMonitorNames.begin(), models::gSupportedMonitorNames.end());
    lists.namesType2.assign(models::gSupportedMonitorNamesType2.begin(), models::gSupportedMonitorNamesType2.end());
    return lists;
}

int SupportedMonitorNames::initializationType(std::string_view name) const {
    // The first list is searched first, so a name in both lists gives type 1.
    if (std::find(names.begin(), names.end(), name) != names.end()) return 1;
    if (std::find(namesType2.begin(), namesType2.end(), name) != namesType2.end()) return 2;
    return 0;
}

}  // namespace app::displays
