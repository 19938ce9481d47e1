/*
 * Gives the HDR read-outs as localised text; the brightness line uses a fixed value and takes no
 * argument.
 */
#include "screens/lut3d_hdr/TargetReadouts.h"

#include "screens/setup/SetupTexts.h"
#include "widgets/Localiser.h"

namespace app::lut3d_hdr {

QString maxBrightnessSummary() { return setup::brightnessSummaryText(kMaxBrightness); }

QString eotfSummary(bool pq) {
    return app::widgets::localizedString(pq ? QStringLiteral("T_PQ") : QStringLiteral("T_HLG"));
}

}  // namespace app::lut3d_hdr
