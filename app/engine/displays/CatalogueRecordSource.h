#pragma once

#include "displays/MonitorManagement.h"

namespace app::models {
class ProfileManager;
}

namespace app::displays {

// The record the catalogue holds for the resolved model name of `monitors`; the
// default record when the catalogue does not know the name. Both objects must
// outlive the source.
CurrentModelRecordSource catalogueRecordSource(const models::ProfileManager& catalogue,
                                               const MonitorManagement& monitors);

}  // namespace app::displays
