#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QString>

#include "engine/values/TimeInHourMinSec.h"
#include "platform/NotificationCenter.h"
#include "platform/qt/MainThreadDispatcher.h"
#include "screens/instrument_prep/CAChannelPanel.h"
#include "screens/instrument_prep/InstrumentPreparation.h"
#include "screens/instrument_prep/UserCalibrationPanel.h"
#include "autotest/AutomatedRunDuties.h"
#include "screens/data/RunFigures.h"
#include "screens/result/CalibrationRunCompletion.h"
#include "screens/result/TargetDetailPanel.h"
#include "screens/run/RepeatingTimer.h"
#include "screens/run/RunIndicatorTables.h"
#include "screens/run/RunScreenPorts.h"
#include "screens/run/RunSuccessPorts.h"
#include "screens/run/RunWizardView.h"
#include "shell/window/ScreenControllers.h"

class UIManager;

namespace platform::qt {
class DistributedNotifications;
}
namespace app::shell {
class PreferenceManager;
}

namespace app::run {

// Where the calibration run screen's notifications come from. The engine's
// reports (statuses, patches, results) are taken only from this program's own
// posts (`reports`), never from the bus; the local centre carries the hot key,
// the instrument list and the rotary-disk events; the bus only the automated
// test's cancel, through the automated-test duties. Handlers run on the main thread.
struct RunScreenContext {
    UIManager& hub;
    shell::PreferenceManager& preferences;
    RunScreenPorts ports;
    platform::NotificationCenter& reports;
    platform::NotificationCenter& local;
    platform::qt::DistributedNotifications& distributed;
    platform::qt::MainThreadDispatcher& dispatcher;
    std::shared_ptr<screens::RunFigures> figures;
    // What the screen does for an outside automated test (its errors, its
    // cancel command); null: no automated test is served.
    autotest::AutomatedRunDuties* duties = nullptr;
    // The end of a successful run: result record, profile save and installation, result screen.
    result::CompletionPorts completion;
    // The finished run's stop and the multi-EDID picture-mode change.
    RunSuccessPorts success{};
};

// The calibration run screen: the wizard from the instrument's first step to
// the start of the run, the measuring phase with its patches, the error
// pop-up, Back, Cancel and the hot-key cancel.
class CalibrationProcessViewController final : public app::window::IRunScreenController {
public:
    // Seconds within which the engine must confirm or reject the sensor position.
    static constexpr int kSensorCheckLimitSeconds = 300;
    static constexpr int kReselectionWaitMilliseconds = 500;

    CalibrationProcessViewController(RunScreenContext context, app::window::IRunScreenDelegate& delegate);
    ~CalibrationProcessViewController() override;
    CalibrationProcessViewController(const CalibrationProcessViewController&) = delete;
    CalibrationProcessViewController& operator=(const CalibrationProcessViewController&) = delete;

    // app::window::IRunScreenController
    QWidget* view() override;
    void enableTracking(bool on) override { updateButtonTrackingState(on); }
    void updateSelectedCalibrationMode() override;
    void showCancelAnimation() override;
    void removeCancelAnimation() override;
    void handleOnSuccess() override;

    // Life cycle: loading happens in the constructor; these follow the first show.
    void viewWillAppear();
    void viewDidAppear();

    void initializeCalibration();
    void reInitializeUI();
    // The step list of the calibration mode, with its gamut-mapping row or without.
    void updateTab();
    void updateGamutMappingStep(std::int32_t calibrationMode);
    void updateNextCalibrationProcessState();
    void enableCalibrationNextAndPrevButtons();
    void updateButtonTrackingState(bool on);
    void toggleCalibrationUI(bool full);
    QString calibrationInfoText() const;

    // The buttons' work. Next may wait for the instrument (platform clock);
    // `done` runs when the step has ended.
    void handleNextButtonClickEvent(std::function<void()> done = {});
    void handleInitializeButtonClickEvent();
    void handleBackButtonClickEvent();
    void handleCancelButtonClickEvent();
    void handleCancelHotKeyPressed();

    void startCalibrationProcess();
    void startCalibrationProcessSignal();
    void displayPatchForDSUBInit();
    void showErrorPopUp(const QString& message);
    void closeCalibrationView(bool displayChange);
    void onForcePictureModeTimeOut();

    // Notification handlers (main thread).
    void updateColorPatch(const platform::Notification& notification);
    void showPanelFreqPositionPatch(const platform::Notification& notification);
    void showCalibratorPositionPatch(const platform::Notification& notification);
    void updateCalibratorListPopUp();
    void updateCalibrationProcessSubState(const platform::Notification& notification);
    void updateAlgoStatus(const platform::Notification& notification);
    void receivedCalibrationResult(const platform::Notification& notification);

    // Status handling, progress and the step indicator.
    void invalidateAllCalibrationTimers();
    void showCalibratorPositionErrView();
    void updateCalibrationProgress();
    void updateProgressBarAndRemainingTime(std::int32_t percentage);
    void updateCalibrationFlowView(std::int32_t flowStep);
    // The model's maximum run time for the target (read when the run starts).
    TimeInHourMinSec fetchMaxCalibrationTime() const;
    std::int32_t percentage() const { return m_progress; }
    std::int32_t stepNumber() const { return m_stepNumber; }
    const RepeatingTimer& progressTimer() const { return m_progressTimer; }
    const RepeatingTimer& positionBlinkTimer() const { return m_blinkTimer; }
    bool isSuccessPending() const { return m_successPending; }
    // A success that waits for the engine restart to end (at most kRestartWaitLimit).
    bool isWaitingForEngineRestart() const { return m_restartWait.isRunning(); }
    void HandleAnimationOnDisplayChange();
    // Lays the screen out for a screen size (1024×738 when not full screen).
    void updateUIForWidth(int width, int height);
    const RunLayout& layout() const { return m_layout; }

