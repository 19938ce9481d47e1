/*
 * Drives the validation run's screen: it fills a shared wizard frame with a step list, two
 * versions of the target table and the instrument panels, and turns button clicks into handler
 * calls. What it knows of the monitor, the instrument and past calibrations comes through optional
 * port functions, and a missing port gets a fallback value. The constructor builds the widgets
 * first, then the instrument preparation that works on them, then resets the state, and the window
 * layout waits for the first show. Delayed and posted work carries the m_alive flag, which the
 * destructor clears. Several setters may be called from a worker thread and then repeat themselves
 * on the GUI thread.
 */
#include "screens/validation/ValidationProcessViewController.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include "shell/Ports.h"
#include "engine/values/PictureModeTable.h"
#include "models/SensorPictureModels.h"
#include "platform/Logger.h"
#include "screens/run/RunPictures.h"
#include "screens/run/RunReportHelpers.h"
#include "screens/run/RunStepTable.h"
#include "screens/validation/LastCalibrationTarget.h"
#include "screens/validation/ValidationRunTables.h"
#include "screens/instrument_prep/CAChannelPanel.h"
#include "screens/instrument_prep/InstrumentPreparation.h"
#include "screens/instrument_prep/UserCalibrationPanel.h"
#include "autotest/AutomatedRunDuties.h"
#include "shell/hub/UIManager.h"
#include "shell/window/ShowWatcher.h"
#include "widgets/CalibrationProcessView.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestProgressBar.h"
#include "widgets/Localiser.h"
#include "widgets/PreferredLanguage.h"

namespace app::validation {
namespace {

using Row = run::RunWizardView::Row;
using run::RunWizardView;

const QColor kReachedCaption(215, 221, 222);
// The picture-mode pop-up's width when its titles need no more, and the room
// its face needs beside the widest title: the title starts 10 in, the arrow
// takes the last 45, and 5 keep them apart.
constexpr int kPictureModePopUpWidth = 180;
constexpr int kPictureModePopUpTitleRoom = 60;

// While the picture-mode choice is offered, its pop-up names the picture mode:
// the target table's own picture-mode row steps aside, and comes back with the
// table alone once the choice is hidden.
class PictureModeRowSwitch : public QObject {
public:
    // The pop-up becomes this object's parent, so Qt deletes the two together and nobody has to
    // keep a pointer. The first follow() is needed because the filter reports only later changes.
    // It asks isHidden() and not isVisible(), since a child counts as invisible until its window
    // is shown.
    PictureModeRowSwitch(QWidget& choice, std::vector<QWidget*> row) : QObject(&choice), m_row(std::move(row)) {
        choice.installEventFilter(this);
        follow(!choice.isHidden());
    }

protected:
    // Qt sends these two events when the pop-up itself is shown or hidden, even while its parents
    // are still off screen, so the row is already right when the table appears. The result comes
    // from the base class, so the pop-up still receives the event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShowToParent) follow(true);
        if (event->type() == QEvent::HideToParent) follow(false);
        return QObject::eventFilter(watched, event);
    }

private:
    void follow(bool choiceShown) {
        for (QWidget* widget : m_row) widget->setVisible(!choiceShown);
    }
    // Not owned: these widgets are children of the table. The pointers must not be null, as
    // follow() uses them unchecked.
    std::vector<QWidget*> m_row;
};
const QColor kTableText(188, 188, 189);
const QColor kStepText(120, 124, 126);

// The palette is copied, changed in one role and written back, so the widget's other colours stay
// as they were.
void setTextColour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    widget.setPalette(palette);
}
constexpr int kTableRowHeight = 20;

// The parent owns the widget, so callers may keep the plain pointer for as long as the parent
// lives. The object name also serves lookups: buildOutlets finds a caption again through it.
template <class Widget>
Widget* named(const QString& name, QWidget* parent) {
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}

// Indexed by TargetRow, in the same order as kRowCaptionKeys below and the values array in
// updateTableData; a new row has to go into all three at the same place. The last name holds a %1
// that rowName fills in.
const char* const kRowNames[kTargetRowCount] = {
    "m_objLblTargetBrightness", "m_objLblTargetColorGamut", "m_objLblTargetColorTemperature",
    "m_objLblTargetGamma",      "m_objLblTargetRed",        "m_objLblTargetGreen",
    "m_objLblTargetBlue",       "m_objLblTargetPictureMode", "m_objLblTargetGamma%1Info"};

// The rows' captions; the gamma row takes the gamma-caption row.
const char* const kRowCaptionKeys[kTargetRowCount] = {"T_BRIGHTNESS", "T_COLOR_GAMUT", "T_COLOR_TEMPERATURE", nullptr,
                                                      "T_RED",        "T_GREEN",       "T_BLUE",
                                                      "T_PICTURE_MODE", nullptr};
// The caption takes 0 to 110, a gap of 8 follows, and the value starts at 118 and ends at 243
// unless its text needs more.
constexpr int kTableCaptionWidth = 110;
constexpr int kTableValueLeft = kTableCaptionWidth + 8;
constexpr int kTableValueWidth = 125;

// Keeps names distinct between the two tables. The first row is m_objLblTargetBrightness in the
// normal table and m_objLblTargetBrightnessPictureMode in the other; the gamma caption takes its
// table's name in the middle, as in m_objLblTargetGammaPictureModeInfo. The picture-mode row gets
// no suffix.
QString rowName(int row, bool pictureModeTable) {
    if (row == kRowGammaCaption) {
        return QString::fromLatin1(kRowNames[row]).arg(pictureModeTable ? "PictureMode" : "NonPictureMode");
    }
    const QString base = QString::fromLatin1(kRowNames[row]);
    return pictureModeTable && row != kRowPictureMode ? base + QStringLiteral("PictureMode") : base;
}

}  // namespace

