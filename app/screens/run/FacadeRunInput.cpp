/*
 * Gathers the monitor, preference and hub values that a calibration run's input needs, and hands
 * out the application manager only when the engine reports itself initialised. The values are read
 * once, at the moment of the call, except the HDR option, which stays a callback into the hub.
 */
#include "screens/run/FacadeRunInput.h"

#include "facade/OrbelEngine.h"
#include "facade/StartStates.h"
#include "manager/DIRIAppManager.h"
#include "shell/PreferenceManager.h"
#include "shell/hub/ModelValueQueries.h"
#include "shell/hub/UIManager.h"
#include "usb/InstrumentIdentity.h"

namespace app::run {

// The status is tested before the manager is fetched, so callers need a single null check to cover
// an engine that is not initialised.
lumivane::manager::DIRIAppManager* startedManager(const facade::OrbelEngine& engine) {
    if (engine.readPellInitializationStatus() != facade::kStateInitialised) return nullptr;
    return engine.m_ptrObjMCCAppManager();
}

screens::RunInputContext facadeRunInputContext(const facade::OrbelEngine& engine, UIManager& hub,
                                               const shell::PreferenceManager& preferences, std::int32_t instrument) {
    screens::RunInputContext context;
    context.isGamutMappingToSRGBSupported =
        engine.capability([](const displays::FacadeCapabilities& monitor) { return monitor.isGamutmappingSupportedsRGBMonitor(); });
    context.profileType = preferences.getProfileType();
    context.profileVersion = preferences.getProfileVersion();
    context.showTargetBrightnessForHDR = preferences.readShowTargetBrighntessHDRCalibration();
    context.currentCalibrationMode = hub.readCurrentCalibrationMode();
    context.isHDRSupportedMonitor =
        engine.capability([](const displays::FacadeCapabilities& monitor) { return monitor.isHDRSupportedMonitor(); });
    context.is3DLUTSupportedMonitor = engine.is3DLUTSupportedMonitor();
    context.is1DLUTWith3DLUTSupported = hub.getCurrentMonitorProfileInfo().bIs1DLUTwith3DLUTSupported;
    context.isPictureModeMonitor = engine.isPictureModeMonitor();
    context.isInternalPatternMonitor = engine.isInternalPatternMonitor();
    // Depends on the `instrument` argument, not on the hub's current target, so the caller has to
    // pass the instrument that will really measure.
    context.colorPosition = instrument == e_CALIBRATOR_BUILT_IN_SENSOR ? 2 : 6;
    // The callback holds a reference to the hub, so the context must not be used after the hub is
    // gone.
    context.actualHDROption = [&hub](std::int32_t requested) {
        return hub_queries::readActualHDROptionBasedOnMonitorProfile(hub, requested);
    };
    return context;
}

}  // namespace app::run