    std::int32_t subState() const { return m_subState; }
    std::int32_t calibrationMode() const { return m_calibrationMode; }
    bool isHotKeyRequested() const { return m_hotKeyRequested; }
    bool isNextBusy() const { return m_preparation && m_preparation->isBusy(); }
    RunWizardView& frame() { return *m_view; }

private:
    void addObservers();
    void removeObservers();
    using ReportHandler = std::function<void(CalibrationProcessViewController&, const platform::Notification&)>;
    void observeReports(platform::NotificationCenter& center, const char* name, ReportHandler handler);
    void setupUI();
    void setHiddenStateForButton();
    void setCalibrationProcessState();
    void updateCalibrationProcessView();
    void makePreparation();
    void reselectForFirstStep(std::int32_t type);
    void setInfoText(const QString& text);
    void setInfoKey(const char* key);
    void setPicture(const QString& name);
    void setPatchTextVisible(bool visible);
    std::int32_t selectedType() const;
    bool isInternalPatternMonitor() const;
    bool isCalibrationInProgress() const;
    bool isAutoCalibrationStarted() const;

    // The Next path after the preparation: the wizard's advance, then the start.
    void finishNext(int code, std::function<void()> done);
    void afterWait(std::function<void()> step);
    void failStart(const char* reason);
    // Puts back the display's profile kept at the start (a run that ends without a result).
    void restoreOriginalProfile();
    void onRunSucceeded();
    void afterFinishedRunStop();
    void waitForEngineRestart();
    void completeSuccess();
    bool isEngineResetInProgress() const;
    // What closing an error pop-up leads to: the close path of the frame, or,
    // after a start that failed, the sensor placement with Back and Next on.
    enum class AfterPopUp { kClosePath, kBackToPlacement };
    void showErrorPopUp(const QString& message, AfterPopUp after);
    void onPopUpClosed(AfterPopUp after);
    void onPopUpGoneUnanswered(std::uint64_t popUp);
    void backToPlacement();
    bool isErrorDialogOpen() const;
    // A success that arrived while a pop-up was open; it completes when no pop-up is open any more.
    void keepSuccess();
    void onPositionRejected();
    void onPositionAccepted();
    void onStepCode(std::int64_t status);
    void setProgressText(const char* key);
    std::int32_t targetMode() const;
    std::int32_t targetLutMode() const;
    std::int32_t profileFormat() const;
    void endRun();
    bool hasRunToEnd() const;
    void cancelRun();
    void blackOut(bool black);
    void queue(std::function<void()> task);

    RunScreenContext m_context;
    app::window::IRunScreenDelegate& m_delegate;
    std::unique_ptr<RunWizardView> m_view;
    // After the view: destroyed first, so that it ends its worker while the view lives.
    std::unique_ptr<app::prep::InstrumentPreparation> m_preparation;
    app::prep::CAChannelPanel* m_channelPanel = nullptr;  // inside m_view->channelPanel
    app::prep::UserCalibrationPanel* m_userCalibration = nullptr;  // inside m_view
    std::unique_ptr<result::CalibrationRunCompletion> m_completion;
    std::unique_ptr<result::TargetDetailPanel> m_targetPanel;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    std::int32_t m_subState = 0;
    std::int32_t m_calibrationMode = 0;
    std::int32_t m_diskState = 4;
    std::int32_t m_progress = 0;
    bool m_hotKeyRequested = false;
    bool m_hotKeyHintShown = false;
    bool m_successHandled = false;
    bool m_engineStillRuns = false;   // a run this screen started has not ended
    bool m_hasAppeared = false;
    bool m_popUpOpen = false;        // this screen's error pop-up is shown
    std::uint64_t m_popUpsShown = 0;  // numbers this screen's pop-ups; the last one is the open one
    bool m_successPending = false;   // the run succeeded while the pop-up was open
    bool m_originalProfileKept = false;  // the display's profile from before this screen's first start
    std::int32_t m_stepNumber = 0;
    TimeInHourMinSec m_maxCalibrationTime{};
    RepeatingTimer m_progressTimer;
    RepeatingTimer m_blinkTimer;
    RepeatingTimer m_restartWait;
    RepeatingTimer m_popUpWatch;  // a kept success waits for the program's pop-up to close
    int m_restartWaitTicks = 0;
    platform::qt::DispatchHandle m_busyAnimationTimer;
    RunLayout m_layout;
    std::vector<platform::qt::DispatchHandle> m_timers;
    platform::qt::DispatchHandle m_pictureModeGuard;
    // The engine's answer on the sensor position to the latest start.
    platform::qt::DispatchHandle m_sensorCheckDeadline;

    struct Observation {
        platform::NotificationCenter* center;
        platform::NotificationCenter::ObserverId id;
    };
    std::vector<Observation> m_observations;
    std::unique_ptr<autotest::CancelCommandWatch> m_cancelWatch;
};

}  // namespace app::run