// The order of the calls matters: the preparation takes button switches from the view, and
// initaizevalidationProcess writes to labels and pop-ups that buildOutlets creates.
ValidationProcessViewController::ValidationProcessViewController(ValidationScreenContext context,
                                                                 app::window::IRunScreenDelegate& delegate)
    : m_context(std::move(context)), m_delegate(delegate), m_view(std::make_unique<RunWizardView>()) {
    ports::audit("ValidationScreenPorts", m_context.ports);
    m_view->setObjectName(QStringLiteral("ValidationProcessViewController"));
    buildOutlets();
    makePreparation();
    const std::pair<Row, void (ValidationProcessViewController::*)()> actions[] = {
        {RunWizardView::kInitializeRow, &ValidationProcessViewController::handleInitializeButtonClickEvent},
        {RunWizardView::kBackRow, &ValidationProcessViewController::handleBackButtonClickEvent},
        {RunWizardView::kCancelRow, &ValidationProcessViewController::handleCancelButtonClickEvent},
        {RunWizardView::kNextRow, &ValidationProcessViewController::handleNextButtonClickEvent},
    };
    // The view is the connection's context object, so Qt drops a click still queued when the view
    // is destroyed and the captured this is not used after that.
    for (const auto& [row, handler] : actions) {
        // Queued: a handler may close the screen, and with it the button that asked.
        QObject::connect(
            m_view->button(row), &widgets::PaintedButton::actionTriggered, m_view.get(),
            [this, handler = handler] { (this->*handler)(); }, Qt::QueuedConnection);
    }
    QObject::connect(m_objPictureModeCombobox, &widgets::PaintedButton::actionTriggered, m_view.get(),
                     [this] { didSelectPictureMode(m_objPictureModeCombobox->indexOfSelectedItem()); });
    addObservers();
    initaizevalidationProcess();
    b_IsHandleOnValidationSuccessCalled = false;
    // The layout depends on whether the window is full screen, which is known once the view sits
    // in a shown window. m_hasAppeared limits this to the first show; later shows keep the layout.
    // The autotest request is queued so that the show is finished before it acts.
    app::window::onEachShow(m_view.get(), [this] {
        if (m_hasAppeared) return;
        m_hasAppeared = true;
        layOutForWindow();
        queue([this] { handleAutoTestAppRequest(); });
    });
}

// Clearing m_alive comes before the cancelling, so a step that still gets through finds the flag
// false and does nothing. The picture-mode timer and the waits are cancelled here because
// invalidateTimers covers the blink timer alone.
ValidationProcessViewController::~ValidationProcessViewController() {
    removeObservers();
    *m_alive = false;
    invalidateTimers();
    if (m_forcePictureModeTimer) m_forcePictureModeTimer->cancel();
    for (platform::qt::DispatchHandle& wait : m_waits) wait.cancel();
}

QWidget* ValidationProcessViewController::view() { return m_view.get(); }

void ValidationProcessViewController::updateLayer() {
    testView()->setBackdrop(QBrush(QColor::fromRgbF(1.0F, 0.0F, 0.0F, 0.99F)));
}

run::BackdropView* ValidationProcessViewController::testView() const { return m_view->backdrops[kTestViewBackdrop]; }

