/*
 * Returns a callable that looks the record up afresh at each call, under the model name `monitors`
 * gives at that moment, so a later model change is followed.
 */
#include "displays/CatalogueRecordSource.h"

#include "models/ProfileManager.h"

namespace app::displays {

CurrentModelRecordSource catalogueRecordSource(const models::ProfileManager& catalogue,
                                               const MonitorManagement& monitors) {
    return [&catalogue, &monitors] {
        models::T_S_MONITOR_MODEL_INFORMATION record;
        catalogue.GetMonitorProfileInformation(monitors.getMonitorModelBasedOnModelFromDDCCI().toStdString(), record);
        return record;
    };
}

}  // namespace app::displays
