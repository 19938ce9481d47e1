/*
 * Requests the extended id only if the first read reports its flag; otherwise that id stays 0.
 */
#include "monitor/MonitorIds.h"

#include "monitor/MonitorInterface.h"

namespace tintor::monitor {

MonitorIds readMonitorIds() {
    MonitorIds ids;
    bool hasExtendedId = false;
    Kest_VEDU_GetMonitorIDWithCheckExtendedID(&ids.monitorId, &hasExtendedId);
    if (hasExtendedId) Kest_VEDU_GetExtendedMonitorID(&ids.extendedId);
    return ids;
}

}  // namespace tintor::monitor
