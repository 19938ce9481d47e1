/*
 * Connects the validation run screen to the engine, hub and preferences by filling a table of
 * callbacks. Most entries are lambdas that look up the manager, handler or setting when called, so
 * they follow changes made after the table was built. The run, catalogue, channel and
 * user-calibration entries are instead obtained from their factories during construction. The
 * lambdas hold references to the three arguments, which must therefore outlive the returned ports.
 * Where a manager or handler pointer is checked and found null, the port gives a neutral value or
 * does nothing.
 */
#include "screens/validation/FacadeValidationScreenPorts.h"

#include "displays/MonitorManagement.h"
#include "facade/OrbelEngine.h"
#include "manager/DIRIAppManager.h"
#include "records/ProfileManagementHandler.h"
#include "screens/instrument_prep/FacadePreparationPorts.h"
#include "screens/run/FacadeRunInput.h"
#include "screens/run/FacadeRunScreenPorts.h"
#include "screens/validation/ValidationRunTables.h"
#include "shell/PreferenceManager.h"
#include "values/CataloguePrimaries.h"
#include "shell/hub/UIManager.h"

namespace app::validation {
namespace {

using lumivane::manager::DIRIAppManager;

// Returned by startValidation when there is no started manager. It must differ from 0, which means
// that the run has started.
constexpr int kNotStarted = 9;

}  // namespace

ValidationScreenPorts facadeValidationScreenPorts(facade::OrbelEngine& engine, UIManager& hub,
                                                  shell::PreferenceManager& preferences) {
    ValidationScreenPorts ports;
    ports.run = run::facadeRunScreenPorts(engine, hub, preferences);
    ports.monitorSerialNumber = [&engine]() -> std::string {
        // The lookup has two stages that can fail: no monitor management, or no details for the
        // current monitor. Both give an empty serial number.
        const displays::MonitorManagement* monitors = engine.readMonitorManagment();
        if (monitors == nullptr) return {};
        const auto details = monitors->getCurrentMonitorDetails();
        return details ? details->m_cObjSerialNumber.toStdString() : std::string();
    };
    ports.latestCalibrationMode = [&engine](const std::string& serial) -> std::int32_t {
        const auto handler = engine.readProfileManagementHandler();
        // 0 stands for no mode when the handler is absent.
        return handler ? handler->getLatestCalibrationMode(serial) : 0;
    };
    ports.calibrationRecord = [&engine](std::int32_t mode, std::int32_t pictureMode) {
        const auto handler = engine.readProfileManagementHandler();
        // Without a handler the caller gets a value-initialised record rather than an error, so it
        // has to judge from the contents whether a calibration is present.
        return handler ? handler->getICMProfileData(1, mode, pictureMode) : records::profileData{};
    };
    ports.calibratedPictureModes = [&engine] {
        const auto handler = engine.readProfileManagementHandler();
        // A missing handler and a handler that returns no list both become an empty vector, so
        // callers need only one check but cannot tell the two apart.
        return handler ? handler->getAllCalibratedPictureModes().value_or(std::vector<std::int32_t>{})
                       : std::vector<std::int32_t>{};
    };
    ports.lastCalibratedRecord = [&engine](std::int32_t mode) {
        const auto handler = engine.readProfileManagementHandler();
        return handler ? handler->getLastCalibratedData(1, mode) : records::profileData{};
    };
    ports.validationType = [&preferences] { return preferences.getValidationType(); };
    ports.maximumValidationTime = [&hub](std::int32_t method) {
        const auto model = hub.getCurrentMonitorProfileInfo();
        // Only the ISO 12646 method has its own limit; every other method value gets the basic
        // one.
        return method == kMethodISO12646 ? model.strMaxValidationISO12646Time : model.strMaxValidationBasicTime;
    };
    ports.showHDRTargetBrightness = [&preferences] { return preferences.readShowTargetBrighntessHDRCalibration(); };
    // Evaluated once here, unlike the neighbouring lambdas: the lookup is created from the profile
    // manager the hub returns at this moment.
    ports.cataloguePrimaries = values::cataloguePrimaries(hub.readProfileManager());
    ports.startValidation = [&engine](const AlgorithmInput& input, std::int32_t method) {
        // Starting goes through run::startedManager, whereas stopping and the picture-mode ports
        // take the engine's current manager pointer directly.
        DIRIAppManager* manager = run::startedManager(engine);
        if (manager == nullptr) return kNotStarted;
        EngineThreadHandle thread = 0;
        const int started = manager->StartValidation(input, static_cast<T_E_VALIDATION_METHOD>(method), &thread);
        // The engine receives the thread handle only after a successful start. On a failure the
        // handle it already holds is left alone, and the non-zero code goes back to the caller.
        if (started == 0) engine.updateAlgorithmThread(thread);
        return started;
    };
    ports.stopValidation = [&engine] {
        // Without a manager there is nothing to stop, so the call is a harmless no-op.
        if (DIRIAppManager* manager = engine.m_ptrObjMCCAppManager()) manager->StopValidation();
    };
    // The cancel is the program's own sequence, which the program adds.
    ports.updateColorTriangle = [&engine](const ClrSpaceTraiangleCoords& triangle) {
        engine.updateColorTriangle(triangle);
    };
    ports.setPictureModeChangeOnValidationSuccess = [&engine](bool on) {
        engine.setPictureModeChangeOnValidationSuccess(on);
    };
    ports.updatePercentageToMCC = [&engine](std::int32_t percent) { engine.updatePercentageToMCC(percent); };
    ports.isForceChangePictureModeSupported = [&engine] {
        DIRIAppManager* manager = engine.m_ptrObjMCCAppManager();
        // The null test comes first, so a missing manager reads as not supported.
        return manager != nullptr && manager->IsForceChangePictureModeSupported();
    };
    ports.forceChangePictureMode = [&engine](std::int32_t pictureMode) {
        if (DIRIAppManager* manager = engine.m_ptrObjMCCAppManager()) {
            // The port takes a picture-mode ID, but the manager expects the converted value, so
            // the ID must not be passed straight through.
            manager->ForceChangePictureModeWithMultiEDIDMonitor(
                DIRIAppManager::ConvertPictureModeIDtoPictureModeValue(static_cast<_T_E_PICTUREMODE>(pictureMode)));
        }
    };
    ports.isEngineResetInProgress = [&engine] { return engine.ReadIsEngineResetInProgress(); };
    // The result screen reads these copies after the engine restart of a picture-mode change.
    ports.saveForMultiEDID = [&engine, &hub] {
        // Both the validation result and the last calibration data are read from the hub when the
        // port is called, so it has to be called while the hub still holds the values to keep.
        engine.multiEdidResults().saveValidationResult(hub.m_ptrObjValidationResult());
        engine.multiEdidResults().saveLastCalibrationData(hub.readLastCalibrationData());
    };
    // The screen adds the panel's buttons and its posting to the GUI thread.
    ports.channels = prep::facadeChannelPanelPorts(engine, {});
    ports.userCalibration = prep::facadeUserCalibrationPorts(engine);
    return ports;
}

}  // namespace app::validation
