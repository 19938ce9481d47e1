#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "models/MonitorModelInformation.h"
#include "models/MonitorModelProfileManager.h"
#include "screens/data/MainViewData.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/IEngineFacadeQueries.h"
#include "shell/hub/IMainWindowController.h"
#include "tintor/ResultRecords.h"

class AutoTestCompleteCalibrationData;
class QObject;

namespace app::shell {
class PreferenceManager;
}

// The hub of the user interface: the one object through which the engine
// facade, the application delegate, the main window and the screens reach
// each other. It owns the main window controller and the model catalogue,
// and holds the navigation state, the targets of the calibration being set
// up and of the last one, and the flags of automatic and automated runs.
// Targets are shared with the screens that made them, never borrowed.
// It is made, and everything runs, on the main thread, except the two target setters (locked)
// and handleDisplayChange, which moves its work to the main thread.
class UIManager {
public:
    using MainWindowFactory = std::function<std::unique_ptr<IMainWindowController>()>;

    // The process-wide hub, made on first use with the process's preference store.
    static UIManager& sharedManager();

    // A hub of its own on `preferences` (tests); the catalogue is filled here.
    explicit UIManager(app::shell::PreferenceManager& preferences);
    ~UIManager();
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    // Wiring, done once at start-up: how the main window is made, and the engine
    // facade. Without a facade no monitor is known and no flag is set.
    void setMainWindowFactory(MainWindowFactory factory);
    void setEngineFacade(std::shared_ptr<const IEngineFacadeQueries> engine);

    // Makes the main window controller when there is none yet, then shows the window.
    void loadMainWindow();
    IMainWindowController* readMainWindowController() const { return m_objMainWindowController.get(); }
    // Destroys the main window (its maker is going); a later load makes a new one.
    void dropMainWindow() { m_objMainWindowController.reset(); }

    // Monitor model.
    app::models::T_S_MONITOR_MODEL_INFORMATION getCurrentMonitorProfileInfo() const;
    void readCurrentMonitorProfileInfo();
    const app::models::T_S_MONITOR_MODEL_INFORMATION& cachedMonitorProfileInfo() const { return m_objMonitorInfo; }
    app::models::T_S_MODEL_GAMUT_INFO gamutInfo() const { return m_gamutInfo; }
    void setGamutInfo(const app::models::T_S_MODEL_GAMUT_INFO& info) { m_gamutInfo = info; }
    const app::models::ProfileManager& readProfileManager() const;
    app::models::ProfileManager& readProfileManager();
    std::uint32_t readCurrentWindowDisplayID() const;
    const IEngineFacadeQueries* engineFacade() const { return m_engine.get(); }

    // Flags.
    void updateCalibratedProfileSavedState(bool saved) { m_bCalibratedProfileSaved = saved; }
    bool readCalibratedProfileSavedState() const { return m_bCalibratedProfileSaved; }
    void updatePellWindowManuallyClosed(bool closed) { is_PellWindowManuallyClosed = closed; }
    bool readPellWindowManuallyClosed() const { return is_PellWindowManuallyClosed; }
    void updateShouldBlockAutoCalibration(bool blocked) { m_bIsAutoSchedulerBlocked = blocked; }
    bool getShouldBlockAutoCalibration() const { return m_bIsAutoSchedulerBlocked; }
    void updateCalibratedProfileName(std::string name) { m_calibratedProfileName = std::move(name); }
    const std::string& readCalibratedProfileName() const { return m_calibratedProfileName; }
    void updateIsAutoAppRequest(bool isAutoAppRequest) { m_bIsAutoAppRequest = isAutoAppRequest; }
    bool readIsAutoAppRequest() const { return m_bIsAutoAppRequest; }
    void updateAutoRunResultDictionary(std::shared_ptr<AutoTestCompleteCalibrationData> record);
    std::shared_ptr<AutoTestCompleteCalibrationData> readAutoRunResultDictionary() const;
    void updateBrightnessRange(std::optional<BrightnessRangeInfo> range);
    std::optional<BrightnessRangeInfo> readBrightnessRange() const;
    void updateCurrentCalibrationMode(std::int32_t mode) { m_CurrentCalibrationMode = mode; }
    std::int32_t readCurrentCalibrationMode() const { return m_CurrentCalibrationMode; }
    void setCurrentUIState(std::int32_t state) { m_eCurrentUIState = state; }
    std::int32_t getCurrentUIState() const { return m_eCurrentUIState; }
    std::shared_ptr<ValidationResultInfo> m_ptrObjValidationResult() const { return m_validationResult; }
    // The patch set the held validation result was measured with (1 basic, 2 ISO 12646);
    // nothing when none was recorded.
    void updateValidationResultType(std::optional<std::int32_t> type) { m_validationResultType = type; }
    std::optional<std::int32_t> readValidationResultType() const { return m_validationResultType; }
    void setPopupInteractionCompletion(IMainWindowController::PopupCompletion completion);
    IMainWindowController::PopupCompletion popupInteractionCompletion() const { return m_popupInteractionCompletion; }
    void updateAutoCalibrationInterruptedForPeakBrightness(bool interrupted) {
        m_isAutoCalibrationInteruptedDueToSetPeakBrightness = interrupted;
    }
    bool readAutoCalibrationInterruptedForPeakBrightness() const {
        return m_isAutoCalibrationInteruptedDueToSetPeakBrightness;
    }
    // Alternates between 1 and 2 on each launch request of the scheduler.
    std::int32_t autoSchedulerCallCount() const { return m_bAutoSchedulerCallCount; }
    void setAutoSchedulerCallCount(std::int32_t count) { m_bAutoSchedulerCallCount = count; }