// Creates the screen's own widgets inside the frame's containers, which own them through Qt. The
// members set here are plain pointers that the rest of the class uses without null checks, so this
// has to run before any method that touches the table, the step list or the panels.
void ValidationProcessViewController::buildOutlets() {
    // The frame's seven background panels under the names this screen gives them.
    const char* framingNames[] = {"backgroundKestView", "rightKestView",  "m_ValidationLeftView", "middleKestview",
                                  "objMiddleView",      "testView",       "leftKestInnerView"};
    // Names and panels pair up by position, so the two lists must keep the same length and order.
    for (std::size_t i = 0; i < m_view->backdrops.size(); ++i) {
        m_view->backdrops[i]->setObjectName(QString::fromLatin1(framingNames[i]));
    }
    // The CA-410's channel panel fills the frame's channel area.
    prep::ChannelPanelPorts channelPorts = m_context.ports.channels;
    // The panel gets switches for these two buttons, because updateValidationProcessView turns
    // both off when it shows the panel.
    channelPorts.enableInitialize = m_view->buttonSwitch(RunWizardView::kInitializeRow);
    channelPorts.enableNext = m_view->buttonSwitch(RunWizardView::kNextRow);
    // The workers post through these while the screen may be going away.
    channelPorts.post = run::mainThreadPoster(m_context.dispatcher, m_alive);
    m_channelPanel = new prep::CAChannelPanel(std::move(channelPorts), m_view->channelPanel);
    m_channelPanel->setObjectName(QStringLiteral("m_objViewCAChannelList"));
    m_channelPanel->setGeometry(m_view->channelPanel->rect());
    // The CR-100's panel reads both current numbers here, whatever the mode.
    prep::UserCalibrationPorts userCalibrationPorts = m_context.ports.userCalibration;
    userCalibrationPorts.enableNext = m_view->buttonSwitch(RunWizardView::kNextRow);
    m_objViewUserCalibration = new prep::UserCalibrationPanel(
        std::move(userCalibrationPorts), prep::UserCalibrationPanel::CurrentNumbers::Both, m_view.get());
    m_view->setUserCalibrationPanel(m_objViewUserCalibration);

    QWidget* normal = m_view->targetPanelNormal;
    QWidget* pictureModeTable = m_view->targetPanelPictureMode;
    m_objPictureModeComboboxLabel = named<QLabel>(QStringLiteral("m_objPictureModeComboboxLabel"), pictureModeTable);
    m_objPictureModeComboboxLabel->setText(widgets::localizedString(QStringLiteral("T_PICTURE_MODE")));
    m_objPictureModeComboboxLabel->setGeometry(0, 0, 100, kPictureModeRowHeight);
    m_objPictureModeCombobox = named<widgets::KestPopUpButton>(QStringLiteral("m_objPictureModeCombobox"),
                                                               pictureModeTable);
    m_objPictureModeCombobox->setGeometry(100, 1, kPictureModePopUpWidth, kPictureModeComboBoxHeight);
    // Each value stands beside its caption; the gamma row's caption is the
    // gamma-caption row itself (gamma or EOTF, set with the values).
    for (int row = 0; row < kTargetRowCount; ++row) {
        // The gamma caption has no line of its own: it shares the gamma value's line and stands in
        // the caption column. Other rows lie 20 apart below the picture-mode strip, so the row
        // with index 2 starts 40 below it.
        const bool isCaption = row == kRowGammaCaption;
        const int top = kPictureModeRowHeight + (isCaption ? kRowGamma : row) * kTableRowHeight;
        const QRect frame = isCaption ? QRect(0, top, kTableCaptionWidth, kTableRowHeight)
                                      : QRect(kTableValueLeft, top, kTableValueWidth, kTableRowHeight);
        for (QWidget* table : {normal, pictureModeTable}) {
            const bool isNormal = table == normal;
            // The normal table shows no picture mode; its slot is filled after the loop.
            if (isNormal && row == kRowPictureMode) continue;
            auto* field = named<widgets::KestAttributedTextField>(rowName(row, !isNormal), table);
            field->setGeometry(frame);
            setTextColour(*field, kTableText);
            (isNormal ? m_normalRows : m_pictureModeRows)[row] = field;
            if (row == kRowColorTemp) {
                // The colour-temperature captions take a font size by language (initialisation).
                auto* caption = named<widgets::KestAttributedTextField>(
                    isNormal ? QStringLiteral("m_objLblTargetColorTemperatureTextForNonPictureMode")
                             : QStringLiteral("m_objColorTempLbl"),
                    table);
                caption->setText(widgets::localizedString(QString::fromLatin1(kRowCaptionKeys[row])));
                caption->setGeometry(0, top, kTableCaptionWidth, kTableRowHeight);
                setTextColour(*caption, kTableText);
                (isNormal ? m_objLblTargetColorTemperatureTextForNonPictureMode : m_objColorTempLbl) = caption;
            } else if (kRowCaptionKeys[row] != nullptr) {
                // Both gamma rows have a null caption key and so get no label here. The name ends
                // in "Caption" so that the picture-mode row's label can be found by name further
                // down.
                auto* caption = named<QLabel>(rowName(row, !isNormal) + QStringLiteral("Caption"), table);
                caption->setText(widgets::localizedString(QString::fromLatin1(kRowCaptionKeys[row])));
                caption->setGeometry(0, top, kTableCaptionWidth, kTableRowHeight);
                setTextColour(*caption, kTableText);
            }
        }
    }
    setTextColour(*m_objPictureModeComboboxLabel, kTableText);
    // Has to follow the loop, which creates the value and the caption handed over here. The
    // pointer is not kept because the pop-up owns the object.
    new PictureModeRowSwitch(*m_objPictureModeCombobox,
                             {m_pictureModeRows[kRowPictureMode],
                              pictureModeTable->findChild<QLabel*>(rowName(kRowPictureMode, true) + QStringLiteral("Caption"))});
    // No picture-mode row in the normal table: its slot holds a hidden twin so lookups stay uniform.
    m_normalRows[kRowPictureMode] = named<widgets::KestAttributedTextField>(QStringLiteral("unusedPictureModeRow"), normal);
    // Qt leaves an explicitly hidden child hidden when its parent is shown, so the twin does not
    // appear along with the table.
    m_normalRows[kRowPictureMode]->hide();

    const char* const tickNames[] = {"m_objImgTickSelectPictureMode", "m_objImgTickCheckMeter",
                                     "m_objImgTickMeasurement", "m_objImgTickResult"};
    const char* const captionNames[] = {"m_objLblPictureMode", "m_objLblCheckMeter", "m_objLblMeasurement",
                                        "m_objLblResult"};
    const char* const captionKeys[] = {"T_PICTURE_MODE", "T_CHECK_METER", "T_MEASUREMENT", "T_RESULT"};
    // The position in the arrays is the step number that updateTickMark takes. Lines are 26 apart
    // and 22 high, so step 2 starts at 8 + 52 = 60. Ticks start hidden and captions start in the
    // dimmer colour.
    for (std::size_t step = 0; step < m_ticks.size(); ++step) {
        const int top = 8 + static_cast<int>(step) * 26;
        m_ticks[step] = named<QLabel>(QString::fromLatin1(tickNames[step]), m_view->tabView);
        m_ticks[step]->setText(QStringLiteral("✓"));
        m_ticks[step]->setGeometry(8, top, 20, 22);
        m_ticks[step]->hide();
        setTextColour(*m_ticks[step], kReachedCaption);
        m_stepCaptions[step] =
            named<widgets::KestAttributedTextField>(QString::fromLatin1(captionNames[step]), m_view->tabView);
        m_stepCaptions[step]->setText(widgets::localizedString(QString::fromLatin1(captionKeys[step])));
        m_stepCaptions[step]->setGeometry(32, top, 200, 22);
        setTextColour(*m_stepCaptions[step], kStepText);
    }
}

