#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QString>

#include "platform/NotificationCenter.h"
#include "platform/qt/MainThreadDispatcher.h"
#include "screens/placeholders/RunPorts.h"
#include "screens/run/RunScreenPorts.h"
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
// test's cancel. Handlers run on the main thread.
struct RunScreenContext {
    UIManager& hub;
    shell::PreferenceManager& preferences;
    RunScreenPorts ports;
    platform::NotificationCenter& reports;
    platform::NotificationCenter& local;
    platform::qt::DistributedNotifications& distributed;
    platform::qt::MainThreadDispatcher& dispatcher;
    std::shared_ptr<placeholders::RunFigures> figures;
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
    void updateNextCalibrationProcessState();
    void enableCalibrationNextAndPrevButtons();
    void updateButtonTrackingState(bool on);
    void toggleCalibrationUI(bool full);
    QString calibrationInfoText() const;

    // The buttons' work. Next may wait for the instrument (platform clock);
    // `done` runs when the step has ended.
    void handleNextButtonClickEvent(std::function<void()> done = {});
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

    std::int32_t subState() const { return m_subState; }
    std::int32_t calibrationMode() const { return m_calibrationMode; }
    bool isHotKeyRequested() const { return m_hotKeyRequested; }
    bool isNextBusy() const { return m_nextBusy; }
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
    void reselectForFirstStep(std::int32_t type);
    void setInfoText(const QString& text);
    void setInfoKey(const char* key);
    void setPicture(const QString& name);
    void setPatchTextVisible(bool visible);
    std::int32_t selectedType() const;
    bool isInternalPatternMonitor() const;
    bool isCalibrationInProgress() const;
    bool isAutoCalibrationStarted() const;

    // The Next path after the preparation: re-selection with its waits, then the start.
    void reselectInstrument(std::int32_t type, bool moveSensor, std::function<void(int)> finished);
    void finishNext(int code, std::function<void()> done);
    void afterWait(std::function<void()> step);
    void failStart(const char* reason);
    void endRun();
    void onPopUpClosed();
    void cancelRun();
    void invalidateAllCalibrationTimers();
    void blackOut(bool black);
    std::optional<QColor> patchColour(const platform::Notification& notification, bool acceptLonger) const;
    void queue(std::function<void()> task);

    RunScreenContext m_context;
    app::window::IRunScreenDelegate& m_delegate;
    std::unique_ptr<RunWizardView> m_view;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    std::int32_t m_subState = 0;
    std::int32_t m_calibrationMode = 0;
    std::int32_t m_diskState = 4;
    std::int32_t m_progress = 0;
    bool m_hotKeyRequested = false;
    bool m_hotKeyHintShown = false;
    bool m_successHandled = false;
    bool m_nextBusy = false;
    bool m_engineStillRuns = false;   // a run this screen started has not ended
    bool m_closeAfterPopUp = false;   // the placeholder's status reaction: the pop-up closes the screen
    bool m_hasAppeared = false;
    std::vector<platform::qt::DispatchHandle> m_timers;
    platform::qt::DispatchHandle m_pictureModeGuard;

    struct Observation {
        platform::NotificationCenter* center;
        platform::NotificationCenter::ObserverId id;
    };
    std::vector<Observation> m_observations;
    std::uint64_t m_distributedObserver = 0;
};

}  // namespace app::run
