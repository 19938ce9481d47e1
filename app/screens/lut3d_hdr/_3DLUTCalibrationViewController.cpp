/*
 * Runs the 3D LUT calibration tab by joining the shared view, a brightness slider controller and
 * the tab state. User actions go from the controls to the state; the state then calls its changed
 * callback, and refreshView writes all its values back to the widgets. The state reaches the
 * brightness slider only through the functions made by sliderPort. Construction order matters,
 * since each part uses the ones before it, and the destructor first cuts the callbacks and then
 * takes the parts down.
 */
#include "screens/lut3d_hdr/_3DLUTCalibrationViewController.h"

#include <algorithm>

#include <QLabel>

#include "screens/lut3d_hdr/ContrastRatioChoice.h"
#include "screens/lut3d_hdr/Lut3dTextFilters.h"
#include "screens/lut3d_hdr/RadioTitle.h"
#include "screens/lut3d_hdr/SetupTabView.h"
#include "screens/lut3d_hdr/TargetEditing.h"
#include "screens/setup/SetupImages.h"
#include "screens/setup/SetupLayoutKit.h"
#include "screens/setup/SetupTabCommon.h"
#include "screens/setup/SetupTexts.h"
#include "screens/setup/EntryValidator.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"
#include "widgets/Localiser.h"