// Gives the preparation its hands on this screen as callbacks, so it needs no knowledge of the
// view. They capture this, which holds because m_preparation belongs to this object; work that
// runs later goes through afterWait or the poster, and both are tied to m_alive.
void ValidationProcessViewController::makePreparation() {
    prep::PreparationScreen screen;
    screen.showErrorPopUp = [this](const std::string& key) {
        showErrorPopUp(widgets::localizedString(QString::fromStdString(key)));
    };
    screen.setInfoKey = [this](const std::string& key) { setInfoKey(key.c_str()); };
    screen.setAlignInfoText = [this] { setInfoKey("T_ALIGN_METER_SENSOR_CLICK_NEXT"); };
    screen.setPicture = [this](const std::string& name) { setPicture(QString::fromStdString(name)); };
    screen.hideInitialize = [this] { setRow(RunWizardView::kInitializeRow, run::kButtonRowRemoved); };
    screen.enableInitialize = m_view->buttonSwitch(RunWizardView::kInitializeRow);
    screen.enableNext = m_view->buttonSwitch(RunWizardView::kNextRow);
    screen.setTracking = [this](bool on) { setButtonTracking(on); };
    screen.channelTitle = [this] { return m_channelPanel->channelTitle().toStdString(); };
    screen.hideChannelPanel = [this] { m_view->channelPanel->hide(); };
    screen.updatePatchViewPosition = [this] { m_view->updateColorPatchViewPosition(selectedType()); };
    screen.hidePictureModePanel = [this] { m_view->targetPanelPictureMode->hide(); };
    // Going through afterWait means that a delayed preparation step is dropped when the screen is
    // destroyed.
    screen.after = [this](std::chrono::milliseconds delay, std::function<void()> then) {
        afterWait(static_cast<int>(delay.count()), std::move(then));
    };
    screen.post = run::mainThreadPoster(m_context.dispatcher, m_alive);
    m_preparation = std::make_unique<prep::InstrumentPreparation>(
        prep::RunScreenKind::Validation, m_context.ports.run.preparation, std::move(screen), m_context.ports.run.correction);
}

void ValidationProcessViewController::setButtonTracking(bool on) {
    if (!onGuiThread("setButtonTracking", [this, on] { setButtonTracking(on); })) return;
    for (int row = 0; row < RunWizardView::kRowCount; ++row) m_view->button(static_cast<Row>(row))->setHoverTracking(on);
}

// Also answers false while no preparation exists yet.
bool ValidationProcessViewController::isNextBusy() const { return m_preparation && m_preparation->isBusy(); }

void ValidationProcessViewController::handleInitializeButtonClickEvent() {
    m_preparation->initialize(m_eColorMunkiSensorState);
}

widgets::KestAttributedTextField& ValidationProcessViewController::targetLabel(TargetRow row, bool pictureModeTable) {
    return *(pictureModeTable ? m_pictureModeRows : m_normalRows)[row];
}

// Guard for setters that touch widgets, which Qt allows on the GUI thread alone. There it returns
// true and the setter carries on. Elsewhere it queues the setter's own call again and returns
// false, and the setter must return at once. The repeat runs later, so it has to capture its
// arguments by value. The name serves the log line.
bool ValidationProcessViewController::onGuiThread(const char* setter, std::function<void()> again) {
    if (platform::qt::MainThreadDispatcher::isMainThread()) return true;
    platform::log::plain("Validation run: %s was called off the GUI thread; it runs there instead", setter);
    queue(std::move(again));
    return false;
}

// The task goes out together with m_alive, the flag the destructor clears. Even on the GUI thread
// callers use this to let the current handler finish first, as closeValidationView does.
void ValidationProcessViewController::queue(std::function<void()> task) {
    run::mainThreadPoster(m_context.dispatcher, m_alive)(std::move(task));
}

// Type 0 stands in when the port is not set; callers compare the result with the instrument
// constants.
std::int32_t ValidationProcessViewController::selectedType() const {
    return m_context.ports.run.selectedCalibratorType ? m_context.ports.run.selectedCalibratorType() : 0;
}

// An unset port counts as no, here and in the next two queries, so the screen then behaves as for
// an ordinary monitor with no calibration running.
bool ValidationProcessViewController::isPictureModeMonitor() const {
    return m_context.ports.run.isPictureModeMonitor && m_context.ports.run.isPictureModeMonitor();
}

bool ValidationProcessViewController::isInternalPatternMonitor() const {
    return m_context.ports.run.isInternalPatternMonitor && m_context.ports.run.isInternalPatternMonitor();
}

bool ValidationProcessViewController::isCalibrationInProgress() const {
    return m_context.ports.run.isCalibrationInProgress && m_context.ports.run.isCalibrationInProgress();
}

// The fallback here is 1, unlike the 0 of selectedType.
std::int32_t ValidationProcessViewController::validationType() const {
    return m_context.ports.validationType ? m_context.ports.validationType() : 1;
}

