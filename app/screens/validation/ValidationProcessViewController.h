#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QString>

#include "engine/values/TimeInHourMinSec.h"
#include "platform/NotificationCenter.h"
#include "platform/qt/MainThreadDispatcher.h"
#include "screens/data/MainViewData.h"
#include "screens/run/RunWizardView.h"
#include "screens/validation/ValidationLayouts.h"
#include "screens/validation/ValidationScreenPorts.h"
#include "shell/window/ScreenControllers.h"

class QLabel;
class UIManager;

namespace app::autotest {
class AutomatedRunDuties;
class CancelCommandWatch;
}  // namespace app::autotest
namespace app::prep {
class CAChannelPanel;
class InstrumentPreparation;
class UserCalibrationPanel;
}  // namespace app::prep
namespace app::widgets {
class KestAttributedTextField;
class KestPopUpButton;
}  // namespace app::widgets

namespace app::validation {

// Where the validation run screen's notifications come from. The engine's
// reports (statuses, patches, results) are taken only from this program's own
// posts (`reports`); the local centre carries the hot key and the
// instrument's position events. Handlers run on the main thread.
struct ValidationScreenContext {
    UIManager& hub;
    ValidationScreenPorts ports;
    platform::NotificationCenter& reports;
    platform::NotificationCenter& local;
    platform::qt::MainThreadDispatcher& dispatcher;
    // Reports an automated-test run's error to the test program; true when a request was served.
    std::function<bool(const std::string& message)> reportAutomatedError;
    // The automated-test duties: their cancel command acts as the hot key, and
    // they reply with a run's error when `reportAutomatedError` is empty.
    autotest::AutomatedRunDuties* duties = nullptr;
};

// One row of a target table: the label in the normal and the picture-mode table.
enum TargetRow { kRowBrightness, kRowGamut, kRowColorTemp, kRowGamma, kRowRed, kRowGreen, kRowBlue, kRowPictureMode,
                 kRowGammaCaption, kTargetRowCount };

// The validation run screen: the picture-mode step with the last
// calibration's targets, the instrument steps, the start, the position
// check, the patches with progress and remaining time, success and failure.
class ValidationProcessViewController final : public app::window::IRunScreenController {
public:
    static constexpr int kPictureModeRowHeight = 26;
    static constexpr int kPictureModeComboBoxHeight = 24;
    static constexpr int kReselectionWaitMilliseconds = 500;
    static constexpr int kBlinkMilliseconds = 500;
    static constexpr int kBusyAnimationSeconds = 2;
    static constexpr int kForcedPictureModeSeconds = 30;
    static constexpr int kCancelRowHeight = 30;
    static constexpr std::size_t kTestViewBackdrop = 5;

    ValidationProcessViewController(ValidationScreenContext context, app::window::IRunScreenDelegate& delegate);
    ~ValidationProcessViewController() override;
    ValidationProcessViewController(const ValidationProcessViewController&) = delete;
    ValidationProcessViewController& operator=(const ValidationProcessViewController&) = delete;

    // The screen's layer is drawn by updateLayer (no call of the program's
    // display makes it: the framework asks a view, never its controller, for it).
    bool wantsUpdateLayer() const { return true; }
    // Paints testView's layer background red (calibrated 1, 0, 0, alpha 0.99).
    void updateLayer();
    // The panel framing the patch that updateLayer paints; the patches give it
    // their frame as they give the other six.
    run::BackdropView* testView() const;

    // app::window::IRunScreenController
    QWidget* view() override;
    void setValidationSource(std::int32_t source) override { m_source = source; }
    void handleOnSuccess() override { HandleOnValidationSuccess(); }
    void showCancelAnimation() override;
    void removeCancelAnimation() override;

    // Called once the screen is shown: an automated-test request walks the wizard.
    void handleAutoTestAppRequest();

    void initaizevalidationProcess();
    void setUpPictureModeUI();
    // The picture-mode pop-up as wide as its widest title needs.
    void fitPictureModePopUp();
    void didSelectPictureMode(int index);
    std::shared_ptr<MainViewData> readLastCalibrationData();
    void updateTableData();
    void updateTickMark(std::int32_t step);
    void updateValidationProcessView();
    // Applies the fixed layout of a screen size, or the default one, to the frame.
    void updateUIForWidth(int width, int height);
    // On a monitor that draws its own patches: the full layout, or the compact
    // information and progress in a window of 1024 x 738 (which leaves full screen).
    void toggleValidationUI(bool full);
    // The fixed layout in use; nothing for the default layout.
    const std::optional<run::RunLayout>& layout() const { return m_layout; }

    // The wizard's buttons; Initialize and Next may wait for the instrument (platform clock).
    void handleInitializeButtonClickEvent();
    void handleNextButtonClickEvent();
    void handleBackButtonClickEvent();
    void handleCancelButtonClickEvent();
    void handleCancelHotKeyPressed();

    void startValidationProcess();
    void startValidationProcessSignal();
    void updateNextCalibrationProcessState();
    void enableValidationNextAndPrevButtons();
    void validationPositionCheckSucceeded();
    void validationPositionCheckFailed();
    void validationProcessFailed();
    void HandleOnValidationSuccess();
    void onForcePictureModeTimeOut();
    void showErrorPopUp(const QString& message);
    void closeValidationView(bool displayChange);
    void invalidateTimers();
    void updateTotalNumberOfPatches();
    void updateValidationProgress();

