/*
 * Passes a monitor's model id to one of two setters, reading the extended id only when the first
 * id calls for it.
 */
#include "displays/ModelIdFeed.h"

#include "displays/MonitorManagement.h"

namespace app::displays {

void feedMonitorModelIds(MonitorManagement& monitors, const std::function<int()>& readMonitorId,
                         const std::function<int()>& readExtendedMonitorId) {
    const auto id = static_cast<std::uint32_t>(readMonitorId());
    if ((id & kExtendedModelIdFlag) != 0) {
        const auto extended = static_cast<std::uint32_t>(readExtendedMonitorId());
        // The mask drops the higher bits: an extended reading of 0x1234 is handed on as 0x0234.
        monitors.setMonitorModelIDForExtenedByte(static_cast<std::uint16_t>(extended & kExtendedModelIdMask));
    } else {
        monitors.setMonitorModelIDFromDDCCI(static_cast<std::uint16_t>(id));
    }
}

}  // namespace app::displays
