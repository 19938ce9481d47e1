/*
 * Builds the HDR setup tab and joins the tab state, which holds the values, to the widgets and to
 * the peak-brightness cycle. Widget signals go to the state or the cycle, and the state's changed
 * hook leads back to refreshView, which redraws the widgets from the state. The cycle's ports are
 * wrapped so that its events reach the state and the knee editor first and the caller's own hooks
 * afterwards. Construction runs in the order state, tone area, knee editor, peak cycle and hooks,
 * because each step uses what the earlier ones made; the destructor takes them down in an order of
 * its own.
 */
#include "screens/lut3d_hdr/HDRCalibrationViewController.h"

#include <QBrush>
#include <QLabel>
#include <QMetaObject>
#include <QPalette>

#include "platform/qt/QueuedHandOver.h"
#include "platform/qt/SerialWorkQueue.h"

#include "engine/values/BrightnessModelLists.h"
#include "screens/hdr_target/HdrBrightnessLimit.h"
#include "screens/hdr_target/HdrKneeEditor.h"
#include "screens/lut3d_hdr/ContrastRatioChoice.h"
#include "screens/lut3d_hdr/HdrKneeEditorAdapter.h"
#include "screens/lut3d_hdr/HdrToneGeometry.h"
#include "screens/lut3d_hdr/RadioTitle.h"
#include "screens/lut3d_hdr/SetupTabView.h"
#include "screens/setup/SetupImages.h"
#include "widgets/HDRSlider.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestMenuItem.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestTextField.h"
#include "widgets/Localiser.h"