    // Notification handlers (main thread).
    void updateAlgoStatus(const platform::Notification& notification);
    void showValidationPatch(const platform::Notification& notification);
    void showCalibratorPositionPatch(const platform::Notification& notification);
    void showPanelFreqPositionPatch(const platform::Notification& notification);
    void saveValidationResult(const platform::Notification& notification);
    void updateCalibrationProcessSubState(const platform::Notification& notification);
    void updateCalibratorListPopUp();

    std::int32_t subState() const { return m_subState; }
    std::int32_t currentValidationStep() const { return m_CurrentValidationStep; }
    std::int32_t pictureMode() const { return m_PictureMode; }
    float numberOfPatches() const { return m_fNumberOfPatches; }
    float progress() const { return m_cValidationProgressValue; }
    std::int64_t patchNumber() const { return m_PatchNumber; }
    bool isBlinking() const { return m_blink.has_value(); }
    bool isNextBusy() const;
    void setMaximumValidationTime(TimeInHourMinSec time) { m_eMaxValidationTime = time; }
    run::RunWizardView& frame() { return *m_view; }
    widgets::KestPopUpButton& pictureModeComboBox() { return *m_objPictureModeCombobox; }
    prep::CAChannelPanel& channelPanel() { return *m_channelPanel; }
    // The CR-100's panel: nothing opens it; Next hides it.
    prep::UserCalibrationPanel& userCalibrationPanel() { return *m_objViewUserCalibration; }
    widgets::KestAttributedTextField& targetLabel(TargetRow row, bool pictureModeTable);

private:
    void buildOutlets();
    void makePreparation();
    void setButtonTracking(bool on);
    void addObservers();
    void removeObservers();
    using ReportHandler = std::function<void(ValidationProcessViewController&, const platform::Notification&)>;
    void observe(platform::NotificationCenter& center, const char* name, ReportHandler handler);
    void setupUI();
    void setCalibrationProcessState();
    void setInfoKey(const char* key);
    void setInfoText(const QString& text);
    // True on the GUI thread. Elsewhere the call is logged and `again` runs on the GUI thread instead.
    bool onGuiThread(const char* setter, std::function<void()> again);
    void setPicture(const QString& name);
    void setRow(run::RunWizardView::Row row, int height);
    void paintPatch(const platform::Notification& notification, bool blackFrame);
    std::int32_t selectedType() const;
    bool isPictureModeMonitor() const;
    bool isInternalPatternMonitor() const;
    bool isCalibrationInProgress() const;
    std::int32_t validationType() const;
    void finishNext(int code);
    void pressNextWhenReady();
    void startBlinking();
    void showCalibratorPositionErrView();
    void afterWait(int milliseconds, std::function<void()> step);
    void refuseStart(const char* reason);
    void onPopUpClosed();
    // The program's cancel of the run; the screen only closes without it.
    void cancelRun(bool closeWithResult, bool stopped);
    void queue(std::function<void()> task);
    // The screen's size when its window is full screen, else the window's 1024 x 738.
    void layOutForWindow();

    ValidationScreenContext m_context;
    app::window::IRunScreenDelegate& m_delegate;
    std::unique_ptr<run::RunWizardView> m_view;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    widgets::KestPopUpButton* m_objPictureModeCombobox = nullptr;
    prep::CAChannelPanel* m_channelPanel = nullptr;
    prep::UserCalibrationPanel* m_objViewUserCalibration = nullptr;
    // The instrument work of Initialize and Next, shared with the calibration run screen.
    std::unique_ptr<prep::InstrumentPreparation> m_preparation;
    QLabel* m_objPictureModeComboboxLabel = nullptr;
    // The colour-temperature captions of the picture-mode and the normal table.
    widgets::KestAttributedTextField* m_objColorTempLbl = nullptr;
    widgets::KestAttributedTextField* m_objLblTargetColorTemperatureTextForNonPictureMode = nullptr;
    std::array<widgets::KestAttributedTextField*, kTargetRowCount> m_normalRows{};
    std::array<widgets::KestAttributedTextField*, kTargetRowCount> m_pictureModeRows{};
    std::array<QLabel*, 4> m_ticks{};
    std::array<widgets::KestAttributedTextField*, 4> m_stepCaptions{};
    int m_objConstraintSelectPictureModeHeight = 0;
    int m_objConstraintPictureModeComboBoxViewHeight = 0;
    std::optional<run::RunLayout> m_layout;

    std::int32_t m_subState = 0;
    std::int32_t m_CurrentValidationStep = 4;
    std::int32_t m_PictureMode = 0;
    std::int32_t m_eColorMunkiSensorState = 4;
    std::int64_t m_PatchNumber = 0;
    float m_fNumberOfPatches = 0.0F;
    float m_cValidationProgressValue = 0.0F;
    TimeInHourMinSec m_eMaxValidationTime;
    std::int32_t m_source = 1;
    // The patch set of the run this screen started; handed over with its result.
    std::optional<std::int32_t> m_startedValidationType;
    bool m_bIsHotKeyRequested = false;
    // The hot-key cancel hint is shown: on its own label, or on the information
    // line of internal-pattern monitors until another text replaces it there.
    bool m_hotKeyHintShown = false;
    bool b_IsHandleOnValidationSuccessCalled = false;
    bool m_hasAppeared = false;
    std::optional<platform::qt::DispatchHandle> m_blink;
    std::optional<platform::qt::DispatchHandle> m_forcePictureModeTimer;
    std::vector<platform::qt::DispatchHandle> m_waits;

    struct Observation {
        platform::NotificationCenter* center;
        platform::NotificationCenter::ObserverId id;
    };
    std::vector<Observation> m_observations;
    std::unique_ptr<autotest::CancelCommandWatch> m_cancelWatch;
};

}  // namespace app::validation