void ValidationProcessViewController::setRow(Row row, int height) {
    if (!onGuiThread("setRow", [this, row, height] { setRow(row, height); })) return;
    m_view->setRowHeight(row, height);
}

// The key is copied into a string for the queued repeat, because the caller's pointer may be gone
// by then: the preparation's callbacks pass c_str() of a string they do not own. The label keeps
// the raw key beside the translated text.
void ValidationProcessViewController::setInfoKey(const char* key) {
    if (!onGuiThread("setInfoKey", [this, copy = std::string(key)] { setInfoKey(copy.c_str()); })) return;
    m_view->info->updateRawText(QString::fromLatin1(key));
    setInfoText(widgets::localizedString(QString::fromLatin1(key)));
}

// On an internal-pattern monitor any new text replaces the hot-key hint, so the flag drops and
// handleCancelHotKeyPressed ignores the key. Code that shows the hint must therefore set the flag
// after setting the text, not before.
void ValidationProcessViewController::setInfoText(const QString& text) {
    if (!onGuiThread("setInfoText", [this, text] { setInfoText(text); })) return;
    m_view->info->setText(text);
    if (isInternalPatternMonitor()) m_hotKeyHintShown = false;
}

void ValidationProcessViewController::setPicture(const QString& name) {
    if (!onGuiThread("setPicture", [this, name] { setPicture(name); })) return;
    m_view->picture->setPixmap(QPixmap::fromImage(run::runPicture(name)));
    // A pixmap does not tell which picture it came from, so the name is kept as a property on the
    // label.
    m_view->picture->setProperty("pictureName", name);
}

// The state is reset before the two set-up calls because they read it: the sensor position chooses
// the first instruction, and setUpPictureModeUI offers its choice only while the step is
// kStepNone.
void ValidationProcessViewController::initaizevalidationProcess() {
    m_eColorMunkiSensorState = 4;
    m_PatchNumber = 0;
    m_PictureMode = 0;
    m_CurrentValidationStep = kStepNone;
    for (widgets::KestAttributedTextField* caption :
         {m_objColorTempLbl, m_pictureModeRows[kRowGammaCaption], m_normalRows[kRowGammaCaption],
          m_objLblTargetColorTemperatureTextForNonPictureMode}) {
        caption->setTextFieldFontSize(12.0F);
    }
    const QString first = widgets::firstPreferredLanguage();
    // These languages get 10 point instead of 12 in the colour-temperature captions, whose column
    // is fixed at 110. The test looks for the code anywhere in the name, so "fr-CA" matches "fr".
    // One match is enough.
    for (const char* language : {"fr", "ru", "it", "es"}) {
        if (!first.contains(QLatin1String(language))) continue;
        m_objColorTempLbl->setTextFieldFontSize(10.0F);
        m_objLblTargetColorTemperatureTextForNonPictureMode->setTextFieldFontSize(10.0F);
        break;
    }
    // Japanese shrinks the gamma captions instead and leaves the colour-temperature ones at 12.
    if (first.contains(QLatin1String("ja"))) {
        m_normalRows[kRowGammaCaption]->setTextFieldFontSize(10.0F);
        m_pictureModeRows[kRowGammaCaption]->setTextFieldFontSize(10.0F);
    }
    setupUI();
    setUpPictureModeUI();
}

// Puts the frame into its starting state. Hiding, row heights and enabling come first, because the
// later calls build on them and may hide or disable parts again.
void ValidationProcessViewController::setupUI() {
    m_view->progressBar->hide();
    m_view->compactPanel->hide();
    m_view->cancelHint->hide();
    m_hotKeyHintShown = false;
    m_view->channelPanel->hide();
    const std::int32_t type = selectedType();
    // The Initialize row appears only for an instrument that has such a step, and not on a
    // picture-mode monitor.
    setRow(RunWizardView::kInitializeRow,
           run::hasInitializeStep(type) && !isPictureModeMonitor() ? run::kButtonRowShown : run::kButtonRowRemoved);
    setRow(RunWizardView::kNextRow, run::kButtonRowShown);
    setRow(RunWizardView::kBackRow, run::kButtonRowShown);
    setRow(RunWizardView::kCancelRow, run::kButtonRowRemoved);
    m_view->setRowSpacings(10, 10);
    // Must come before updateValidationProcessView, which switches Next or Initialize off for some
    // instruments; enabling afterwards would undo that.
    for (int row = 0; row < RunWizardView::kRowCount; ++row) m_view->button(static_cast<Row>(row))->setMbIsEnabled(true);
    setCalibrationProcessState();
    // On a picture-mode monitor the choice of mode comes first, so the instrument's first
    // instruction is left out, except for the built-in sensor. Even then setUpPictureModeUI later
    // replaces the text with its own guide.
    if (!isPictureModeMonitor() || type == run::instrument::kBuiltInSensor) updateValidationProcessView();
    updateTickMark(kStepNone);
    updateTableData();
}

// Brings the patch area to the sub-state the instrument starts in. Some instruments start without
// the align text; their label is emptied as well as hidden. The redraw is requested last, once the
// state and the background are both set.
void ValidationProcessViewController::setCalibrationProcessState() {
    const std::int32_t type = selectedType();
    m_subState = run::initialSubState(type);
    const bool showText = !run::hidesPatchTextAtStart(type);
    m_view->patchText->setText(
        showText ? widgets::localizedString(QStringLiteral("T_ALIGN_METER_SENSOR_CLICK_NEXT")) : QString());
    m_view->patchText->setVisible(showText);
    m_view->patchView->setM_eCalibrationState(m_subState);
    m_view->patchView->setM_cBitmapImageRepObj(run::runPicture(QStringLiteral("Calibration_bg.png")));
    m_view->patchView->requestRedisplay();
}