namespace app::lut3d_hdr {

using widgets::localizedString;

namespace {

using Frame = HdrToneFrame;

// Inside the gamma/EOTF group: the radio row, then the system gamma's caption over its pop-up.
constexpr int kRadioHeight = 24;
constexpr int kPqRadioWidth = 76;
constexpr int kHlgRadioLeft = 84;
constexpr int kHlgRadioWidth = 79;
constexpr int kSystemGammaCaptionTop = 30;
constexpr int kSystemGammaPopUpTop = 56;
constexpr int kSystemGammaPopUpWidth = 120;
// Reaches to the right edge of the HLG radio: 84 + 79 = 163.
constexpr int kGammaEotfShownWidth = 163;
constexpr int kSystemGammaPopUpHeight = 28;

}  // namespace

HDRCalibrationViewController::HDRCalibrationViewController(SetupTabPorts ports, PeakBrightnessPorts peak)
    : m_view(new SetupTabView(QString::fromLatin1(kName))) {
    m_view->modeDescription->hide();
    m_state = std::make_unique<HdrTabState>(std::move(ports));
    // The tone area comes first because the knee editor connects to its system gamma pop-up.
    buildToneArea();
    buildKneeEditor();
    // The cycle falls back on the tab's model information. This and the copy of extendedLevels
    // have to come before peak is moved into the cycle.
    if (!peak.modelInfo) peak.modelInfo = m_state->ports().modelInfo;
    m_extendedLevels = peak.extendedLevels;
    m_peak = std::make_unique<PeakBrightnessCycle>(m_state->target(), completePeakPorts(std::move(peak)));
    m_peak->buildMenu();
    m_state->changed = [this] { refreshView(); };
    // The menu is rebuilt before the combo box is set, so the level is chosen from current
    // entries.
    m_state->peakReadRequested = [this] {
        m_peak->buildMenu();
        m_peak->setPeakBrightnessComboBox();
    };
    m_state->previewHider = [this] {
        if (m_kneeEditor) m_kneeEditor->hideGraphPreview();
    };
    // A pick first closes the graph preview, then goes to the cycle by its title; with no selected
    // item nothing happens.
    QObject::connect(m_peakBrightnessComboBox, &widgets::KestPopUpButton::actionTriggered, m_view, [this] {
        if (const QAction* chosen = m_peakBrightnessComboBox->selectedItem()) {
            m_state->hideGraphPreview();
            m_peak->onPeakBrightnessComboSelection(chosen->text());
        }
    });
    QObject::connect(m_gammaTypeComboBox, &widgets::KestPopUpButton::actionTriggered, m_view, [this] {
        if (const QAction* chosen = m_gammaTypeComboBox->selectedItem()) m_state->onGammaComboSelection(chosen->text());
    });
    QObject::connect(m_view->calibratorPopUp, &widgets::KestPopUpButton::actionTriggered, m_view,
                     [this] { selectCalibrator(); });
    connectTargetMenus(*m_view, *m_state);
    m_state->loadProfileRequested = [this] {
        openLoadProfileSheet(*m_state, *m_chooser, m_view, [this](bool on) { enableTracking(on); });
    };
    // The last option is the state's own field, passed by reference, so the choice and the state
    // share one value.
    m_contrast = attachContrastRatioChoice(*m_view, *m_state, m_state->lastSelectedContrastRatioOption);
    // The white value of a manual contrast ratio: five digits while typing.
    m_kneeEditor->entryFields().attach(m_contrast->whiteField, hdrtarget::HdrFieldKind::ContrastWhite);
    applyDarkAppearance();
    // The brightness area holds only the brightness field on this tab.
    m_view->brightnessView->setGeometry(m_view->brightnessField->geometry());
    // The peak-brightness level stands for the brightness row here.
    m_view->brightnessCaption->hide();
    // Loading waits until the state's hooks, the contrast choice and the entry fields are in
    // place, so changes it reports can reach the widgets.
    m_state->viewDidLoad();
    tilePreviewPanel();
    m_view->willAppear = [this] { viewWillAppear(); };
    m_view->willDisappear = [this] { viewWillDisappear(); };
}

// Teardown order matters. The view's hooks go first, since deleting the view could otherwise call
// back into this object. The timers stop and the worker goes before the cycle whose tasks it runs.
// The state's hooks that capture this are cleared before dealloc. The view, which owns the knee
// editor, is deleted while the adapter and the state it was built on still exist, and those two
// follow in that order.
HDRCalibrationViewController::~HDRCalibrationViewController() {
    if (m_view) {
        m_view->willAppear = nullptr;
        m_view->willDisappear = nullptr;
    }
    m_peak->stopTimers();
    m_worker.reset();
    m_peak.reset();
    m_state->changed = nullptr;
    m_state->loadProfileRequested = nullptr;
    m_state->peakReadRequested = nullptr;
    m_state->previewHider = nullptr;
    m_state->dealloc();
    delete m_view.data();
    m_kneePorts.reset();
    m_state.reset();
}

void HDRCalibrationViewController::buildToneArea() {
    m_toneArea = new QWidget(m_view);
    m_toneArea->setObjectName(QStringLiteral("m_objViewGammaEOTF"));
    // The area has no size until layoutToneArea gives it one from the state.
    m_toneArea->setGeometry(Frame::kLeft, Frame::kTop, 0, 0);
    m_pqRadioButton = new RadioTitle(QStringLiteral("m_PQRadioButton"), m_toneArea);
    m_pqRadioButton->setGeometry(0, 0, kPqRadioWidth, kRadioHeight);
    m_hlgRadioButton = new RadioTitle(QStringLiteral("m_HLGRadioButton"), m_toneArea);
    m_hlgRadioButton->setGeometry(kHlgRadioLeft, 0, kHlgRadioWidth, kRadioHeight);
    // Both radio actions check the flag at the time of the click, so a radio does nothing while
    // the state has the pair switched off.
    m_pqRadioButton->setAction([this] {
        if (m_state->toneRadiosEnabled) m_state->onPQGammaSelected();
    });
    m_hlgRadioButton->setAction([this] {
        if (m_state->toneRadiosEnabled) m_state->onHLGGammaSelected();
    });
    m_systemGammaCaption = new QLabel(m_toneArea);
    m_systemGammaCaption->setObjectName(QStringLiteral("m_SystemGamma"));
    m_systemGammaCaption->setGeometry(0, kSystemGammaCaptionTop, kGammaEotfShownWidth,
                                      kSystemGammaPopUpTop - kSystemGammaCaptionTop);
    m_gammaTypeComboBox = new widgets::KestPopUpButton(m_toneArea);
    m_gammaTypeComboBox->setObjectName(QStringLiteral("m_GammaTypeComboBox"));
    m_gammaTypeComboBox->setGeometry(0, kSystemGammaPopUpTop, kSystemGammaPopUpWidth, kSystemGammaPopUpHeight);
    // The default constraints give the peak widgets a first place; layoutToneArea moves them once
    // the state has its own.
    const HdrToneGeometry start = hdrToneGeometry(HdrToneConstraints{});
    m_peakBrightnessCaption = m_view->addLabel(QStringLiteral("m_PeakBrightness"), start.peakCaption);
    m_peakBrightnessComboBox = new widgets::KestPopUpButton(m_view);
    m_peakBrightnessComboBox->setObjectName(QStringLiteral("m_PeakBrightnessComboBox"));
    m_peakBrightnessComboBox->setGeometry(start.peakPopUp);
}

void HDRCalibrationViewController::layoutToneArea() {
    const HdrToneGeometry geometry = hdrToneGeometry(m_state->tone);
    m_toneArea->setGeometry(geometry.gammaEotf);
    m_peakBrightnessCaption->setGeometry(geometry.peakCaption);
    m_peakBrightnessComboBox->setGeometry(geometry.peakPopUp);
    if (!m_kneeEditor) return;
    // An empty rectangle is not applied, so the editor keeps its last place; the knee height is
    // passed on in either case.
    if (!geometry.knee.isEmpty()) m_kneeEditor->setGeometry(geometry.knee);
    m_kneeEditor->setKneePointViewHeight(m_state->tone.kneeHeight);
}

void HDRCalibrationViewController::layoutLowerRows() {
    // The white-point row sits under the contrast row, closer when the contrast row is hidden.
    m_view->contrastView->move(Frame::kLeft, Frame::kLowerRowsTop);
    m_view->whitePointBase->move(Frame::kLeft, Frame::kLowerRowsTop + m_state->whitePointTopSpacing);
}

void HDRCalibrationViewController::buildKneeEditor() {
    m_kneePorts = std::make_unique<HdrKneeEditorAdapter>(
        *m_state, [this] { return m_gammaTypeComboBox != nullptr && m_gammaTypeComboBox->isMousePointerInView(); });
    m_kneeEditor = new hdrtarget::HdrKneeEditor(*m_kneePorts, platform::qt::platformDelayTimer(), m_view);
    // The top is set back by the open height, so the editor's lower edge meets the top of the
    // lower rows.
    m_kneeEditor->setGeometry(Frame::kLeft, Frame::kLowerRowsTop - hdrtarget::HdrKneeEditor::kKneeAreaOpenHeight,
                              Frame::kRight - Frame::kLeft, hdrtarget::HdrKneeEditor::kKneeAreaOpenHeight);
    // The state asks the editor for the values now in its fields, and falls back on its own stored
    // values when there is no editor.
    m_state->kneeFieldValues = [this] {
        return m_kneeEditor ? m_kneeEditor->kneeValues() : m_state->kneeValues;
    };
    // The title is read when the pointer enters, not when the connection is made, so the preview
    // follows the current choice.
    QObject::connect(m_gammaTypeComboBox, &widgets::KestPopUpButton::mouseEnteredPopupButton, m_kneeEditor,
                     [this] { m_kneeEditor->mouseEnteredPopupButton(m_gammaTypeComboBox->title()); });
    QObject::connect(m_gammaTypeComboBox, &widgets::KestPopUpButton::mouseExitedPopupButton, m_kneeEditor,
                     [this] { m_kneeEditor->mouseExitedPopupButton(); });

    hdrtarget::HdrEntryFields& fields = m_kneeEditor->entryFields();
    fields.attach(m_view->brightnessField, hdrtarget::HdrFieldKind::Brightness);
    // The white-point entries: a typed point goes into the target as the user types and when editing ends.
    for (widgets::KestTextField* field : {m_view->whitePointX, m_view->whitePointY}) {
        fields.attach(field, hdrtarget::HdrFieldKind::WhitePoint);
    }
    fields.pairAsWhitePoint(m_view->whitePointX, m_view->whitePointY);
    m_view->showEntryText = [&fields](QLineEdit& field, const QString& text) {
        // A text already on show is not set again, so a refresh caused by the user's own typing
        // does not rewrite the field.
        if (field.text() != text) fields.setAcceptedText(&field, text);
    };
    QObject::connect(&fields, &hdrtarget::HdrEntryFields::whitePointEdited, m_view, [this] {
        // Both texts are stored before the slider and the summary update, so neither runs on half
        // of the old point.
        m_state->whitePointXText = m_view->whitePointX->text();
        m_state->whitePointYText = m_view->whitePointY->text();
        m_state->updateCCTSliderForWhitePoint(false);
        m_state->updateSummaryView(false);
    });
    // The limit is worked out afresh at each call from the title now selected in the peak pop-up,
    // so it follows a new level without being set again. Ports that are not set count as an empty
    // model, name or lists.
    fields.setBrightnessLimit([this] {
        const bool extended = m_extendedLevels && m_extendedLevels();
        const models::PeakBrightnessOPTION option =
            hdrtarget::peakBrightnessOptionOfTitle(m_peakBrightnessComboBox->titleOfSelectedItem(), extended);
        const SetupTabPorts& ports = m_state->ports();
        const std::optional<values::BrightnessModelLists> lists =
            ports.brightnessModelLists ? ports.brightnessModelLists() : std::nullopt;
        return hdrtarget::brightnessLimit(option, askPort<models::T_S_MONITOR_MODEL_INFORMATION>(ports.modelInfo, {}),
                                          askPort<std::string>(ports.modelName, std::string()),
                                          lists.value_or(values::BrightnessModelLists{}));
    });
    QObject::connect(&fields, &hdrtarget::HdrEntryFields::brightnessApplied, m_view, [this](int brightness) {
        // The target takes the value first, because the triangle and the summary are updated
        // straight after it.
        m_state->target()->brightness = brightness;
        m_state->updateTriangleAndSummary();
        m_state->updateSummaryView(true);
    });
}

// Completes the caller's ports in two ways. The timer, the worker and the post to the main thread
// are supplied only where the caller left them out. The event hooks are always replaced by one
// that does the tab's own step and then calls the caller's hook if there is one.
PeakBrightnessPorts HDRCalibrationViewController::completePeakPorts(PeakBrightnessPorts peak) {
    if (!peak.timer) peak.timer = platform::qt::platformDelayTimer();
    if (!peak.runOnWorker) {
        m_worker = std::make_unique<platform::qt::SerialWorkQueue>();
        // The lambda keeps a plain pointer to the queue, so m_worker has to outlive any call to
        // it. The stop token is not passed on, which means a task that has started is not told to
        // stop.
        peak.runOnWorker = [worker = m_worker.get()](std::function<void()> task) {
            worker->add([task = std::move(task)](std::stop_token) { task(); });
        };
    }
    if (!peak.postToMain) {
        peak.postToMain = [view = m_view](std::function<void()> task) {
            if (view) platform::qt::postQueued(view.data(), std::move(task));
        };
    }
    // The caller's hook is moved out before the member is overwritten; the new lambda holds it, so
    // it does not call itself.
    auto outerTracking = std::move(peak.tracking);
    peak.tracking = [this, outerTracking](bool on) {
        enableTracking(on);
        if (outerTracking) outerTracking(on);
    };
    auto outerRefresh = std::move(peak.refreshed);
    peak.refreshed = [this, outerRefresh] {
        m_state->updateTriangleAndSummary();
        if (outerRefresh) outerRefresh();
    };
    auto outerHide = std::move(peak.hidePreview);
    peak.hidePreview = [this, outerHide] {
        m_state->hideGraphPreview();
        if (outerHide) outerHide();
    };
    auto outerRead = std::move(peak.levelRead);
    peak.levelRead = [this, outerRead] {
        m_state->peakLevelRead();
        if (outerRead) outerRead();
    };
    auto outerKnee = std::move(peak.updateKneePoint);
    peak.updateKneePoint = [this, outerKnee](int level) {
        // The state works out the knee point first, then showKneeTable copies the outcome into the
        // editor, and only then does the caller hear of it.
        m_state->updateKneePoint(level);
        showKneeTable();
        if (outerKnee) outerKnee(level);
    };
    return peak;
}

void HDRCalibrationViewController::showKneeTable() {
    if (!m_kneeEditor) return;
    const HdrTabState& state = *m_state;
    // The preview takes the panel class's peak, which stays until a class sets it.
    m_kneeEditor->setPanelPeakBrightness(state.panelPeakBrightness);
    m_kneeEditor->setGraphImage(state.kneeGraphImage);
    // Loaded values bring their caption and table along. Without them only the caption is renewed,
    // and only with HLG on and a panel peak above 0; otherwise the editor keeps what it shows.
    if (state.kneeValuesLoaded) {
        m_kneeEditor->setFirstClipLabel(state.firstKneeCaption);
        m_kneeEditor->loadKneeValues(state.kneeValues);
    } else if (!state.pqOn && state.kneePanelPeak > 0) {
        m_kneeEditor->setFirstClipLabel(state.firstKneeCaption);
    }
}

void HDRCalibrationViewController::tilePreviewPanel() {
    QWidget* panel = m_kneeEditor->previewPanel();
    QPalette colours = panel->palette();
    colours.setBrush(QPalette::Window, QBrush(setup::setupImage(QStringLiteral("body_bg.png"))));
    panel->setPalette(colours);
    // A child widget does not paint its palette's window brush unless this is on, so the image
    // would not appear.
    panel->setAutoFillBackground(true);
}

void HDRCalibrationViewController::applyDarkAppearance() {
    setup::applyDarkAppearance(*m_view->calibratorPopUp);
    setup::applyDarkAppearance(*m_view->colorGamutPopUp);
    if (!m_kneeEditor) return;
    for (int row = 0; row < hdrtarget::HdrKneeEditor::kRows; ++row) setup::applyDarkAppearance(*m_kneeEditor->slider(row));
}

void HDRCalibrationViewController::viewWillAppear() {
    m_view->renewButtonHoverAreas();
    m_state->viewWillAppear();
}

void HDRCalibrationViewController::viewWillDisappear() {
    m_view->clearPointerLooks();
    // The cycle's timers stop before the state hears that the tab is going, so none fires for a
    // hidden tab.
    m_peak->stopTimers();
    m_state->viewWillDisappear();
}

QWidget* HDRCalibrationViewController::view() { return m_view.data(); }

void HDRCalibrationViewController::initializeView(bool reset) { m_state->initializeView(reset); }

// Passes the switch to the state first, then to the widgets. The peak pop-up is also enabled or
// disabled here, while the system gamma pop-up only has its tracking changed.
void HDRCalibrationViewController::enableTracking(bool on) {
    m_state->enableTracking(on);
    m_view->setTracking(on);
    m_peakBrightnessComboBox->setTracking(on);
    m_peakBrightnessComboBox->setEnabled(on);
    m_gammaTypeComboBox->setTracking(on);
    if (m_kneeEditor) m_kneeEditor->enableTracking(on);
}

void HDRCalibrationViewController::selectCalibrator() {
    m_state->selectCalibrator(m_view->chosenInstrument());
}

void HDRCalibrationViewController::showToneArea() {
    const HdrTabState& state = *m_state;
    m_pqRadioButton->setState(state.pqOn, localizedString(QStringLiteral("T_PQ")));
    m_hlgRadioButton->setState(!state.pqOn, localizedString(QStringLiteral("T_HLG")));
    m_pqRadioButton->setEnabled(state.toneRadiosEnabled);
    m_hlgRadioButton->setEnabled(state.toneRadiosEnabled);
    m_hlgRadioButton->setVisible(state.gammaTypeWired);
    m_toneArea->setVisible(!state.tone.gammaEotfHidden);
    m_systemGammaCaption->setText(state.systemGammaCaption);
    m_systemGammaCaption->setVisible(state.systemGammaShown);
    m_gammaTypeComboBox->setVisible(state.systemGammaShown);
    QStringList shown;
    // Counting starts at 1 because item 0 is not a choice. The pop-up is refilled only if its
    // titles differ from the state's: a refill makes new items, each of which needs its hover
    // connection again, and a plain refresh should not disturb an open list.
    for (int i = 1; i < m_gammaTypeComboBox->numberOfItems(); ++i) shown.append(m_gammaTypeComboBox->itemTitleAtIndex(i));
    if (shown != state.systemGammaPopUp.titles) {
        m_gammaTypeComboBox->fillWithChoices(state.systemGammaPopUp.titles, state.systemGammaPopUp.title);
        // Each entry previews its system gamma while the pointer is on it.
        for (int i = 1; i < m_gammaTypeComboBox->numberOfItems(); ++i) {
            auto* item = qobject_cast<widgets::KestMenuItem*>(m_gammaTypeComboBox->itemAtIndex(i));
            if (item == nullptr) continue;
            QObject::connect(item, &widgets::KestMenuItem::mouseEnteredKestMenuItem, m_kneeEditor,
                             [this](const QString& title) { m_kneeEditor->mouseEnteredKestMenuItem(title); });
        }
    }
    // The selection is renewed even when the entries stayed the same, since the state may have
    // changed only the chosen title.
    m_gammaTypeComboBox->selectItemWithTitle(state.systemGammaPopUp.title);
    m_gammaTypeComboBox->setTitle(state.systemGammaPopUp.title);
    m_peakBrightnessCaption->setText(state.peakBrightnessCaption);
    m_peakBrightnessCaption->setVisible(!state.tone.peakBrightnessHidden);
}

// Redraws the whole tab from the state. The shared showState runs first, and the lines after it
// set what this tab handles itself, such as the brightness field and the tone area. Visibility and
// texts come before layoutToneArea, which places the tone widgets and the knee editor.
void HDRCalibrationViewController::refreshView() {
    if (!m_view) return;
    const HdrTabState& state = *m_state;
    m_view->showState(state);
    m_view->brightnessView->setVisible(state.brightnessViewShown);
    m_view->brightnessField->setVisible(state.brightnessViewShown);
    // The target luminance, 1000 as the localised "Max".
    m_view->showEntryText(*m_view->brightnessField, setup::brightnessFieldText(state.target()->brightness));
    m_view->whitePointBase->setFixedHeight(state.whitePointBaseHeight);
    // A height of 0 is the state's way to hide the white-point row.
    m_view->whitePointBase->setVisible(state.whitePointBaseHeight > 0);
    layoutLowerRows();
    showToneArea();
    layoutToneArea();
    // There is no cycle before the constructor makes it or after the destructor frees it, while
    // the state's changed hook is still set.
    if (m_peak) {
        showPopUp(*m_peakBrightnessComboBox, m_peak->titles, m_peak->title, state.trackingOn);
        m_peakBrightnessComboBox->setVisible(!state.tone.peakBrightnessHidden);
    }
}

SetupTabView& HDRCalibrationViewController::tabView() const { return *m_view; }

hdrtarget::HdrKneeEditor* HDRCalibrationViewController::kneeEditor() const { return m_kneeEditor; }

}  // namespace app::lut3d_hdr
