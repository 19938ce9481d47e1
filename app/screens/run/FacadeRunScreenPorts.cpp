/*
 * Binds the run screen's callbacks to the engine facade, the UI hub and the application manager.
 * The callbacks look up the manager, the current target and the profile handler when they are
 * called, so they follow changes made after the ports were built. Engine, hub and preferences are
 * captured by reference and must outlive the returned ports. The original profile has to be stored
 * before the reference profile is installed, because the cancel path puts the stored one back.
 */
#include "screens/run/FacadeRunScreenPorts.h"

#include "facade/OrbelEngine.h"
#include "facade/StartStates.h"
#include "screens/instrument_prep/FacadePreparationPorts.h"
#include "screens/run/FacadeRunInput.h"
#include "manager/DIRIAppManager.h"
#include "platform/Logger.h"
#include "records/ProfileManagementHandler.h"
#include "shell/PreferenceManager.h"
#include "shell/hub/ModelValueQueries.h"
#include "shell/hub/UIManager.h"
#include "usb/InstrumentIdentity.h"

namespace app::run {
namespace prep = app::prep;
namespace {

using lumivane::manager::DIRIAppManager;

// Stands in for the manager's own status when there is no manager to ask. It has to stay non-zero,
// since 0 from startCalibration means that the run has started.
constexpr int kNotStarted = 9;


// A missing handler and a failed restore end alike, in one log line and with no result for the
// caller, so a cancel carries on with its remaining steps.
void restoreOriginalProfile(facade::OrbelEngine& engine, UIManager& hub) {
    const auto handler = engine.readProfileManagementHandler();
    if (handler == nullptr || !handler->restoreOriginalMonitorProfile(hub.readCurrentWindowDisplayID())) {
        platform::log::plain("Calibration run: the display's original profile was not put back");
    }
}

}  // namespace

RunScreenPorts facadeRunScreenPorts(facade::OrbelEngine& engine, UIManager& hub, shell::PreferenceManager& preferences) {
    RunScreenPorts ports;
    ports.selectedCalibratorType = [&engine, &hub]() -> std::int32_t {
        // The instrument of the current target; the active one when the target names none.
        const std::shared_ptr<MainViewData> target = hub.readCurrentCalibrationData();
        // Type 0 counts as no instrument. A target holding 0 falls through to the active
        // calibrator, and without a manager the answer is 0 as well.
        if (target && target->calibratorInfo != 0) return target->calibratorInfo;
        const DIRIAppManager* manager = engine.m_ptrObjMCCAppManager();
        return manager ? static_cast<std::int32_t>(manager->GetActiveCalibrator()) : 0;
    };
    ports.isInternalPatternMonitor = [&engine] { return engine.isInternalPatternMonitor(); };
    ports.isPictureModeMonitor = [&engine] { return engine.isPictureModeMonitor(); };
    ports.isGamutmappingSupportedsRGBMonitor = [&engine] {
        return engine.capability(
            [](const displays::FacadeCapabilities& monitor) { return monitor.isGamutmappingSupportedsRGBMonitor(); });
    };
    ports.isCalibrationInProgress = [&engine] { return engine.isCalibrationInProgress(); };
    ports.updateCalibrationProgressStatus = [&engine](bool on) { engine.updateCalibrationProgressStatus(on); };
    ports.readCancelCalibrationState = [&engine] { return engine.readCancelCalibrationState(); };
    ports.isMonitorUSBPluggedIn = [&engine] { return engine.readIsOrbelMonitorUSBPluggedIn(); };
    // Unlike selectedCalibratorType, this does not fall back to the active calibrator: without a
    // current target the answer is false.
    ports.isCalibratorConnected = [&engine, &hub] {
        DIRIAppManager* manager = engine.m_ptrObjMCCAppManager();
        const std::shared_ptr<MainViewData> target = hub.readCurrentCalibrationData();
        return manager != nullptr && target != nullptr &&
               manager->IsCalibratorConnected(static_cast<eCalibratorType>(target->calibratorInfo));
    };
    // The context is rebuilt on each call, so a preference changed between two runs reaches the
    // next one.
    ports.runInputContext = [&engine, &hub, &preferences](std::int32_t instrument) {
        return run::facadeRunInputContext(engine, hub, preferences, instrument);
    };
    // The display that shows the main window keeps its profile for the run's end.
    ports.storeOriginalProfile = [&engine, &hub] {
        // Failure is only logged; the screen gets no result and cannot tell that there may be
        // nothing to put back later.
        const auto handler = engine.readProfileManagementHandler();
        if (handler == nullptr || !handler->storeOrignalMonitorProfileRef(hub.readCurrentWindowDisplayID())) {
            platform::log::plain("Calibration run: the display's present profile was not kept");
        }
    };
    ports.installReferenceProfile = [&engine, &hub] {
        // False covers both a missing handler and a failed installation.
        const auto handler = engine.readProfileManagementHandler();
        return handler != nullptr &&
               handler->installICCProfile(engine.getDefaultProfileName(), true, hub.readCurrentWindowDisplayID());
    };
    ports.restoreOriginalProfile = [&engine, &hub] { restoreOriginalProfile(engine, hub); };
    ports.startCalibration = [&engine](const AlgorithmInput& input) {
        // Uses startedManager, which also demands an initialised engine, while the other ports
        // here take the manager whatever the initialisation status.
        DIRIAppManager* manager = startedManager(engine);
        if (manager == nullptr) return kNotStarted;
        EngineThreadHandle thread = 0;
        const int started = manager->StartCalibration(input, &thread);
        // The engine learns the thread handle only after a successful start; after a failure it is
        // not given the unused 0.
        if (started == 0) engine.updateAlgorithmThread(thread);
        return started;
    };
    ports.setPictureModeChangeOnCalibrationSuccess = [&engine](bool on) {
        engine.setPictureModeChangeOnCalibrationSuccess(on);
    };
    // Tries the facade's cancel sequence first and does the clean-up by hand only when no run is
    // in progress or the sequence declines by returning false. The early return keeps the two from
    // both running.
    ports.cancelCalibration = [&engine, &hub](bool stopped) {
        // The program's cancel sequence takes only a run the facade counts as in progress.
        if (engine.isCalibrationInProgress() && engine.cancelCalibration(true, stopped)) return;
        // Without it, or once the facade's flag was cleared: the same end at once.
        restoreOriginalProfile(engine, hub);
        // With `stopped` true the manager is not called, but the profile, the progress flag and
        // the process view are still dealt with.
        if (!stopped) {
            if (DIRIAppManager* manager = engine.m_ptrObjMCCAppManager()) manager->StopCalibration(true);
        }
        engine.updateCalibrationProgressStatus(false);
        hub.closeCalibrationProcessViewController(false, true);
    };
    ports.stopFinishedRun = [&engine] {
        // Passes false for a run that ended by itself, where the cancel path passes true.
        if (DIRIAppManager* manager = engine.m_ptrObjMCCAppManager()) manager->StopCalibration(false);
    };
    ports.updatePercentageToMonitor = [&engine](std::int32_t percentage) { engine.updatePercentageToMCC(percentage); };
    ports.updateSelectCAChannel = [&engine](std::int32_t channel) { engine.updateSelectCAChannel(channel); };
    ports.unInitCalibrator = [&engine] {
        DIRIAppManager* manager = engine.m_ptrObjMCCAppManager();
        return manager ? manager->UnInitCalibrator() : kNotStarted;
    };
    ports.setActiveCalibrator = [&engine](std::int32_t type, bool remoteOnly) {
        DIRIAppManager* manager = engine.m_ptrObjMCCAppManager();
        if (manager == nullptr) return kNotStarted;
        // Starts from the active calibrator's extra values so that only the setup flag changes and
        // the other settings carry over to the new selection.
        sCalibratorExtraInitValues extra = manager->GetActiveCalibratorExtraInfo();
        extra.bSkipInstrumentSetup = remoteOnly;
        // The calibration mode is derived from the type, so callers cannot pass a pair that
        // disagrees.
        return manager->SetActiveCalibrator(static_cast<eCalibratorType>(type), usb::calibrationModeForType(type), extra);
    };
    ports.moveSensor = [&engine](std::int32_t position) {
        DIRIAppManager* manager = engine.m_ptrObjMCCAppManager();
        return manager ? manager->MoveSensorRaiseLowerInfo(static_cast<T_E_SENSOR_POSITION>(position)) : kNotStarted;
    };
    // The callbacks passed on here and in the next line are assigned further up; building these
    // ports earlier would hand over empty ones.
    ports.preparation = prep::facadePreparationPorts(engine, ports.selectedCalibratorType, ports.isCalibratorConnected);
    ports.correction = prep::facadeCorrectionPorts(engine, hub, ports.selectedCalibratorType);
    ports.channels = prep::facadeChannelPanelPorts(engine, {});
    ports.userCalibration = prep::facadeUserCalibrationPorts(engine);
    return ports;
}

}  // namespace app::run