namespace app::lut3d_hdr {

using widgets::localizedString;

namespace {

constexpr int kTargetAreaTop = 300;
constexpr int kPrimaryCaptionTop = 178;
constexpr int kModeTop = 440;
constexpr int kModeWidth = 200;
constexpr int kModeHeight = 24;

}  // namespace

_3DLUTCalibrationViewController::_3DLUTCalibrationViewController(SetupTabPorts ports, setup::BrightnessSliderPorts slider)
    : m_view(new SetupTabView(QString::fromLatin1(kName))) {
    // The model name function and the centre are copied out of the ports here, before the ports
    // are moved into the state further down. Reading them after that move would find them emptied.
    m_modelName = ports.modelName;
    slider.tab = kName;
    if (slider.center == nullptr) slider.center = ports.center;
    m_sliderParent = m_view->brightnessView;
    // The slider controller must exist before the state, because the functions handed over by
    // sliderPort call it.
    m_slider = std::make_unique<setup::BrightnessSliderViewController>(std::move(slider), m_sliderParent);
    m_slider->setDelegate(this);
    buildOwnChildren();
    m_state = std::make_unique<Lut3dTabState>(std::move(ports), sliderPort());
    // From here on a change in the state redraws the whole tab, so the children that refreshView
    // writes to have to be built already.
    m_state->changed = [this] { refreshView(); };
    QObject::connect(m_view->calibratorPopUp, &widgets::KestPopUpButton::actionTriggered, m_view,
                     [this] { selectCalibrator(); });
    connectTargetMenus(*m_view, *m_state);
    connectTargetControls();
    m_state->loadProfileRequested = [this] {
        // The sheet receives enableTracking as a callback, so pointer tracking of the whole tab
        // can be switched from there.
        openLoadProfileSheet(*m_state, *m_chooser, m_view, [this](bool on) { enableTracking(on); });
    };
    m_contrast = attachContrastRatioChoice(*m_view, *m_state, m_state->lastSelectedContrastRatioOption);
    // The contrast choice supplies one of these fields, so it has to be attached before the
    // filters. The primaries are copied in the order red, green, blue, x before y.
    Lut3dTextFields typed{m_view->brightnessField, m_contrast->whiteField, m_view->whitePointX, m_view->whitePointY};
    std::copy(m_primaryFields.begin(), m_primaryFields.end(), typed.primaries.begin());
    m_textFilters = attachLut3dTextFilters(*m_state, typed, m_view);
    m_state->endTextEditing = [this] { endTextEditing(); };
    // Loading comes after the callbacks and filters are in place, so changes it makes reach the
    // widgets and requests it raises find their handlers.
    m_state->viewDidLoad();
    applyDarkAppearance();
    m_view->willAppear = [this] { viewWillAppear(); };
    m_view->willDisappear = [this] { viewWillDisappear(); };
}

_3DLUTCalibrationViewController::~_3DLUTCalibrationViewController() {
    // The filters go first: a field losing focus while the view goes must not reach the state.
    delete m_textFilters.data();
    // The view may already be gone, for instance deleted by a Qt parent, so it is tested before
    // use. Clearing its callbacks keeps a late show or hide from calling into a controller that is
    // being taken apart.
    if (m_view) {
        m_view->willAppear = nullptr;
        m_view->willDisappear = nullptr;
    }
    // These callbacks hold this controller, so they are emptied before dealloc; nothing the state
    // does from then on can refresh the view or open the sheet.
    m_state->endTextEditing = nullptr;
    m_state->changed = nullptr;
    m_state->loadProfileRequested = nullptr;
    // The slider controller is still alive at this point because the state's port functions use
    // it. The state goes next, then the slider controller, and last the view that holds the
    // slider's parent widget.
    m_state->dealloc();
    m_state.reset();
    m_slider.reset();
    delete m_view.data();
}

// Wraps the slider controller in plain functions for the state. Each one that needs a slider looks
// up the current model when it is called, so a change of model takes effect without making a new
// port.
Lut3dSliderPort _3DLUTCalibrationViewController::sliderPort() {
    Lut3dSliderPort port;
    port.showModelSlider = [this] {
        if (QWidget* shown = m_slider->getBrightnessSliderForMonitorName(currentModel(), false)) shown->show();
    };
    port.sliderValue = [this]() -> std::int32_t {
        const widgets::KestSlider* shown = m_slider->readSliderForMonitorName(currentModel());
        // A model without a slider reads as value 0, and its range below as 0 to 0, so the state
        // never has to handle a missing widget.
        return shown != nullptr ? shown->value() : 0;
    };
    port.sliderRange = [this]() -> std::pair<std::int32_t, std::int32_t> {
        const widgets::KestSlider* shown = m_slider->readSliderForMonitorName(currentModel());
        return shown != nullptr ? std::pair{shown->minimum(), shown->maximum()} : std::pair{0, 0};
    };
    port.setSliderValue = [this](std::int32_t brightness) { return m_slider->updateSliderValue(currentModel(), brightness); };
    port.clearDelegate = [this] { m_slider->setDelegate(nullptr); };
    return port;
}

void _3DLUTCalibrationViewController::buildOwnChildren() {
    SetupTabView& root = *m_view;
    m_targetArea = new QWidget(&root);
    m_targetArea->setObjectName(QStringLiteral("m_constraintAllTargetHeight"));
    // This height is only a start: refreshView sets it from the state and hides the area when the
    // height is 0.
    m_targetArea->setGeometry(SetupTabView::kLeftColumn, kTargetAreaTop, 560, Lut3dLayout::kTargetAreaPlain);
    // The order fixes which index belongs to which coordinate. refreshView and the text filters
    // use the same indices, so a change here has to be made in the state's primaryTexts as well.
    const char* primaryNames[6] = {"m_RedXValue", "m_RedYValue", "m_GreenXValue", "m_GreenYValue", "m_BlueXValue", "m_BlueYValue"};
    const char* primaryCaptions[3][2] = {{"m_RedLabel", "T_RED"}, {"m_GreenLabel", "T_GREEN"}, {"m_BlueLabel", "T_BLUE"}};
    for (int colour = 0; colour < 3; ++colour) {
        // Each caption spans a pair of fields. Fields are 90 apart and captions 180, so green's
        // caption and its x field both start at 24 + 180 = 204, with the y field at 294.
        setup::caption(&root, primaryCaptions[colour][0], QString::fromLatin1(primaryCaptions[colour][1]),
                       {SetupTabView::kLeftColumn + 180 * colour, kPrimaryCaptionTop, 170, 20});
    }
    for (std::size_t i = 0; i < m_primaryFields.size(); ++i) {
        auto* field = new widgets::KestTextField(&root);
        field->setObjectName(QString::fromLatin1(primaryNames[i]));
        field->setGeometry(SetupTabView::kLeftColumn + 90 * static_cast<int>(i), 200, 80, 26);
        m_primaryFields[i] = field;
    }
    buildTargetControls();
    m_fastModeRadioButton = new RadioTitle(QStringLiteral("m_FastModeRadioButton"), &root, Qt::AlignHCenter);
    m_fastModeRadioButton->setGeometry(SetupTabView::kLeftColumn, kModeTop, kModeWidth, kModeHeight);
    m_fastModeRadioButton->setAction([this] { onFastModeSelected(); });
    m_accurateModeRadioButton = new RadioTitle(QStringLiteral("m_AccurateModeRadioButton"), &root, Qt::AlignHCenter);
    m_accurateModeRadioButton->setGeometry(SetupTabView::kLeftColumn + kModeWidth + 20, kModeTop, kModeWidth,
                                           kModeHeight);
    m_accurateModeRadioButton->setAction([this] { onAccurateModeSelected(); });
}

// All of these are children of the target area, so positions count from its corner and they
// disappear with it. The sliders run from 130 to 430, leaving 10 pixels before the value fields at
// 440.
void _3DLUTCalibrationViewController::buildTargetControls() {
    constexpr int kCaptionWidth = 120;
    constexpr int kSliderLeft = 130;
    constexpr int kFieldLeft = 440;
    auto caption = [this](const char* name, const char* key, int y) {
        auto* label = new QLabel(localizedString(QString::fromLatin1(key)), m_targetArea);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(0, y, kCaptionWidth, 26);
    };
    caption("m_ColorTempLabel", "T_COLOR_TEMPERATURE", 8);
    m_colorTempSlider = new widgets::KestSlider(m_targetArea);
    m_colorTempSlider->setObjectName(QStringLiteral("m_colorTempSlider"));
    m_colorTempSlider->setOrientation(Qt::Horizontal);
    // Setting the range can move the slider's value and send valueChanged. That stays unheard
    // because connectTargetControls runs only later in the constructor.
    m_colorTempSlider->setRange(kColorTempSliderMinimum, kColorTempSliderMaximum);
    m_colorTempSlider->setGeometry(kSliderLeft, 8, kFieldLeft - kSliderLeft - 10, 26);
    m_colorTempTextField = new widgets::KestTextField(m_targetArea);
    m_colorTempTextField->setObjectName(QStringLiteral("m_colorTempTextField"));
    m_colorTempTextField->setGeometry(kFieldLeft, 8, 80, 26);
    setup::makeSliderValueField(*m_colorTempTextField);
    caption("m_GammaLabel", "T_GAMMA", 44);
    m_objPopUpButtonGammaOptions = new widgets::KestPopUpButton(m_targetArea);
    m_objPopUpButtonGammaOptions->setObjectName(QStringLiteral("m_objPopUpButtonGammaOptions"));
    m_objPopUpButtonGammaOptions->setGeometry(kSliderLeft, 44, 180, 26);
    m_gammaSlider = new widgets::KestSlider(m_targetArea);
    m_gammaSlider->setObjectName(QStringLiteral("m_gammaSlider"));
    m_gammaSlider->setOrientation(Qt::Horizontal);
    m_gammaSlider->setRange(setup::kGammaSliderMinimum, setup::kGammaSliderMaximum);
    m_gammaSlider->setGeometry(kSliderLeft, 80, kFieldLeft - kSliderLeft - 10, 26);
    m_gammaTextField = new widgets::KestTextField(m_targetArea);
    m_gammaTextField->setObjectName(QStringLiteral("m_gammaTextField"));
    m_gammaTextField->setGeometry(kFieldLeft, 80, 80, 26);
    setup::makeSliderValueField(*m_gammaTextField);
}

void _3DLUTCalibrationViewController::connectTargetControls() {
    QObject::connect(m_colorTempSlider, &QSlider::valueChanged, m_view, [this](int kelvin) {
        // Qt sends valueChanged for changes made by code as well as by the user, and the flag
        // tells them apart. Without it, each refresh would report the state's own value back as a
        // new choice.
        if (!m_isSettingSlider) m_state->onColorTemperatureChanges(kelvin);
    });
    QObject::connect(m_gammaSlider, &QSlider::valueChanged, m_view, [this](int position) {
        if (m_isSettingSlider) return;
        // Position 220 gives 2.20 and maps back to 220, so the knob stays. Position 320 is capped
        // at the drag limit below 3.00 and maps back to a smaller position, so the knob is moved
        // there.
        const double gamma = draggedGamma(position);
        // A drag stopped below the codes puts the knob where the gamma is.
        if (gammaSliderPosition(gamma) != position) {
            // setValue sends valueChanged again before it returns. The flag makes that inner call
            // leave at once, so the state hears of the drag only once, with the capped gamma.
            m_isSettingSlider = true;
            m_gammaSlider->setValue(gammaSliderPosition(gamma));
            m_isSettingSlider = false;
        }
        m_state->onGammaVaueChanges(gamma);
    });
    QObject::connect(m_objPopUpButtonGammaOptions, &widgets::KestPopUpButton::actionTriggered, m_view, [this] {
        if (const QAction* chosen = m_objPopUpButtonGammaOptions->selectedItem()) m_state->onGammaOptionsSelected(chosen->text());
    });
    // Both sliders share the same three handlers, which deal only with ending text entry and so
    // need not know which slider was touched.
    for (widgets::KestSlider* slider : {m_colorTempSlider, m_gammaSlider}) {
        setup::connectSliderDelegate(*slider, *m_view, [this] { sliderClicked(); }, [this] { mouseEnteredSlider(); },
                                     [this] { mouseExitedSlider(); });
    }
}

void _3DLUTCalibrationViewController::applyDarkAppearance() {
    setup::applyDarkAppearance(*m_view->calibratorPopUp);
    setup::applyDarkAppearance(*m_view->colorGamutPopUp);
    // The two target sliders are shown only in this layout kind, so the others skip them here, as
    // enableTracking does.
    if (m_state->layoutKind() != kSliderLayoutKind) return;
    setup::applyDarkAppearance(*m_colorTempSlider);
    setup::applyDarkAppearance(*m_gammaSlider);
}

void _3DLUTCalibrationViewController::showTargetControls() {
    const Lut3dTabState& state = *m_state;
    const bool sliders = state.layoutKind() == kSliderLayoutKind;
    for (QWidget* control : std::initializer_list<QWidget*>{m_colorTempSlider, m_gammaSlider}) control->setVisible(sliders);
    // The flag covers both setValue calls, so showing the state does not count as a drag. It must
    // be cleared again before returning, or later drags would be ignored.
    m_isSettingSlider = true;
    m_colorTempSlider->setValue(state.colorTempSliderValue);
    // This goes through the full slider range, not the drag limit, so a code such as 3.3 can be
    // shown at position 330 although no drag reaches it.
    m_gammaSlider->setValue(gammaSliderPosition(state.gammaSliderValue));
    m_isSettingSlider = false;
    m_colorTempSlider->setEnabled(state.colorTempSliderEnabled);
    m_colorTempSlider->setKnobHidden(state.colorTempKnobHidden);
    m_gammaSlider->setEnabled(state.gammaLook.enabled);
    m_gammaSlider->setKnobHidden(state.gammaLook.knobHidden);
    // The alpha serves only as a yes or no here: 0.6 counts as dimmed and 1.0 does not.
    setup::setDimmed(*m_gammaSlider, state.gammaLook.alpha < 1.0);
    m_colorTempSlider->update();
    m_gammaSlider->update();
    showPopUp(*m_objPopUpButtonGammaOptions, state.gammaOptionPopUp.titles, state.gammaOptionPopUp.title, true);
    m_objPopUpButtonGammaOptions->setVisible(state.gammaOptionShown);
}

// Asks for the name on each call instead of storing it, and gives an empty string when no function
// was supplied.
std::string _3DLUTCalibrationViewController::currentModel() const { return m_modelName ? m_modelName() : std::string(); }

QWidget* _3DLUTCalibrationViewController::view() { return m_view.data(); }

void _3DLUTCalibrationViewController::initializeView(bool reset) { m_state->initializeView(reset); }

// The state is told first, then the shared controls, and the two target sliders only in the layout
// that shows them.
void _3DLUTCalibrationViewController::enableTracking(bool on) {
    m_state->enableTracking(on);
    m_view->setTracking(on);
    if (m_state->layoutKind() != kSliderLayoutKind) return;
    m_gammaSlider->setHoverTracking(on);
    m_colorTempSlider->setHoverTracking(on);
}

void _3DLUTCalibrationViewController::sliderClickedBrightnessController() { m_state->removeFocusForTextField(); }

void _3DLUTCalibrationViewController::sliderClicked() { m_state->removeFocusForTextField(); }

void _3DLUTCalibrationViewController::mouseEnteredSlider() { endTextEntryUnlessWhitePointEdited(); }

void _3DLUTCalibrationViewController::mouseExitedSlider() { endTextEntryUnlessWhitePointEdited(); }

// The pointer over a slider never cuts the editing of a white point coordinate short.
void _3DLUTCalibrationViewController::endTextEntryUnlessWhitePointEdited() {
    if (setup::isFieldBeingEdited(*m_view->whitePointX) || setup::isFieldBeingEdited(*m_view->whitePointY)) return;
    // Reached only when neither coordinate is being edited; in that case a pointer entering or
    // leaving a slider ends text entry just as a click does.
    m_state->removeFocusForTextField();
}

void _3DLUTCalibrationViewController::endTextEditing() {
    setup::endEditing(*m_view, *m_view->brightnessField);
    // The text is read after editing has ended and stored in the state. refreshView writes
    // brightnessText back into the field, so without this copy the next refresh would replace what
    // the user typed.
    m_state->brightnessText = m_view->brightnessField->text();
}

void _3DLUTCalibrationViewController::viewWillAppear() { m_view->renewButtonHoverAreas(); }

void _3DLUTCalibrationViewController::viewWillDisappear() { m_view->clearPointerLooks(); }

void _3DLUTCalibrationViewController::onFastModeSelected() { m_state->onFastModeSelected(); }

void _3DLUTCalibrationViewController::onAccurateModeSelected() { m_state->onAccurateModeSelected(); }

void _3DLUTCalibrationViewController::selectCalibrator() {
    m_state->selectCalibrator(m_view->chosenInstrument());
}

// Copies the entire state each time: the shared children first through showState, then those only
// this tab has. It runs on each change the state reports, so it must not start a change itself;
// the guard flag in showTargetControls serves that rule.
void _3DLUTCalibrationViewController::refreshView() {
    if (!m_view) return;
    const Lut3dTabState& state = *m_state;
    m_view->showState(state);
    // The slider's parent and the slider's own view get separate heights from the state, so both
    // have to be set for the layout to agree.
    m_sliderParent->setFixedHeight(state.sliderParentHeight);
    m_slider->view()->setFixedHeight(state.sliderViewHeight);
    m_targetArea->setFixedHeight(state.targetAreaHeight);
    m_targetArea->setVisible(state.targetAreaHeight > 0);
    // Written without comparing, unlike the white-point entries, so the state's text replaces
    // whatever the field holds.
    m_view->brightnessField->setText(state.brightnessText);
    m_view->brightnessField->setReadOnly(!state.brightnessEditable);
    m_colorTempTextField->setText(state.colorTempText);
    m_gammaTextField->setText(state.gammaText);
    showTargetControls();
    for (std::size_t i = 0; i < m_primaryFields.size(); ++i) {
        m_primaryFields[i]->setText(state.primaryTexts[i]);
        m_primaryFields[i]->setEnabled(state.primaryFieldsEnabled);
    }
    // The chosen state and the image are separate values. The two buttons take opposite images
    // from one flag, so exactly one of them is passed the "on" image.
    m_fastModeRadioButton->setState(state.fastModeOn, localizedString(QStringLiteral("T_FAST_MODE")), state.fastImageOn);
    m_accurateModeRadioButton->setState(state.accurateModeOn, localizedString(QStringLiteral("T_ACCURATE_MODE")),
                                        !state.fastImageOn);
    m_view->modeDescription->setText(localizedString(state.modeDescriptionKey));
}

// Needs a living view, since it gives a reference; view() gives a pointer instead, which can be
// null once the view is gone.
SetupTabView& _3DLUTCalibrationViewController::tabView() const { return *m_view; }

}  // namespace app::lut3d_hdr
