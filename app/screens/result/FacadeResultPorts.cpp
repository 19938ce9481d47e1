/*
 * Builds the callbacks through which the end of a calibration run and the result screen reach the
 * engine, the hub, the notification services and the preferences. A port is either a lambda that
 * calls its object at the time of use or a copy of one of the program's hooks. The lambdas hold
 * references, so the engine, hub, notification and preference objects must outlive the returned
 * ports, while the hooks struct may go once the factory has returned. Both factories read the same
 * engine record for the current result, so a result stored through one set is reached through the
 * other when both are built on the same engine.
 */
#include "screens/result/FacadeResultPorts.h"

#include "shell/Ports.h"
#include "displays/FacadeCapabilities.h"
#include "facade/OrbelEngine.h"
#include "manager/DIRIAppManager.h"
#include "platform/NotificationCenter.h"
#include "platform/qt/DistributedNotifications.h"
#include "records/ProfileManagementHandler.h"
#include "shell/PreferenceManager.h"
#include "shell/hub/UIManager.h"

namespace app::result {

namespace {

// Answer of the two monitor-mode ports when the engine has no manager. Those ports are set even
// then, so a caller that tests for an empty port does not notice the absence; it has to look at
// the returned number.
constexpr int kNoManager = 9;

}  // namespace

CompletionPorts facadeCompletionPorts(facade::OrbelEngine& engine, UIManager& hub,
                                      platform::qt::DistributedNotifications& distributed,
                                      platform::NotificationCenter& local, const ProgramResultHooks& hooks) {
    // The audit gets the whole hook set, including hooks that only the result screen's ports use;
    // the other factory makes no such call.
    ports::audit("ProgramResultHooks", hooks);
    CompletionPorts ports;
    // Writes through the same accessor that currentResult reads below, so a screen that is to show
    // the new run needs this call first.
    ports.storeResult = [&engine](const CalibrationResultInfo& result) {
        engine.m_ptrObjCalibrationResult().setData(result);
    };
    // The trailing type hands the target out as a pointer to const, so the completion can read the
    // hub's target but not change it through this port.
    ports.currentTarget = [&hub]() -> std::shared_ptr<const MainViewData> { return hub.readCurrentCalibrationData(); };
    // The handler is fetched again on each call and may be null; the name is then empty, which the
    // caller must expect.
    ports.defaultProfileSaveName = [&engine] {
        const auto handler = engine.readProfileManagementHandler();
        return handler ? handler->getDefaultProfileSaveName() : std::string();
    };
    ports.saveCalibrationProfile = [&engine](const std::string& name) { return engine.saveCalibrationProfile(name); };
    ports.updateCalibratedProfileSavedState = [&hub](bool saved) { hub.updateCalibratedProfileSavedState(saved); };
    ports.readCalibratedProfileSavedState = [&hub] { return hub.readCalibratedProfileSavedState(); };
    ports.readCalibratedProfileName = [&hub] { return hub.readCalibratedProfileName(); };
    // Without a handler the short circuit answers false, so the caller sees a failed installation
    // rather than a null access.
    ports.installICCProfile = [&engine](const std::string& name) {
        const auto handler = engine.readProfileManagementHandler();
        return handler != nullptr && handler->installICCProfile(name, false);
    };
    // Copies the hook itself: an empty hook gives an empty port, and setting the hook later does
    // not reach ports already built.
    ports.resetKestCalibrator = hooks.resetKestCalibrator;
    ports.showErrorDialog = [&hub](const std::string& message) { hub.showErrorDialog(message, {}); };
    ports.launchCalibrationResultUI = [&hub] { hub.launchCalibrationResultUI(); };
    // invalidateAllCalibrationTimers: the run screen's own.
    ports.handlePellWindowStateForAutoCalibration = hooks.handlePellWindowStateForAutoCalibration;
    ports.setCurrentCalibrationMenuType = [&hub](std::int64_t type) { hub.setCurrentCalibrationMenuType(type); };
    ports.postDistributed = [&distributed](const std::string& name, const platform::UserInfo& info) {
        distributed.post(name, info);
    };
    ports.postLocal = [&local](const std::string& name) { local.post(name); };
    ports.postAfter = hooks.postToMainAfter;
    return ports;
}

ResultScreenPorts facadeResultScreenPorts(facade::OrbelEngine& engine, UIManager& hub,
                                          shell::PreferenceManager& preferences, const ProgramResultHooks& hooks) {
    ResultScreenPorts ports;
    ports.isPictureModeChangeOnCalibrationSuccess = [&engine] {
        return engine.isPictureModeChangeOnCalibrationSuccess();
    };
    ports.setPictureModeChangeOnCalibrationSuccess = [&engine](bool on) {
        engine.setPictureModeChangeOnCalibrationSuccess(on);
    };
    // Reads through multiEdidResults(), not through the record that storeResult writes, so the two
    // results can differ.
    ports.keptResult = [&engine] { return engine.multiEdidResults().readCalibrationResult(); };
    ports.currentResult = [&engine] { return engine.m_ptrObjCalibrationResult().getData(); };
    ports.currentTarget = [&hub]() -> std::shared_ptr<const MainViewData> { return hub.readCurrentCalibrationData(); };
    // The screen's text and tab code works on plain mode numbers, hence the cast from the hub's
    // own type.
    ports.currentCalibrationMode = [&hub] { return static_cast<std::int32_t>(hub.readCurrentCalibrationMode()); };
    ports.showTargetBrightnessHDR = [&preferences] { return preferences.readShowTargetBrighntessHDRCalibration(); };
    ports.isGamutMappingSRGBMonitor = [&engine] {
        return engine.capability(
            [](const displays::FacadeCapabilities& monitor) { return monitor.isGamutmappingSupportedsRGBMonitor(); });
    };
    ports.preview = [&engine](const std::string& name, const _SMOCAParamSet& parameters) {
        return engine.applyPreviewAlogOnImageName(name, parameters);
    };
    ports.numberOfConnectedCalibrators = hooks.numberOfConnectedCalibrators;
    // No handler counts as no earlier calibration data.
    ports.isLastCalibratedDataAvailable = [&engine] {
        const auto handler = engine.readProfileManagementHandler();
        return handler != nullptr && handler->isLastCalibratedDataAvailable();
    };
    ports.findsMatchingCalibrator = hooks.findsMatchingCalibrator;
    // The manager is looked up at call time, so one that appears or goes away after the ports were
    // built is respected.
    ports.setMonitorInPreCalibrationMode = [&engine] {
        lumivane::manager::DIRIAppManager* manager = engine.m_ptrObjMCCAppManager();
        return manager ? manager->SetMonitorInPreCalibrationMode() : kNoManager;
    };
    ports.setMonitorInPostCalibrationMode = [&engine] {
        lumivane::manager::DIRIAppManager* manager = engine.m_ptrObjMCCAppManager();
        return manager ? manager->SetMonitorInPostCalibrationMode() : kNoManager;
    };
    ports.showErrorDialog = [&hub](const std::string& message) { hub.showErrorDialog(message, {}); };
    ports.launchValidationProcessViewController = [&hub](std::int32_t source) {
        hub.launchValidationProcessViewController(source);
    };
    ports.closeCalibrationResultUI = [&hub] { hub.closeCalibrationResultUI(); };
    ports.removeMainWindowAnimation = hooks.removeMainWindowAnimation;
    ports.isAutoAppRequest = [&hub] { return hub.readIsAutoAppRequest(); };
    ports.automatedResultShown = hooks.automatedResultShown;
    ports.reportAutomatedRunError = hooks.reportAutomatedRunError;
    ports.postAfter = hooks.postToMainAfter;
    return ports;
}

}  // namespace app::result
