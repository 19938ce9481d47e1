/*
 * Compares the id derived from each screen's name with the wanted one; the first match supplies
 * the values, and a missing screen list counts as no match.
 */
#include "facade/DisplayProperties.h"

#include "displays/DisplayId.h"
#include "displays/ScreenList.h"

namespace app::facade {

DisplayProperties findMonitorColorDepth(const displays::IScreenList& screens, std::uint32_t displayId) {
    const auto shown = screens.screens();
    if (!shown) return {};
    for (const displays::ScreenSnapshot& screen : *shown) {
        if (displays::displayIdForConnector(screen.name) != displayId) continue;
        return {screen.depth, screen.pixelSize.width(), screen.pixelSize.height()};
    }
    return {};
}

}  // namespace app::facade