// Fills the pop-up with the calibrated picture modes and preselects the latest one. On other
// monitors the choice is hidden and the mode stays 0. Once a step has begun the choice is hidden
// too.
void ValidationProcessViewController::setUpPictureModeUI() {
    m_PictureMode = 0;
    if (!isPictureModeMonitor()) {
        m_objConstraintSelectPictureModeHeight = 0;
        m_objPictureModeComboboxLabel->hide();
        m_objPictureModeCombobox->hide();
        return;
    }
    if (m_CurrentValidationStep == kStepNone) {
        m_objPictureModeComboboxLabel->show();
        m_objPictureModeCombobox->show();
        const std::vector<std::int32_t> modes =
            m_context.ports.calibratedPictureModes ? m_context.ports.calibratedPictureModes() : std::vector<std::int32_t>{};
        m_objPictureModeCombobox->removeAllItems();
        // The separator occupies index 0, so the modes start at 1. That is why fitPictureModePopUp
        // counts from 1 and why more than one item means that there is at least one mode.
        m_objPictureModeCombobox->insertSeparator(0);
        for (const std::int32_t mode : modes) {
            const QString label = values::findStringForPictureMode(mode);
            // A mode number whose name is "None" is not offered.
            if (label == QLatin1String("None")) continue;
            m_objPictureModeCombobox->addItem(new QAction(label, m_objPictureModeCombobox));
        }
        fitPictureModePopUp();
        // The serial number leads to the latest calibration mode, that mode to its last record,
        // and the record to the picture mode to select.
        if (m_objPictureModeCombobox->numberOfItems() > 1) {
            const std::string serial = m_context.ports.monitorSerialNumber ? m_context.ports.monitorSerialNumber() : "";
            const std::int32_t mode =
                m_context.ports.latestCalibrationMode ? m_context.ports.latestCalibrationMode(serial) : 0;
            const records::profileData last =
                m_context.ports.lastCalibratedRecord ? m_context.ports.lastCalibratedRecord(mode) : records::profileData{};
            m_PictureMode = last.pictureMode;
            const QString title = values::findStringForPictureMode(m_PictureMode);
            m_objPictureModeCombobox->selectItemWithTitle(title);
            m_objPictureModeCombobox->setTitle(title);
            // The table is read again because the lookup in readLastCalibrationData uses
            // m_PictureMode, which has just changed.
            updateTableData();
        }
        setInfoKey("T_SELECT_PICTUREMODE_GUIDE_STRING");
    } else {
        m_objPictureModeComboboxLabel->hide();
        m_objPictureModeCombobox->hide();
    }
    setInfoKey("T_SELECT_PICTUREMODE_GUIDE_STRING");
}

// Widens the pop-up to its longest title but never below the standard width. A widest title of 100
// needs 160 and stays at 180; one of 150 gives 210. It must run after the items are in.
void ValidationProcessViewController::fitPictureModePopUp() {
    const QFontMetrics metrics = m_objPictureModeCombobox->fontMetrics();
    int widest = 0;
    for (int i = 1; i < m_objPictureModeCombobox->numberOfItems(); ++i) {
        widest = std::max(widest, metrics.horizontalAdvance(m_objPictureModeCombobox->itemTitleAtIndex(i)));
    }
    m_objPictureModeCombobox->resize(std::max(kPictureModePopUpWidth, widest + kPictureModePopUpTitleRoom),
                                     m_objPictureModeCombobox->height());
}

// An index out of range or an item without a title changes nothing. The title is turned back into
// the mode number, the reverse of the lookup that filled the list, and that number must be set
// before the table is refreshed.
void ValidationProcessViewController::didSelectPictureMode(int index) {
    if (index < 0 || index >= m_objPictureModeCombobox->numberOfItems()) return;
    const QString title = m_objPictureModeCombobox->itemTitleAtIndex(index);
    if (title.isEmpty()) return;
    m_objPictureModeCombobox->setTitle(title);
    m_PictureMode = values::findPictureModeTypeByName(title);
    updateTableData();
    m_view->targetPanelNormal->hide();
    m_view->targetPanelPictureMode->show();
}

// Looks up the record for the latest calibration mode and the chosen picture mode, and falls back
// to an empty record without the port. It does more than read: the target is also handed to the
// hub, so each call replaces what the hub holds.
std::shared_ptr<MainViewData> ValidationProcessViewController::readLastCalibrationData() {
    const std::string serial = m_context.ports.monitorSerialNumber ? m_context.ports.monitorSerialNumber() : "";
    const std::int32_t mode = m_context.ports.latestCalibrationMode ? m_context.ports.latestCalibrationMode(serial) : 0;
    const records::profileData record = m_context.ports.calibrationRecord
                                            ? m_context.ports.calibrationRecord(mode, m_PictureMode)
                                            : records::profileData{};
    auto target = std::make_shared<MainViewData>(lastCalibrationTarget(record));
    m_context.hub.updateLastCalibrationData(target);
    return target;
}

