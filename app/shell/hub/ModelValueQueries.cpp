/*
 * Joins the hub's live data to the value tables: each query collects what the hub knows about the
 * connected monitor and hands it to a function in app::values, which makes the choice. The engine
 * facade may be null, and the queries that use it then fall back to a plain default. All but
 * readActualHDROptionBasedOnMonitorProfile leave the hub unchanged.
 */
#include "shell/hub/ModelValueQueries.h"

#include "engine/values/BrightnessTargets.h"
#include "engine/values/CataloguePrimaries.h"
#include "engine/values/GamutTable.h"
#include "engine/values/OptionTables.h"
#include "engine/values/PictureModeTable.h"
#include "shell/hub/UIManager.h"

namespace hub_queries {

std::int32_t findGamutForPictureMode(const UIManager& hub, std::int32_t pictureMode) {
    const app::models::T_S_MODEL_GAMUT_INFO gamuts = hub.gamutInfo();
    const IEngineFacadeQueries* engine = hub.engineFacade();
    // Without an engine facade the model counts as having no 3D LUT support, though both default
    // gamuts are still passed on.
    const app::values::ModelDefaultGamuts model{engine != nullptr && engine->is3DLUTSupportedMonitor(),
                                                gamuts.e1DLUTDefaultGamut, gamuts.e3DLUTDefaultGamut};
    return app::values::findGamutForPictureMode(pictureMode, model);
}

ClrSpaceTraiangleCoords findRGBForColorGamut(const UIManager& hub, std::int32_t gamut) {
    return app::values::findRGBForColorGamut(gamut, app::values::cataloguePrimaries(hub.readProfileManager()));
}

std::int32_t findPeakBrightnessOption(const UIManager& hub, std::int32_t pictureMode) {
    const IEngineFacadeQueries* engine = hub.engineFacade();
    // A missing facade gives 0, the same value the facade returns when the monitor cannot say, so
    // both cases take the same way through the option table.
    const std::uint16_t rawValue = engine != nullptr ? engine->peakBrightness(pictureMode) : 0;
    return app::values::peakBrightnessOptionForRawValue(rawValue);
}

std::int32_t actualHDROptionFor(const UIManager& hub, std::int32_t requestedOption) {
    return app::values::actualHDROption(requestedOption, hub.getCurrentMonitorProfileInfo().eSupportedHDRFeature);
}

std::int32_t readActualHDROptionBasedOnMonitorProfile(UIManager& hub, std::int32_t requestedOption) {
    const std::int32_t used = actualHDROptionFor(hub, requestedOption);
    // Without a current target nothing is stored, but the caller still gets the option. With one,
    // the record is changed in place and then handed back to the hub.
    if (const std::shared_ptr<MainViewData> target = hub.readCurrentCalibrationData()) {
        target->iInputHDROption = used;
        hub.updateCurrentCalibrationData(target);
    }
    return used;
}

std::int32_t findBrightnessValueForPictureMode(const UIManager& hub, const app::values::BrightnessModelLists& lists,
                                               std::int32_t requestedBrightness, const std::string& modelName,
                                               bool isDICOM, const QString& pictureModeLabel) {
    return app::values::findBrightnessValueForPictureMode(requestedBrightness, modelName, isDICOM, pictureModeLabel,
                                                          hub.getCurrentMonitorProfileInfo().mapPictureModeBrightness,
                                                          lists);
}

}  // namespace hub_queries