    // Targets. The hub shares the records; a screen may keep editing its own.
    // Storing the current target derives its 3D LUT target option into it.
    void updateCurrentCalibrationData(std::shared_ptr<MainViewData> target);
    std::shared_ptr<MainViewData> readCurrentCalibrationData() const;
    void updateLastCalibrationData(std::shared_ptr<MainViewData> target);
    std::shared_ptr<MainViewData> readLastCalibrationData() const;
    // Copies the current target into the hub's own record (made on first use);
    // does nothing while no current target is stored.
    void SaveCalibrationDataMultiEDID();
    // The hub's own record, or the last calibration's target while it has none.
    std::shared_ptr<MainViewData> ReadCalibrationDataMultiEDID() const;
    // The target of the reserved automatic calibration ("PreviouslySavedCalibrationData"),
    // reloaded from the preference file; nothing when that dictionary is empty.
    std::optional<MainViewData> readCalibrationDataFromPreferenceFile();

    // Menu type. Setting moves the current one into the previous one. While a
    // picture-mode change after a successful calibration or validation is
    // pending, a read stores and answers the menu type the delegate saved for it.
    void setCurrentCalibrationMenuType(std::int64_t menuType);
    void setPreviousCalibrationMenuType(std::int64_t menuType) { m_ePreviousCalibrationMenuType = menuType; }
    std::int64_t getCurrentCalibrationMenuType();
    std::int64_t getPreviousCalibrationMenuType();

    // Forwarding to the main window controller (nothing happens before it exists).
    void launchCalibrationResultUI();
    void closeCalibrationResultUI();
    void closeCalibrationProcessViewController(bool showResult, bool clearPattern);
    void launchValidationProcessViewController(std::int32_t source);
    void closeValidationProcessViewController(bool showResult);
    void launchValidationResultUI();
    void closeValidationResultUI();
    void closeTutorialViewController();
    void switchFullSCreenViewControllerToWindowSize(std::int32_t screen);
    void monitorUSBCablePluggedIn();
    void monitorUSBCablePluggedOut();
    void hideMainWindowView(const std::vector<std::int32_t>& views);
    void movePellAppToMainScreenUM();
    void launchConfigureReservationPopUp();
    void closeConfigureReservationPopUp();
    // Refused with an error pop-up while two instruments of one kind are attached.
    void launchCalibrationProcessViewController();
    void showErrorDialog(const std::string& message, IMainWindowController::PopupCompletion completion);
    // Over a screen's view, leaving the tray as it is.
    void showErrorDialog(const std::string& message, QWidget* relativeTo,
                         IMainWindowController::PopupCompletion completion);

    // After a display reconfiguration; callable from any thread, the work runs
    // on the main thread: the pop-up closes, the 1D LUT tab becomes current and
    // the main window is refreshed and set up again.
    void handleDisplayChange();

private:
    template <class Call>
    void forward(Call&& call) {
        if (m_objMainWindowController) call(*m_objMainWindowController);
    }
    void applyDisplayChange();

    app::shell::PreferenceManager& m_preferences;
    // Display changes queued for the main thread run in its context and are
    // dropped with it, so none reaches a hub that is gone.
    std::unique_ptr<QObject> m_mainThreadContext;
    MainWindowFactory m_mainWindowFactory;
    std::shared_ptr<const IEngineFacadeQueries> m_engine;

    bool m_isAutoCalibrationInteruptedDueToSetPeakBrightness = false;
    std::unique_ptr<IMainWindowController> m_objMainWindowController;
    bool m_bCalibratedProfileSaved = false;
    bool is_PellWindowManuallyClosed = false;
    bool m_bIsAutoAppRequest = false;
    bool m_bIsAutoSchedulerBlocked = false;
    std::int32_t m_bAutoSchedulerCallCount = 1;
    std::string m_calibratedProfileName;
    std::shared_ptr<AutoTestCompleteCalibrationData> m_objAutoRunResultDictionary;
    app::models::MonitorModelProfileManager m_objMonitorModelProfileManager;
    app::models::T_S_MONITOR_MODEL_INFORMATION m_objMonitorInfo;
    std::int32_t m_CurrentCalibrationMode = eCalibrationModeNone;
    std::int64_t m_eCurrentCalibrationMenuType = eCalibrationMenu1DLUT;
    std::int64_t m_ePreviousCalibrationMenuType = eCalibrationMenu1DLUT;
    std::int32_t m_eCurrentUIState = eUIStateMainView;
    std::shared_ptr<ValidationResultInfo> m_validationResult;
    std::optional<std::int32_t> m_validationResultType;
    IMainWindowController::PopupCompletion m_popupInteractionCompletion;
    app::models::T_S_MODEL_GAMUT_INFO m_gamutInfo;

    // Guards the records below, which other threads may store or read.
    mutable std::mutex m_targetMutex;
    std::shared_ptr<MainViewData> m_CalibrationData;
    std::shared_ptr<MainViewData> m_LastCalibrationData;
    std::shared_ptr<MainViewData> m_CalibrationDataMultiEDID;
    std::optional<BrightnessRangeInfo> m_BrightnessInfo;
};
