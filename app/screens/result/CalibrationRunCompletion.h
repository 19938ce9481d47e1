#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Clock.h"
#include "platform/Value.h"
#include "screens/data/MainViewData.h"
#include "tintor/ResultRecords.h"
#include "shell/Ports.h"

namespace app::shell {
class PreferenceManager;
}

namespace app::result {

// What the end of a calibration run asks of the engine facade, the profile
// handler, the hub and the main window. An empty port does nothing and
// answers false, 0 or an empty name.
struct CompletionPorts {
    // The facade's calibration result object (setData:).
    std::function<void(const CalibrationResultInfo&)> storeResult;
    // The hub's current target; null for none.
    std::function<std::shared_ptr<const MainViewData>()> currentTarget;
    // The profile handler's default profile name, and the facade's save under a name: 0 when saved.
    std::function<std::string()> defaultProfileSaveName;
    std::function<std::int32_t(const std::string& name)> saveCalibrationProfile;
    // The hub's saved-profile flag and the name the last successful save recorded.
    std::function<void(bool)> updateCalibratedProfileSavedState;
    std::function<bool()> readCalibratedProfileSavedState;
    std::function<std::string()> readCalibratedProfileName;
    // The profile handler's installICCProfile:isDefaultProfile: NO; true when installed.
    std::function<bool(const std::string& name)> installICCProfile;
    std::function<void()> resetKestCalibrator;
    // The hub's error dialog over the run screen, with an empty completion.
    std::function<void(const std::string& message)> showErrorDialog;
    std::function<void()> launchCalibrationResultUI;
    std::function<void()> invalidateAllCalibrationTimers;
    std::function<void()> handlePellWindowStateForAutoCalibration;
    std::function<void(std::int64_t menuType)> setCurrentCalibrationMenuType;
    // Distributed (to the scheduler) and local notifications.
    std::function<void(const std::string& name, const platform::UserInfo& userInfo)> postDistributed;
    std::function<void(const std::string& name)> postLocal;
    // The wall-clock time; empty: the system clock.
    ports::Optional<platform::Date()> now;
    // Runs a task on the main thread after a delay on the platform clock; at once when empty.
    std::function<void(platform::Clock::Duration, std::function<void()>)> postAfter;

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("storeResult", storeResult);
        visit("currentTarget", currentTarget);
        visit("defaultProfileSaveName", defaultProfileSaveName);
        visit("saveCalibrationProfile", saveCalibrationProfile);
        visit("updateCalibratedProfileSavedState", updateCalibratedProfileSavedState);
        visit("readCalibratedProfileSavedState", readCalibratedProfileSavedState);
        visit("readCalibratedProfileName", readCalibratedProfileName);
        visit("installICCProfile", installICCProfile);
        visit("resetKestCalibrator", resetKestCalibrator);
        visit("showErrorDialog", showErrorDialog);
        visit("launchCalibrationResultUI", launchCalibrationResultUI);
        visit("invalidateAllCalibrationTimers", invalidateAllCalibrationTimers);
        visit("handlePellWindowStateForAutoCalibration", handlePellWindowStateForAutoCalibration);
        visit("setCurrentCalibrationMenuType", setCurrentCalibrationMenuType);
        visit("postDistributed", postDistributed);
        visit("postLocal", postLocal);
        visit("now", now);
        visit("postAfter", postAfter);
    }
};

// The end of a calibration run on the run screen: the result record, the
// automatic calibration's result and failure records, the profile save and
// installation, and the next reminder. Main thread only.
class CalibrationRunCompletion {
public:
    static constexpr auto kInstallDelay = std::chrono::seconds(2);
    static constexpr std::int32_t kSaved = 0;
    static constexpr const char* kCalibratorListUpdated = "CalibratorListUpdated";

    CalibrationRunCompletion(shell::PreferenceManager& preferences, CompletionPorts ports);
    ~CalibrationRunCompletion();
    CalibrationRunCompletion(const CalibrationRunCompletion&) = delete;
    CalibrationRunCompletion& operator=(const CalibrationRunCompletion&) = delete;

    // "AlgoCalibrationResult": decodes the array, stores the record in the facade
    // and, in an automatic calibration, in the preference file. A malformed array
    // is logged and stores nothing; false then.
    bool receivedCalibrationResult(const platform::UserInfo& userInfo, std::int32_t calibrationMode);

    void saveCalibrationResultDataToPreference(const CalibrationResultInfo& result, std::int32_t calibrationMode);
    // Codes 1 (monitor) and 2 (instrument); only in an automatic calibration.
    void saveCalibrationFailedErrorInUserPreference(std::int32_t code, std::int32_t calibrationMode);

    // Saves the profile, reschedules the reminder, and 2 s later installs the
    // profile this run saved and leaves the run screen; `done` runs at the end.
    void saveProfile(std::function<void()> done = {});

    // The next reminder: now + period at the set hour and minute (second 0),
    // stored, sent to the scheduler and saved. Nothing when the time is no time of day.
    std::optional<platform::Date> updateSchedulerHelperForNextCalibration();

    // Installs the saved profile when the saved flag is set; true when installed.
    bool installCalibratedProfile();

private:
    void finishSave(bool saved);
    platform::Date now() const;
    bool isAutoCalibrationStarted() const;

    shell::PreferenceManager& m_preferences;
    CompletionPorts m_ports;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace app::result