// Shows the table that fits the monitor and writes the same texts into both, so either is current
// when shown. The target is read anew each time, so callers set m_PictureMode first.
void ValidationProcessViewController::updateTableData() {
    const bool pictureModes = isPictureModeMonitor();
    m_view->targetPanelNormal->setVisible(!pictureModes);
    m_view->targetPanelPictureMode->setVisible(pictureModes);
    m_objConstraintSelectPictureModeHeight = pictureModes ? kPictureModeRowHeight : 0;
    m_objConstraintPictureModeComboBoxViewHeight = pictureModes ? kPictureModeComboBoxHeight : 0;

    const std::shared_ptr<MainViewData> target = readLastCalibrationData();
    const bool showHDR = m_context.ports.showHDRTargetBrightness && m_context.ports.showHDRTargetBrightness();
    const TargetTableTexts texts = targetTableTexts(*target, showHDR, m_context.ports.cataloguePrimaries);
    // Pointers into texts, in TargetRow order; they are valid only while texts lives, which is to
    // the end of this method.
    const QString* values[kTargetRowCount] = {&texts.brightness, &texts.gamut, &texts.colorTemperature,
                                              &texts.gamma,      &texts.red,   &texts.green,
                                              &texts.blue,       &texts.pictureMode, &texts.gammaCaption};
    for (int row = 0; row < kTargetRowCount; ++row) {
        m_pictureModeRows[row]->setText(*values[row]);
        if (row != kRowPictureMode) m_normalRows[row]->setText(*values[row]);
        // A value takes the room its text needs, at least the column's width.
        if (row == kRowGammaCaption) continue;
        for (widgets::KestAttributedTextField* value : {m_pictureModeRows[row], m_normalRows[row]}) {
            // A text that needs 90 keeps the column's 125, while one that needs 160 gets 160.
            // Because the size is worked out anew, a field shrinks back when a shorter text
            // follows.
            value->resize(std::max(kTableValueWidth, value->sizeHint().width()), kTableRowHeight);
        }
    }
    // Comes last, since the fields' new widths are known only after the loop.
    m_view->fitTargetPanels();
}

// Marks the steps up to and including the given one: step 1 shows ticks 0 and 1. kStepNone is one
// of the accepted values and hides every tick; it returns before the caption is coloured, as it
// has no caption of its own.
void ValidationProcessViewController::updateTickMark(std::int32_t step) {
    if (!onGuiThread("updateTickMark", [this, step] { updateTickMark(step); })) return;
    m_CurrentValidationStep = step;
    if (step < 0 || step > kStepNone) return;
    for (int tick = 0; tick < static_cast<int>(m_ticks.size()); ++tick) m_ticks[tick]->setVisible(tick <= step && step < kStepNone);
    if (step == kStepNone) return;
    setTextColour(*m_stepCaptions[step], kReachedCaption);
}

// Shows the first instruction for the selected instrument. Two types, kCA410Serial and kGS1160B,
// keep the current text and are opened again on their port; the rest are finished once text,
// picture and buttons are set.
void ValidationProcessViewController::updateValidationProcessView() {
    const std::int32_t type = selectedType();
    const std::string model =
        m_context.ports.run.correction.currentModelName ? m_context.ports.run.correction.currentModelName() : "";
    const run::FirstStep step = run::firstStep(type, m_eColorMunkiSensorState, models::usesSecondSensorPicture(model));
    // A position without an instruction is logged and leaves text, picture and buttons as they
    // are.
    if (step.unchanged) {
        platform::log::plain("Validation run: instrument position %d is not supported here", m_eColorMunkiSensorState);
        return;
    }
    const bool keepsText = type == run::instrument::kCA410Serial || type == run::instrument::kGS1160B;
    if (!step.picture.empty() && type != run::instrument::kCA410Serial) setPicture(QString::fromStdString(step.picture));
    if (!keepsText) {
        if (step.useAlignText || step.textKey.empty()) {
            setInfoText(widgets::localizedString(QStringLiteral("T_ALIGN_METER_SENSOR_CLICK_NEXT")));
        } else {
            setInfoText(widgets::localizedString(QString::fromStdString(step.textKey)));
        }
    }
    // This only ever switches Next off; setupUI has enabled the buttons beforehand.
    if (step.disablesNext) m_view->button(RunWizardView::kNextRow)->setMbIsEnabled(false);
    if (type == run::instrument::kCA410Serial) {
        m_view->channelPanel->show();
        m_view->button(RunWizardView::kInitializeRow)->setMbIsEnabled(false);
        m_view->button(RunWizardView::kNextRow)->setMbIsEnabled(false);
    }
    if (type != run::instrument::kCA410Serial && type != run::instrument::kGS1160B) return;
    // The instrument is opened afresh on its port.
    if (m_context.ports.run.unInitCalibrator) m_context.ports.run.unInitCalibrator();
    // Code 0 means success, and an unset port counts as success too. After a failure the user sees
    // the error and the channels are not asked for. The type is captured by value because the
    // lambda may run after this method has returned.
    auto select = [this, type] {
        const int code = m_context.ports.run.setActiveCalibrator
                             ? m_context.ports.run.setActiveCalibrator(type, type == run::instrument::kCA410Serial)
                             : 0;
        if (code != 0) {
            platform::log::plain("Validation run: communication error with instrument %d (%d)", type, code);
            showErrorPopUp(widgets::localizedString(QStringLiteral("T_COMMUNICATION_ERROR_WITH_METER")));
            return;
        }
        if (type == run::instrument::kCA410Serial) m_channelPanel->retrieveAllChannelInfo();
    };
    // The kCA410Serial type is selected again only after a wait that follows its release. Going
    // through afterWait also keeps the lambda from using a destroyed screen. The other type is
    // selected at once.
    if (type == run::instrument::kCA410Serial) {
        afterWait(kReselectionWaitMilliseconds, select);
    } else {
        select();
    }
}

