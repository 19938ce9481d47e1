/*
 * Connects the run screens to the engine by filling a set of start and cancel callbacks. A start
 * goes through fixed steps: get the started manager, select the instrument, build the input, start
 * the run, then record its thread and mark progress. The first step that fails ends the start with
 * its nonzero code, and 0 means the run is under way. A cancel stops the run at the manager and
 * clears the progress mark.
 */
#include "screens/placeholders/FacadeRunPorts.h"

#include "facade/OrbelEngine.h"
#include "facade/StartStates.h"
#include "manager/AppManagerCodes.h"
#include "manager/DIRIAppManager.h"
#include "platform/Logger.h"
#include "screens/data/RunInputBuilder.h"
#include "shell/PreferenceManager.h"
#include "shell/hub/ModelValueQueries.h"
#include "shell/hub/UIManager.h"
#include "usb/InstrumentIdentity.h"

namespace app::placeholders {
namespace {

using lumivane::manager::DIRIAppManager;

// Returned through the same int as the manager's own codes, so callers need only test for nonzero.
constexpr int kNotStarted = 9;

// The target's instrument, selected unless it is the active one already.
int selectInstrument(DIRIAppManager& manager, std::int32_t type) {
    // Type 0 names no instrument and leaves the active one in place; that counts as success, as
    // does an instrument that is already active.
    if (type == 0 || manager.GetActiveCalibrator() == static_cast<eCalibratorType>(type)) return 0;
    const auto instrument = static_cast<eCalibratorType>(type);
    return manager.SetActiveCalibrator(instrument, usb::calibrationModeForType(type), {});
}

AlgorithmInput runInput(const facade::OrbelEngine& engine, UIManager& hub, const shell::PreferenceManager& preferences,
                        const MainViewData& target, std::int32_t instrument) {
    return screens::calibrationRunInput(&target, facadeRunInputContext(engine, hub, preferences, instrument));
}

}  // namespace

// Checks the start state before handing out the manager, so a run can't begin on an engine that is
// still initialising. The cancel callbacks go round this check.
lumivane::manager::DIRIAppManager* startedManager(const facade::OrbelEngine& engine) {
    if (engine.readPellInitializationStatus() != facade::kStateInitialised) return nullptr;
    return engine.m_ptrObjMCCAppManager();
}

// Takes a snapshot of the settings and capabilities, so it is built afresh for each start and
// follows a changed monitor or preference.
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
    // Depends on the instrument of this run, not on the active one: the built-in sensor gives 2,
    // any other type gives 6, including 0.
    context.colorPosition = instrument == e_CALIBRATOR_BUILT_IN_SENSOR ? 2 : 6;
    // Asked later, when the input is built, and holds the hub by reference, so the context must
    // not outlive the hub.
    context.actualHDROption = [&hub](std::int32_t requested) {
        return hub_queries::readActualHDROptionBasedOnMonitorProfile(hub, requested);
    };
    return context;
}

// The callbacks keep references to the engine, the hub and the preferences, which must therefore
// outlive the returned ports.
RunPorts facadeRunPorts(facade::OrbelEngine& engine, UIManager& hub, shell::PreferenceManager& preferences) {
    RunPorts ports;
    ports.startCalibration = [&engine, &hub, &preferences](const MainViewData& target) {
        DIRIAppManager* manager = startedManager(engine);
        if (manager == nullptr) return kNotStarted;
        if (const int selected = selectInstrument(*manager, target.calibratorInfo); selected != 0) return selected;
        // Cleared before the start so that a value left by an earlier run can't apply to this one;
        // it stays cleared if the start then fails.
        engine.setPictureModeChangeOnCalibrationSuccess(false);
        EngineThreadHandle thread = 0;
        const int started = manager->StartCalibration(runInput(engine, hub, preferences, target, target.calibratorInfo), &thread);
        // A refused start leaves the recorded thread and the progress mark as they were, so the
        // screens don't show a run that never began.
        if (started != 0) {
            platform::log::plain("The calibration could not start (%d)", started);
            return started;
        }
        engine.updateAlgorithmThread(thread);
        engine.updateCalibrationProgressStatus(true);
        return 0;
    };
    ports.startValidation = [&engine, &hub, &preferences](const MainViewData& target) {
        DIRIAppManager* manager = startedManager(engine);
        if (manager == nullptr) return kNotStarted;
        if (const int selected = selectInstrument(*manager, target.calibratorInfo); selected != 0) return selected;
        engine.setPictureModeChangeOnValidationSuccess(false);
        EngineThreadHandle thread = 0;
        // Read at each start, so a changed preference applies to the next validation without
        // rebuilding the ports.
        const auto method = static_cast<T_E_VALIDATION_METHOD>(preferences.getValidationType());
        const int started =
            manager->StartValidation(runInput(engine, hub, preferences, target, target.calibratorInfo), method, &thread);
        if (started != 0) {
            platform::log::plain("The validation could not start (%d)", started);
            return started;
        }
        engine.updateAlgorithmThread(thread);
        engine.updateCalibrationProgressStatus(true);
        return 0;
    };
    // Clears the progress mark even when there is no manager to stop, so a cancel can't leave the
    // screens showing a run.
    ports.cancelCalibration = [&engine] {
        if (DIRIAppManager* manager = engine.m_ptrObjMCCAppManager()) manager->StopCalibration(true);
        engine.updateCalibrationProgressStatus(false);
    };
    ports.cancelValidation = [&engine] {
        if (DIRIAppManager* manager = engine.m_ptrObjMCCAppManager()) manager->CancelValidation();
        engine.updateCalibrationProgressStatus(false);
    };
    return ports;
}

}  // namespace app::placeholders
