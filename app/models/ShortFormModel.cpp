/*
 * Builds a model record that takes no columns, so two models made here differ at most by what the
 * release year brings. It sets durations, type codes, gamuts, brightness and contrast options on
 * top of the start record.
 */
#include "models/GenerationBuilders.h"
#include "models/ModelTemplateParts.h"

namespace app::models {

T_S_MONITOR_MODEL_INFORMATION buildShortFormModel(std::string_view releaseYear)
{
    // Picture modes, internal patterns, HDR, peak brightness and their lists stay as reset.
    T_S_MONITOR_MODEL_INFORMATION record = startModelDefinition(releaseYear);
    setSdrDurations(record, {"00:30:00", "00:30:00", "00:30:00", "02:00:00", "00:35:00", "00:10:00", "00:20:00",
                             "00:40:00", "00:45:00", "00:40:00", "02:10:00", "02:10:00", "00:40:00"});
    record.eMonitorChipType = 2;
    record.eCalibrationType = 2;
    record.eBackLightPanel = 26;
    record.e3DLUTUIType = 1;
    record.stGamutInfo.listSupportedProfiles = standardGamutList();
    // Assigned directly, not through setDefaultGamuts as in the other builders, so this line
    // changes just the 1D LUT default.
    record.stGamutInfo.e1DLUTDefaultGamut = GAMUT_SRGB;
    record.stBrightnessInfo.listBrightness = officeBrightnessList();
    record.stBrightnessInfo.iDefaultBrightness = 180;
    addContrastRatioOptions(record);
    return record;
}

}  // namespace app::models
