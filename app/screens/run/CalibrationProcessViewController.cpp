/*
 * Drives the wizard side of a calibration run: it shows the first step for the selected
 * instrument, connects the buttons to their handlers and ends the screen through Back, Cancel or
 * the hot key. The hub, the preferences and the optional port functions in m_context supply the
 * outside state, while m_subState and m_diskState record where the wizard stands. The constructor
 * builds the view, then the helpers that call back into this class, then the initial UI; layout
 * and automatic Next presses wait for the first show. Deferred work goes through queue or
 * afterWait, and both depend on m_alive, which the destructor clears.
 */
#include "screens/run/CalibrationProcessViewController.h"

#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include "shell/Ports.h"
#include "models/SensorPictureModels.h"
#include "platform/Logger.h"
#include "platform/qt/DistributedNotifications.h"
#include "screens/run/RunPictures.h"
#include "screens/run/RunReportHelpers.h"
#include "screens/run/RunStepIndicator.h"
#include "screens/run/RunStepTable.h"
#include "shell/PreferenceManager.h"
#include "shell/hub/UIManager.h"
#include "shell/window/ShowWatcher.h"
#include "widgets/CalibrationProcessView.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestProgressBar.h"
#include "widgets/Localiser.h"

namespace app::run {

using Row = RunWizardView::Row;

// The order matters: the view exists before the panels that are placed in it, and m_preparation,
// m_channelPanel and m_targetPanel exist before initializeCalibration, which fills the target
// panel and may reselect the instrument through the channel panel.
CalibrationProcessViewController::CalibrationProcessViewController(RunScreenContext context,
                                                                   app::window::IRunScreenDelegate& delegate)
    : m_context(std::move(context)), m_delegate(delegate), m_view(std::make_unique<RunWizardView>()) {
    ports::audit("RunScreenPorts", m_context.ports);
    m_view->setObjectName(QStringLiteral("CalibrationProcessViewController"));
    const std::pair<Row, void (CalibrationProcessViewController::*)()> actions[] = {
        {RunWizardView::kBackRow, &CalibrationProcessViewController::handleBackButtonClickEvent},
        {RunWizardView::kCancelRow, &CalibrationProcessViewController::handleCancelButtonClickEvent},
    };
    for (const auto& [row, handler] : actions) {
        // Queued: a handler may close the screen, and with it the button that asked.
        QObject::connect(
            m_view->button(row), &widgets::PaintedButton::actionTriggered, m_view.get(),
            [this, handler = handler] { (this->*handler)(); }, Qt::QueuedConnection);
    }
    // Next takes a std::function with a default argument, so its type does not fit the member
    // pointers in the table above; the lambda supplies the empty default.
    QObject::connect(
        m_view->button(RunWizardView::kNextRow), &widgets::PaintedButton::actionTriggered, m_view.get(),
        [this] { handleNextButtonClickEvent(); }, Qt::QueuedConnection);
    QObject::connect(
        m_view->button(RunWizardView::kInitializeRow), &widgets::PaintedButton::actionTriggered, m_view.get(),
        [this] { handleInitializeButtonClickEvent(); }, Qt::QueuedConnection);
    makePreparation();
    // A copy of the ports is changed and moved into the panel, so m_context.ports stays intact for
    // later use.
    app::prep::UserCalibrationPorts userCalibration = m_context.ports.userCalibration;
    userCalibration.enableNext = m_view->buttonSwitch(RunWizardView::kNextRow);
    m_userCalibration = new app::prep::UserCalibrationPanel(std::move(userCalibration), m_view.get());
    m_view->setUserCalibrationPanel(m_userCalibration);
    result::CompletionPorts completion = m_context.completion;
    // Lets the completion stop this screen's timers without knowing the screen itself.
    completion.invalidateAllCalibrationTimers = [this] { invalidateAllCalibrationTimers(); };
    m_completion = std::make_unique<result::CalibrationRunCompletion>(m_context.preferences, std::move(completion));
    m_targetPanel = std::make_unique<result::TargetDetailPanel>(m_view->targetPanelNormal, m_view->targetPanelPictureMode);

    // viewDidLoad
    m_hotKeyRequested = false;
    m_progress = 0;
    m_view->timeRemaining->setText(QString());
    addObservers();
    m_view->animation->raise();
    // An automatic run takes its data from the preference file. The hub must have it before
    // initializeCalibration below, because setupUI reads the hub's data and mode for the target
    // panel. With nothing stored, m_calibrationMode keeps its initial 0 and the hub is left as it
    // was.
    if (isAutoCalibrationStarted()) {
        m_context.hub.closeConfigureReservationPopUp();
        if (const std::optional<MainViewData> stored = m_context.hub.readCalibrationDataFromPreferenceFile()) {
            m_calibrationMode = stored->calibrationMode;
            m_context.hub.updateCurrentCalibrationData(std::make_shared<MainViewData>(*stored));
            m_context.hub.updateCurrentCalibrationMode(m_calibrationMode);
        }
    }
    initializeCalibration();
    m_successHandled = false;
    // The watcher fires on each show, but the appearance work may run once only: a repeated
    // viewWillAppear would press Next again in an automatic run. viewDidAppear is queued so that
    // it follows after the show has been handled.
    app::window::onEachShow(m_view.get(), [this] {
        if (m_hasAppeared) return;
        m_hasAppeared = true;
        viewWillAppear();
        queue([this] { viewDidAppear(); });
    });
}

// Notifications are cut off first, then the flag shared with posted tasks is cleared, and last the
// timers are cancelled, so a step that is still waiting finds either a cancelled handle or a false
// flag.
CalibrationProcessViewController::~CalibrationProcessViewController() {
    removeObservers();
    *m_alive = false;
    invalidateAllCalibrationTimers();
}

QWidget* CalibrationProcessViewController::view() { return m_view.get(); }

void CalibrationProcessViewController::queue(std::function<void()> task) {
    mainThreadPoster(m_context.dispatcher, m_alive)(std::move(task));
}

// The port functions are optional. An unset one yields 0 here and false in the queries below, so
// callers need no check of their own.
std::int32_t CalibrationProcessViewController::selectedType() const {
    return m_context.ports.selectedCalibratorType ? m_context.ports.selectedCalibratorType() : 0;
}

bool CalibrationProcessViewController::isInternalPatternMonitor() const {
    return m_context.ports.isInternalPatternMonitor && m_context.ports.isInternalPatternMonitor();
}

bool CalibrationProcessViewController::isCalibrationInProgress() const {
    return m_context.ports.isCalibrationInProgress && m_context.ports.isCalibrationInProgress();
}

bool CalibrationProcessViewController::isAutoCalibrationStarted() const {
    return m_context.preferences.getUserPreference().isAutoCalibrationStarted;
}

void CalibrationProcessViewController::updateSelectedCalibrationMode() {
    m_calibrationMode = m_context.hub.readCurrentCalibrationMode();
    updateTab();
}

// showList alone does not settle the gamut-mapping row. setupUI calls only showList, which is why
// viewDidAppear and reInitializeUI follow up with this method.
void CalibrationProcessViewController::updateTab() {
    m_view->steps->showList(m_calibrationMode);
    updateGamutMappingStep(m_calibrationMode);
}

// The DICOM list never shows its gamut-mapping row; the 1D LUT list shows it
// only on a monitor that maps its gamut to sRGB. Other lists keep theirs.
void CalibrationProcessViewController::updateGamutMappingStep(std::int32_t calibrationMode) {
    // A missing port counts as unsupported, so mode 2 then collapses its row. Mode 1 collapses its
    // row whatever the answer is.
    const bool supported =
        m_context.ports.isGamutmappingSupportedsRGBMonitor && m_context.ports.isGamutmappingSupportedsRGBMonitor();
    if (calibrationMode == 1) m_view->steps->setRowCollapsed(kDICOMGamutMappingEntry, true);
    if (calibrationMode == 2) m_view->steps->setRowCollapsed(k1DLUTGamutMappingEntry, !supported);
}

// Lays the screen out and, for unattended starts, presses Next in the user's place. The size comes
// from the screen only when the window is full screen; otherwise the fixed window size applies.
// The automatic calibration is tested first, so it wins when an automated-test request is set as
// well.
void CalibrationProcessViewController::viewWillAppear() {
    m_pictureModeGuard.cancel();
    m_pictureModeGuard = {};
    const QWidget* window = m_view->window();
    if (window != nullptr && window->isFullScreen() && window->screen() != nullptr) {
        updateUIForWidth(window->screen()->size().width(), window->screen()->size().height());
    } else {
        updateUIForWidth(kWindowWidth, kWindowHeight);
    }
    if (isAutoCalibrationStarted()) {
        if (m_context.ports.enableTrayMenu) m_context.ports.enableTrayMenu(2);
        platform::log::plain("Calibration run: automatic calibration with instrument %d", selectedType());
        handleNextButtonClickEvent();
    } else if (m_context.hub.readIsAutoAppRequest()) {
        // The automated-test program's start: one Next, two for the i1Display Pro.
        const int presses = automatedNextPresses(selectedType());
        // The second press is passed as the first one's completion, because Next may wait for the
        // instrument; two calls in a row would let the second start before the first step has
        // ended.
        if (presses > 1) {
            handleNextButtonClickEvent([this] { handleNextButtonClickEvent(); });
        } else {
            handleNextButtonClickEvent();
        }
    }
}

void CalibrationProcessViewController::viewDidAppear() {
    platform::log::plain("Calibration run: shown for calibration mode %d", m_calibrationMode);
    updateTab();
}

// The disk state is reset before setupUI, because updateCalibrationProcessView chooses the first
// step's picture, text and buttons from it.
void CalibrationProcessViewController::initializeCalibration() {
    m_diskState = 4;
    m_progress = 0;
    setupUI();
}

void CalibrationProcessViewController::reInitializeUI() {
    initializeCalibration();
    updateTab();
}

// Resets everything first and applies the instrument's first step last.
// updateCalibrationProcessView may disable Next or Initialize and show the channel panel, and the
// resets before it would undo that if they ran later. Clearing m_hotKeyHintShown also makes
// handleCancelHotKeyPressed ignore the key.
void CalibrationProcessViewController::setupUI() {
    m_view->steps->hideAllTicks();
    m_view->steps->showList(m_calibrationMode);
    m_view->progressBar->hide();
    m_view->compactPanel->hide();
    m_view->setRowHeight(RunWizardView::kCancelRow, kButtonRowRemoved);
    m_view->cancelHint->hide();
    m_hotKeyHintShown = false;
    m_view->channelPanel->hide();
    m_targetPanel->updateTargetCalibrationDetails({m_context.hub.readCurrentCalibrationData(),
                                                   m_context.hub.readCurrentCalibrationMode(),
                                                   m_context.ports.isPictureModeMonitor && m_context.ports.isPictureModeMonitor(),
                                                   m_context.preferences.readShowTargetBrighntessHDRCalibration()});
    m_view->fitTargetPanels();
    setHiddenStateForButton();
    setCalibrationProcessState();
    updateCalibrationProcessView();
}

// The Initialize row appears only for instruments that have such a step, and Cancel stays removed
// until later. Each button is enabled, even in a removed row, so no disabled state from an earlier
// pass survives.
void CalibrationProcessViewController::setHiddenStateForButton() {
    const bool initialize = hasInitializeStep(selectedType());
    m_view->setRowHeight(RunWizardView::kInitializeRow, initialize ? kButtonRowShown : kButtonRowRemoved);
    m_view->setRowHeight(RunWizardView::kNextRow, kButtonRowShown);
    m_view->setRowHeight(RunWizardView::kBackRow, kButtonRowShown);
    m_view->setRowHeight(RunWizardView::kCancelRow, kButtonRowRemoved);
    for (int row = 0; row < RunWizardView::kRowCount; ++row) {
        m_view->button(static_cast<Row>(row))->setMbIsEnabled(true);
    }
    (isInternalPatternMonitor() ? m_view->compactProgressBar : m_view->progressBar)->hide();
}

// Puts the wizard at the instrument's initial sub-state and hands the same value to the patch
// view, so that the drawing and m_subState agree. The redisplay is requested after both the state
// and the background picture are set.
void CalibrationProcessViewController::setCalibrationProcessState() {
    const std::int32_t type = selectedType();
    m_subState = initialSubState(type);
    if (hidesPatchTextAtStart(type)) {
        setPatchTextVisible(false);
    } else {
        setPatchTextVisible(true);
    }
    m_view->patchView->setM_eCalibrationState(m_subState);
    m_view->patchView->setM_cBitmapImageRepObj(runPicture(QStringLiteral("Calibration_bg.png")));
    m_view->patchView->requestRedisplay();
}

// Hiding also empties the label, so no old instruction remains in it; showing builds the text
// anew.
void CalibrationProcessViewController::setPatchTextVisible(bool visible) {
    m_view->patchText->setText(visible ? calibrationInfoText() : QString());
    m_view->patchText->setVisible(visible);
}

QString CalibrationProcessViewController::calibrationInfoText() const {
    return QStringLiteral("%1 %2").arg(widgets::localizedString(QStringLiteral("T_ALIGN_METER_SENSOR_CLICK_NEXT")),
                                       widgets::localizedString(QStringLiteral("T_PROCEES_AFTER_A_WHILE")));
}

// For finished text that has no single key, such as the two joined sentences of
// calibrationInfoText: the same string serves as raw and as shown text.
void CalibrationProcessViewController::setInfoText(const QString& text) {
    m_view->info->updateRawText(text);
    m_view->info->setText(text);
}

// Here the raw text is the key and the shown text its translation, unlike setInfoText, which
// stores one string as both.
void CalibrationProcessViewController::setInfoKey(const char* key) {
    const QString name = QString::fromLatin1(key);
    m_view->info->updateRawText(name);
    m_view->info->setText(widgets::localizedString(name));
}

void CalibrationProcessViewController::setPicture(const QString& name) {
    m_view->picture->setPixmap(QPixmap::fromImage(runPicture(name)));
    // A pixmap does not carry its source name, so the name is kept on the label as a property,
    // where it can be read back.
    m_view->picture->setProperty("pictureName", name);
}

// Applies the step that firstStep picks from the instrument, the disk state and the monitor model.
// An empty picture or text key leaves what is already shown.
void CalibrationProcessViewController::updateCalibrationProcessView() {
    const std::int32_t type = selectedType();
    const std::string model = m_context.ports.correction.currentModelName ? m_context.ports.correction.currentModelName() : "";
    const FirstStep step = firstStep(type, m_diskState, models::usesSecondSensorPicture(model));
    // An unsupported disk position returns before anything is touched, so picture, text and
    // buttons keep their current state.
    if (step.unchanged) {
        platform::log::plain("Calibration run: rotary disk in position %d is not supported here", m_diskState);
        return;
    }
    if (!step.picture.empty()) setPicture(QString::fromStdString(step.picture));
    if (step.useAlignText) {
        setInfoText(calibrationInfoText());
    } else if (!step.textKey.empty()) {
        setInfoKey(step.textKey.c_str());
    }
    if (step.disablesNext) m_view->button(RunWizardView::kNextRow)->setMbIsEnabled(false);
    // Initialize is held back while the channel panel is shown; makePreparation gives that panel
    // the switches for Initialize and Next.
    if (step.showsChannelPanel) {
        m_view->channelPanel->show();
        m_view->button(RunWizardView::kInitializeRow)->setMbIsEnabled(false);
    }
    // Comes last because, for instruments other than kCA410Serial, the selection runs at once and
    // may open an error pop-up; the step is fully shown by then.
    if (step.reselects) reselectForFirstStep(type);
}

// Builds the channel panel and the InstrumentPreparation and gives them this screen's functions as
// callbacks. The callbacks capture this, so neither object may outlive the controller. Both
// receive the same button switches and the same poster.
void CalibrationProcessViewController::makePreparation() {
    namespace prep = app::prep;
    const auto enableInitialize = m_view->buttonSwitch(RunWizardView::kInitializeRow);
    const auto enableNext = m_view->buttonSwitch(RunWizardView::kNextRow);
    // The workers post through this while the screen may be going away.
    auto post = mainThreadPoster(m_context.dispatcher, m_alive);

    prep::ChannelPanelPorts channels = m_context.ports.channels;
    channels.enableInitialize = enableInitialize;
    channels.enableNext = enableNext;
    channels.post = post;
    m_channelPanel = new prep::CAChannelPanel(std::move(channels), m_view->channelPanel);
    m_channelPanel->setObjectName(QStringLiteral("m_objViewCAChannelList"));
    m_channelPanel->setGeometry(m_view->channelPanel->rect());

    prep::PreparationScreen screen;
    screen.showErrorPopUp = [this](const std::string& key) {
        showErrorPopUp(widgets::localizedString(QString::fromStdString(key)));
    };
    screen.setInfoKey = [this](const std::string& key) { setInfoKey(key.c_str()); };
    screen.setAlignInfoText = [this] { setInfoText(calibrationInfoText()); };
    screen.setPicture = [this](const std::string& name) { setPicture(QString::fromStdString(name)); };
    // Removing the row has a second effect: once its height is 0,
    // enableCalibrationNextAndPrevButtons allows Next.
    screen.hideInitialize = [this] { m_view->setRowHeight(RunWizardView::kInitializeRow, kButtonRowRemoved); };
    screen.enableInitialize = enableInitialize;
    screen.enableNext = enableNext;
    screen.setTracking = [this](bool on) { updateButtonTrackingState(on); };
    screen.channelTitle = [this] { return m_channelPanel->channelTitle().toStdString(); };
    screen.hideChannelPanel = [this] { m_view->channelPanel->hide(); };
    screen.updatePatchViewPosition = [this] { m_view->updateColorPatchViewPosition(selectedType()); };
    screen.hidePictureModePanel = [this] { m_view->targetPanelPictureMode->hide(); };
    screen.after = [this](std::chrono::milliseconds, std::function<void()> then) { afterWait(std::move(then)); };
    screen.post = post;
    m_preparation = std::make_unique<prep::InstrumentPreparation>(
        prep::RunScreenKind::Calibration, m_context.ports.preparation, std::move(screen), m_context.ports.correction);
}

void CalibrationProcessViewController::handleInitializeButtonClickEvent() { m_preparation->initialize(m_diskState); }

// Releases the instrument and selects it again. kCA410Serial gets a pause of 500 ms between the
// two, with hover tracking off meanwhile; other types are selected immediately. Code 0 means
// success, and an unset port counts as 0.
void CalibrationProcessViewController::reselectForFirstStep(std::int32_t type) {
    if (m_context.ports.unInitCalibrator) m_context.ports.unInitCalibrator();
    auto select = [this, type] {
        // Restored before the result is known, so the buttons react again after a failed selection
        // too.
        updateButtonTrackingState(true);
        const int code = m_context.ports.setActiveCalibrator
                             ? m_context.ports.setActiveCalibrator(type, type == instrument::kCA410Serial)
                             : 0;
        if (code != 0) {
            platform::log::plain("Calibration run: instrument %d could not be selected again (%d)", type, code);
            showErrorPopUp(widgets::localizedString(QStringLiteral("T_COMMUNICATION_ERROR_WITH_METER")));
        }
        // Channels are read only from a kCA410Serial that was selected successfully.
        if (code == 0 && type == instrument::kCA410Serial) m_channelPanel->retrieveAllChannelInfo();
    };
    if (type == instrument::kCA410Serial) {
        updateButtonTrackingState(false);
        afterWait(select);
    } else {
        select();
    }
}

// Moves the wizard one sub-state on. The display changes depend on the state being left, hence the
// copy in from: leaving the prepare state shows the background and the alignment text, and leaving
// the place state hides that text. While measuring, the call changes nothing.
void CalibrationProcessViewController::updateNextCalibrationProcessState() {
    const std::int32_t from = m_subState;
    if (from == kSubStateMeasuring) {
        platform::log::plain("Calibration run: already measuring");
        return;
    }
    m_subState = nextSubState(from);
    if (from == kSubStatePrepareCalibrator) {
        setPicture(QStringLiteral("Calibration_bg.png"));
        setPatchTextVisible(true);
        setInfoText(calibrationInfoText());
    } else if (from == kSubStatePlaceCalibrator) {
        setPatchTextVisible(false);
    }
}

// Next stays disabled as long as the Initialize row still has a height, since the instrument must
// be initialized first.
void CalibrationProcessViewController::enableCalibrationNextAndPrevButtons() {
    m_view->button(RunWizardView::kBackRow)->setMbIsEnabled(true);
    m_view->button(RunWizardView::kNextRow)->setMbIsEnabled(m_view->rowHeight(RunWizardView::kInitializeRow) == 0);
}

// Changes hover tracking only; whether a button is enabled is a separate state, set through
// setMbIsEnabled.
void CalibrationProcessViewController::updateButtonTrackingState(bool on) {
    for (int row = 0; row < RunWizardView::kRowCount; ++row) {
        m_view->button(static_cast<Row>(row))->setHoverTracking(on);
    }
}

// Does nothing unless the monitor has an internal pattern. Passing false shows the compact form
// and returns layout and window to the fixed size; passing true only turns the compact form off.
void CalibrationProcessViewController::toggleCalibrationUI(bool full) {
    if (!isInternalPatternMonitor()) return;
    m_view->showCompactForm(!full);
    if (!full) {
        updateUIForWidth(kWindowWidth, kWindowHeight);
        if (m_context.ports.switchToWindowSize) m_context.ports.switchToWindowSize();
    }
}

// Back normally just closes the screen. Only after a calibrator error, with a run of this screen
// not yet ended, does it first end that run and then put the display's original profile back. The
// block on automatic calibration is lifted in both cases.
void CalibrationProcessViewController::handleBackButtonClickEvent() {
    platform::log::plain("Calibration run: Back");
    // After a rejected sensor position the engine's run has ended: nothing is in progress any more.
    if (m_subState == kSubStateCalibratorError && m_engineStillRuns) {
        if (selectedType() == instrument::kBuiltInSensor && m_context.ports.moveSensor) m_context.ports.moveSensor(1);
        endRun();
        restoreOriginalProfile();
        if (m_context.ports.enableTrayMenu) m_context.ports.enableTrayMenu(3);
    }
    m_context.hub.updateShouldBlockAutoCalibration(false);
    closeCalibrationView(false);
}

void CalibrationProcessViewController::closeCalibrationView(bool displayChange) {
    // No correction or instrument step outlives the screen, and no run starts on a closed one.
    m_preparation->cancel();
    // This must not reach the closing call below: that call goes through queue and is not held in
    // m_timers, so it still runs.
    invalidateAllCalibrationTimers();
    // The window drops this screen: let the current handler return first.
    queue([this, displayChange] { m_delegate.closeCalibrationProcessViewControllerCallBack(displayChange); });
}

// Stops local activity, clears the flags of automatic and automated runs, saves, and only then
// asks for the engine's cancel. The button is disabled first, so the user cannot press it again
// while this is under way.
void CalibrationProcessViewController::handleCancelButtonClickEvent() {
    m_view->button(RunWizardView::kCancelRow)->setMbIsEnabled(false);
    m_progress = 0;
    if (m_context.ports.updateSelectCAChannel) m_context.ports.updateSelectCAChannel(-1);
    if (selectedType() == instrument::kBuiltInSensor && m_context.ports.moveSensor) m_context.ports.moveSensor(1);
    invalidateAllCalibrationTimers();
    // Must come before updateIsAutoCalibrationStartedState(false) below, which clears the very
    // flag tested here.
    if (isAutoCalibrationStarted()) m_context.hub.setCurrentCalibrationMenuType(0);
    platform::log::plain("Calibration run: cancelled by the user");
    m_engineStillRuns = false;
    shell::PreferenceManager& preferences = m_context.preferences;
    // Loading comes before the two flag updates and saving after them; a later load could replace
    // the new values with the stored ones.
    preferences.loadUserPreferences();
    m_context.hub.updatePellWindowManuallyClosed(false);
    preferences.updatePellExitedBeforeAutoCalibrationState(false);
    preferences.updateIsAutoCalibrationStartedState(false);
    preferences.saveUserPreference();
    m_context.hub.updateIsAutoAppRequest(false);
    // Last: the facade's cancel closes this screen.
    const auto cancel = m_context.ports.cancelCalibration;
    // The local copy keeps the callable alive even when the call destroys this screen together
    // with m_context, so no member may be used after it.
    if (cancel) cancel(false);
}

// Two conditions guard the key: the hint must be on show, and the key must not have been taken
// already. A second press in the same run is therefore dropped, and an accepted one follows the
// same path as the Cancel button.
void CalibrationProcessViewController::handleCancelHotKeyPressed() {
    platform::log::plain("Calibration run: cancel hot key");
    if (!m_hotKeyHintShown) {
        platform::log::plain("Calibration run: no run measures; hot key ignored");
        return;
    }
    if (m_hotKeyRequested) {
        platform::log::plain("Calibration run: hot key already taken for this run");
        return;
    }
    m_hotKeyRequested = true;
    if (isCalibrationInProgress()) handleCancelButtonClickEvent();
}

void CalibrationProcessViewController::showCancelAnimation() {
    // Makes repeated calls harmless, so the spinner is not started twice. isHidden looks at the
    // widget's own state, so the test also works while the window around it is not visible.
    if (!m_view->animation->isHidden()) return;
    m_view->animation->show();
    m_view->animation->raise();
    m_view->startSpinner();
}

void CalibrationProcessViewController::removeCancelAnimation() {
    if (m_view->animation->isHidden()) return;
    m_view->stopSpinner();
    m_view->animation->hide();
}

// Cancel, close and the destructor all come through here, so it must stay callable repeatedly:
// after the first call the list is empty. m_pictureModeGuard is not included; viewWillAppear
// cancels that one.
void CalibrationProcessViewController::invalidateAllCalibrationTimers() {
    for (platform::qt::DispatchHandle& timer : m_timers) timer.cancel();
    m_timers.clear();
    m_progressTimer.stop();
    m_blinkTimer.stop();
    m_popUpWatch.stop();
    m_sensorCheckDeadline.cancel();
}

// Runs the step after kReselectionWaitMilliseconds unless the timers are invalidated first. The
// lambda holds only a weak reference to the flag: the step is skipped when the flag is gone, and
// also when another holder keeps it but the destructor has set it to false. This protects steps
// that capture this.
void CalibrationProcessViewController::afterWait(std::function<void()> step) {
    auto alive = std::weak_ptr<bool>(m_alive);
    m_timers.push_back(m_context.dispatcher.postAfter(
        std::chrono::milliseconds(kReselectionWaitMilliseconds), [alive, step = std::move(step)] {
            if (const auto live = alive.lock(); live && *live) step();
        }));
}

}  // namespace app::run