// A size without a fixed layout falls back to an empty RunLayout, which stands for the frame's
// default. So 1366 x 768 gets a fixed layout, while 1280 x 720 yields nothing and takes the
// default.
void ValidationProcessViewController::updateUIForWidth(int width, int height) {
    platform::log::plain("Validation Resolution Width = %d Height = %d", width, height);
    m_layout = validationLayoutFor(width, height);
    m_view->applyLayout(m_layout.value_or(run::RunLayout{}));
}

// A full-screen window is laid out by the size of the screen it is on, any other by the fixed
// window size and not by its actual one. QScreen gives that size in device-independent pixels, so
// display scaling affects which layout is found.
void ValidationProcessViewController::layOutForWindow() {
    const QWidget* window = m_view->window();
    if (window != nullptr && window->isFullScreen() && window->screen() != nullptr) {
        updateUIForWidth(window->screen()->size().width(), window->screen()->size().height());
    } else {
        updateUIForWidth(run::kWindowWidth, run::kWindowHeight);
    }
}

// Does nothing unless the monitor makes its own patterns. Going compact also lays the frame out
// for the window size and asks the port to resize the window; going back to full only swaps the
// form.
void ValidationProcessViewController::toggleValidationUI(bool full) {
    if (!isInternalPatternMonitor()) return;
    m_view->showCompactForm(!full);
    if (full) return;
    updateUIForWidth(run::kWindowWidth, run::kWindowHeight);
    if (m_context.ports.run.switchToWindowSize) m_context.ports.run.switchToWindowSize();
}

// Runs a step later on the dispatcher, unless the screen has gone by then. The handle is kept so
// that the destructor can cancel the wait.
void ValidationProcessViewController::afterWait(int milliseconds, std::function<void()> step) {
    m_waits.push_back(m_context.dispatcher.postAfter(
        std::chrono::milliseconds(milliseconds), [alive = std::weak_ptr<bool>(m_alive), step = std::move(step)] {
            // Two cases are covered: the lock fails when the flag itself is freed, and the flag
            // reads false once the destructor has begun.
            if (const auto live = alive.lock(); live && *live) step();
        }));
}

void ValidationProcessViewController::handleBackButtonClickEvent() {
    platform::log::plain("Validation run: Back");
    m_context.hub.updateShouldBlockAutoCalibration(false);
    closeValidationView(false);
}

// The instrument work and the blink timer stop at once, while the closing itself is queued,
// because the delegate's call may destroy this object while one of its handlers is still on the
// stack.
void ValidationProcessViewController::closeValidationView(bool displayChange) {
    // No instrument step outlives the screen.
    m_preparation->cancel();
    invalidateTimers();
    // The window drops this screen: let the current handler return first.
    queue([this, displayChange] { m_delegate.closeValidationProcessViewController(displayChange); });
}

// The button goes off first so that a second click cannot start another cancel. Timers stop and
// the hint flag drops before cancelRun, since that call may go on to close the screen.
void ValidationProcessViewController::handleCancelButtonClickEvent() {
    m_view->button(RunWizardView::kCancelRow)->setMbIsEnabled(false);
    m_cValidationProgressValue = 0.0F;
    if (selectedType() == run::instrument::kBuiltInSensor && m_context.ports.run.moveSensor) {
        m_context.ports.run.moveSensor(1);
    }
    invalidateTimers();
    platform::log::plain("Validation run: cancelled by the user");
    m_hotKeyHintShown = false;
    cancelRun(false, false);
    m_context.hub.updateIsAutoAppRequest(false);
}

// The port decides how a run ends. Without it the screen closes itself, closeWithResult is passed
// on as the display-change argument, and stopped has no effect.
void ValidationProcessViewController::cancelRun(bool closeWithResult, bool stopped) {
    if (m_context.ports.cancelValidation) {
        m_context.ports.cancelValidation(closeWithResult, stopped);
    } else {
        closeValidationView(closeWithResult);
    }
}

// The key counts only while the hint is on screen. The request flag lets the first press through
// and ignores repeats, such as those from a key held down. A cancel follows only if a calibration
// is running.
void ValidationProcessViewController::handleCancelHotKeyPressed() {
    if (!m_hotKeyHintShown) return;
    if (m_bIsHotKeyRequested) return;
    m_bIsHotKeyRequested = true;
    if (isCalibrationInProgress()) handleCancelButtonClickEvent();
}

// The overlay's own hidden state tells whether the animation runs, so a repeated call does not
// start the spinner twice. raise() puts it above its sibling widgets.
void ValidationProcessViewController::showCancelAnimation() {
    if (!m_view->animation->isHidden()) return;
    m_view->animation->show();
    m_view->animation->raise();
    m_view->startSpinner();
}

// Counterpart of showCancelAnimation; without a running animation it does nothing.
void ValidationProcessViewController::removeCancelAnimation() {
    if (m_view->animation->isHidden()) return;
    m_view->stopSpinner();
    m_view->animation->hide();
}

// May be called repeatedly, as closing, cancelling and the destructor each do: the handle is
// dropped after the cancel, so a second call finds nothing.
void ValidationProcessViewController::invalidateTimers() {
    if (m_blink) {
        m_blink->cancel();
        m_blink.reset();
    }
}

}  // namespace app::validation
