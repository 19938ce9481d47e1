/*
 * Keeps a calibration tab's target record, its sliders and texts, and its summary in step.
 * viewDidLoad fixes the layout, registers the observers and calls initializeView, whose steps
 * build on values stored by earlier ones. Later edits, from the slider, a profile or a gamut
 * choice, write m_target and then refresh the texts and publish. Primaries also flow from the
 * texts: updateTriangleAndSummary rebuilds the target coordinates from the six fields, so those
 * must be current before it runs. The surroundings are reached through optional callables, which
 * are tested first or asked through askPort with a fallback.
 */
#include "screens/lut3d_hdr/Lut3dTabState.h"
#include "screens/setup/ChromaticityRange.h"

#include <algorithm>

#include "platform/Logger.h"
#include "screens/setup/BrightnessSliderViewController.h"
#include "screens/lut3d_hdr/GamutMenuRules.h"
#include "screens/lut3d_hdr/TargetReadouts.h"
#include "screens/setup/GamutPresets.h"
#include "screens/setup/SetupTabCommon.h"
#include "screens/setup/SetupTexts.h"
#include "widgets/Localiser.h"

namespace app::lut3d_hdr {

using app::widgets::localizedString;

namespace {

// The tab's name on its brightness slider's posts.
constexpr const char* kTabName = "_3DLUTCalibrationViewController";
constexpr float kResetColorTemp = 6500.0F;
constexpr float kResetGamma = 2.2F;
constexpr std::int32_t kNtscGamut = 5;

}  // namespace

Lut3dTabState::Lut3dTabState(SetupTabPorts ports, Lut3dSliderPort slider)
    : SetupTabState(std::move(ports), kMenuType3DLUT, kCalibrationMode3DLUT), m_slider(std::move(slider)) {}

Lut3dTabState::~Lut3dTabState() = default;

void Lut3dTabState::viewDidLoad() {
    previousAdvanceGamma = 0.0F;
    lastSelectedContrastRatioOption = 0;
    // Stored before initializeView runs, because updateSliderLabelValues fills the colour
    // temperature and gamma fields only for kind 2.
    m_layoutKind = modelInfo().e3DLUTUIType;
    if (m_layoutKind == 1) {
        // Provisional: initializeView sets this height again, depending on whether white point
        // editing is offered, unless it returns early.
        targetAreaHeight = Lut3dLayout::kTargetAreaCollapsed;
        sliderParentHeight = Lut3dLayout::kSliderParentKind1;
        sliderViewHeight = Lut3dLayout::kSliderViewKind1;
    } else {
        targetAreaHeight = Lut3dLayout::kTargetAreaPlain;
        sliderParentHeight = Lut3dLayout::kSliderParentOther;
        sliderViewHeight = Lut3dLayout::kSliderViewOther;
    }
    fastImageOn = true;
    // initializeView(true) replaces these with 6500 and 2.2; the slider's values last only when
    // beginInitialization declines.
    if (m_layoutKind == 2) {
        m_target->colorTemp = colorTempSliderValue;
        m_target->gamma = static_cast<float>(gammaSliderValue);
    }
    m_target->bManualWhitePoint = false;
    tempValueOfColorTemperature = m_target->colorTemp;
    addObserver();
    initializeView(true);
    // Stores the same preference and mode as setFastmode, so fast mode is in force even when
    // initializeView returned before reaching that call.
    if (m_ports.saveUserDefault) m_ports.saveUserDefault(k3DLUTModePreference, kFastMode);
    m_target->E_3DLUTMode = 0;
    notifyChanged();
}

// Does nothing when beginInitialization declines. With reset, the defaults are written first and
// the steps below spread them; without it, the steps work from what m_target already holds.
void Lut3dTabState::initializeView(bool reset) {
    std::optional<ChromaticityPoint> remembered;
    if (!beginInitialization(reset, remembered)) return;
    const models::T_S_MONITOR_MODEL_INFORMATION model = modelInfo();
    const std::int32_t sliderValue = askPort<std::int32_t>(m_slider.sliderValue, 0);
    // Matters mainly without reset, when updateBrightnessSlider takes its value from the target;
    // with reset that step replaces it by the picture mode's brightness.
    m_target->brightness = askPort<std::int32_t>(m_ports.actualBrightness, sliderValue, sliderValue);
    if (reset) {
        m_target->colorTemp = static_cast<std::int32_t>(kResetColorTemp);
        m_target->gamma = kResetGamma;
        tempValueOfColorTemperature = static_cast<std::int32_t>(kResetColorTemp);
        // Has to come before update3DLutModeSelectionUI, which reads back the preference saved
        // here.
        setFastmode();
        m_target->bManualWhitePoint = false;
    }
    updateCalibratorListPopUp();
    // Sets defaultBrightnessOnSlider, which setValuesFromInfo and applyGamutFallback copy into the
    // target, so it precedes the picture mode and gamut steps.
    updateBrightnessSlider(reset);
    updatePictureModes(reset);
    updateColorGamut(reset);
    updateSliderLabelValues();
    updateGammaSlider(reset);
    // Reads the primaries back from the text fields, so it must follow updateColorGamut, which
    // fills them.
    updateTriangleAndSummary();
    update3DLutModeSelectionUI();
    updateConfigureReservationButtonState();
    updateCalibrationMode();
    if (model.bIsGammaSelectionSupportedInCalibrationTab) setAdvanceGammaValue();

    const bool whitePointOffered = whitePointEditOffered();
    applyWhitePointArea(whitePointOffered, reset);
    if (whitePointOffered && reset && !m_target->bManualWhitePoint) {
        colorTempSliderEnabled = true;
        colorTempKnobHidden = false;
    }
    targetAreaHeight = whitePointOffered ? Lut3dLayout::kTargetAreaWithWhitePoint : Lut3dLayout::kTargetAreaPlain;

    // The steps above have already written the slider and fields, so both are taken from m_target
    // again once the remembered point is accepted.
    if (remembered && m_target->bManualWhitePoint && keepManualWhitePoint(*remembered)) {
        colorTempSliderValue = colorTemperatureOnSlider(m_target->colorTemp);
        updateSliderLabelValues();
    }
    contrastAreaShown = model.bIsEnablebContrastRatioSelection3DLUTTab;
    if (contrastAreaShown) updateContrastRatioOptions(reset);
    notifyChanged();
}

// Replaces the whole target with a copy of the stored record and then writes the controls from it.
// Nothing changes when the port is unset or returns null.
void Lut3dTabState::InitailzeViewForMultiEDID() {
    const std::shared_ptr<MainViewData> stored = m_ports.storedMultiEdidTarget ? m_ports.storedMultiEdidTarget() : nullptr;
    if (!stored) return;
    *m_target = *stored;
    pictureModePopUp.title = askPort<QString>(m_ports.pictureModeTitle, QString(), m_target->PictureMode);
    defaultBrightnessOnSlider = m_target->brightness;
    if (m_slider.setSliderValue) m_slider.setSliderValue(m_target->brightness);
    brightnessText = setup::brightnessFieldText(m_target->brightness);
    summary.brightness = setup::brightnessSummaryText(m_target->brightness);
    colorTempSliderValue = colorTemperatureOnSlider(m_target->colorTemp);
    summary.colorTemp = QStringLiteral("%1 \u00B0K").arg(m_target->colorTemp);
    colorTempText = QString::number(m_target->colorTemp);
    gammaText = QString::asprintf("%.2f", static_cast<double>(m_target->gamma));
    summary.gamma = QString::asprintf("%0.2f", static_cast<double>(m_target->gamma));
    previousAdvanceGamma = m_target->gamma;
    // An option with a gamma code puts the slider at that code; any other puts it at the gamma
    // itself.
    gammaSliderValue = gammaCodeOfOption(m_target->iGammaOption).value_or(m_target->gamma);
    showManualWhitePointControls();
    update3DLutModeSelectionUI();
    // The hub's stored copy, not the tab's record, returns to fast mode.
    stored->E_3DLUTMode = 0;
    notifyChanged();
}

// The callbacks made in registerObservers capture this, so one left registered could be called
// after the tab is gone.
void Lut3dTabState::dealloc() {
    removeObserver();
    if (m_slider.clearDelegate) m_slider.clearDelegate();
}

// Changes only what is displayed; chooseMode adds the saved preference and the target's mode.
void Lut3dTabState::showModeButtons(bool fast) {
    fastModeOn = fast;
    accurateModeOn = !fast;
    modeDescriptionKey = fast ? kFastModeDescription : kAccurateModeDescription;
}

// Display, saved preference and target change together here: fast stores 0 in E_3DLUTMode,
// accurate stores 1.
void Lut3dTabState::chooseMode(bool fast) {
    showModeButtons(fast);
    fastImageOn = fast;
    if (m_ports.saveUserDefault) m_ports.saveUserDefault(k3DLUTModePreference, fast ? kFastMode : kAccurateMode);
    m_target->E_3DLUTMode = fast ? 0 : 1;
    notifyChanged();
}

void Lut3dTabState::setFastmode() { chooseMode(true); }

void Lut3dTabState::onAccurateModeSelected() { chooseMode(false); }

// Any preference other than kFastMode shows accurate mode. Neither the preference nor the target
// is written.
void Lut3dTabState::update3DLutModeSelectionUI() {
    showModeButtons(askPort<std::string>(m_ports.readUserDefault, {}, k3DLUTModePreference) == kFastMode);
}

// With the flag set, the brightness comes from the port for the current picture mode title, with
// the slider's position as fallback, and the slider is not moved here. Without it, the target's
// brightness wins and the slider follows.
void Lut3dTabState::updateBrightnessSlider(bool usePictureModeDefault) {
    if (m_slider.showModelSlider) m_slider.showModelSlider();
    if (usePictureModeDefault) {
        const std::int32_t sliderValue = askPort<std::int32_t>(m_slider.sliderValue, 0);
        defaultBrightnessOnSlider =
            askPort<std::int32_t>(m_ports.pictureModeBrightness, sliderValue, sliderValue, pictureModePopUp.title);
    } else {
        defaultBrightnessOnSlider = m_target->brightness;
        if (m_slider.setSliderValue) m_slider.setSliderValue(defaultBrightnessOnSlider);
    }
    brightnessEditable = modelInfo().bIsEnableBrightnessTextBox3DLUTTab;
    m_target->brightness = defaultBrightnessOnSlider;
    brightnessText = QString::number(defaultBrightnessOnSlider);
    summary.brightness = QStringLiteral("%1 cd/m\u00B2").arg(defaultBrightnessOnSlider);
    publish();
}

void Lut3dTabState::updateSliderLabelValues() {
    brightnessText = setup::brightnessFieldText(m_target->brightness);
    if (m_layoutKind == 2) {
        colorTempText = QString::number(m_target->colorTemp);
        gammaText = gammaFieldText();
    }
}

// Leaves the field blank only when the model supports gamma selection, the slider is not at 0 and
// the option is a curve. With such a model, "sRGB" and the slider at 2.2 give a blank field; the
// same option with the slider at 0 prints the target's gamma, 2.2 as "2.20".
QString Lut3dTabState::gammaFieldText() const {
    const QString& option = gammaOptionPopUp.title;
    const bool curveOption = option == QStringLiteral("BT.1886") || option == QStringLiteral("sRGB");
    const bool blank = modelInfo().bIsGammaSelectionSupportedInCalibrationTab && gammaSliderValue != 0.0 && curveOption;
    return blank ? QString() : QString::asprintf("%.2f", static_cast<double>(m_target->gamma));
}

// The texts run red x, red y, green x, green y, blue x, blue y. setValuesFromInfo, applyProfile
// and fallbackPrimaries use the same order, so it must change in all of them at once.
ClrSpaceTraiangleCoords Lut3dTabState::primariesFromTexts() const {
    // toFloat returns 0 for text that is not a number, so an unfinished entry becomes a zero
    // coordinate and raises no error.
    const auto value = [this](std::size_t i) { return static_cast<double>(primaryTexts[i].toFloat()); };
    ClrSpaceTraiangleCoords coords{};
    coords.RedX1 = value(0);
    coords.RedY1 = value(1);
    coords.GreenX2 = value(2);
    coords.GreenY2 = value(3);
    coords.BlueX3 = value(4);
    coords.BlueY3 = value(5);
    return coords;
}

// The reverse of primariesFromTexts. After new coordinates are stored in the target this must run
// before updateTriangleAndSummary, which would otherwise overwrite them with the old texts.
void Lut3dTabState::showPrimaryTexts() { primaryTexts = setup::primaryTextsOf(m_target->targetCoords); }

// The HDR tab keeps 1 or 2 in this field; here it is cleared before the shared step runs.
void Lut3dTabState::updateCalibrationMode() {
    m_target->iInputHDROption = 0;
    SetupTabState::updateCalibrationMode();
}

// The coordinates are stored first because the triangle port and the chart are both handed
// m_target->targetCoords.
void Lut3dTabState::updateTriangleAndSummary() {
    m_target->targetCoords = primariesFromTexts();
    publish();
    if (m_ports.updateColorTriangle) m_ports.updateColorTriangle(m_target->targetCoords);
    drawTargetWhitePoint();
    showChart(m_target->targetCoords);
    updateSummaryView();
}

// Takes the primaries from the texts, not from targetCoords. It does not publish, so a caller that
// changed the target does that itself.
void Lut3dTabState::updateSummaryView() {
    summary.brightness = setup::brightnessSummaryText(m_target->brightness);
    summary.colorTemp = setup::colorTemperatureSummaryText(m_target->colorTemp, m_target->bManualWhitePoint);
    summary.gamma = setup::gammaSummaryText(m_target->gamma);
    showPrimaryLines(primariesFromTexts());
    updatePreview();
    notifyChanged();
}

// With a range of 80 to 300, a value of 400 is ignored when shouldExcludeBoundary is true; when it
// is false, 400 is clamped to 300, which shows "Max" and stores kMaxBrightness. A value of 0 with
// false becomes 80.
void Lut3dTabState::updateBrigntessSliderWithVal(std::int32_t value, bool shouldExcludeBoundary) {
    const auto [minimum, maximum] =
        askPort<std::pair<std::int32_t, std::int32_t>>(m_slider.sliderRange, std::pair<std::int32_t, std::int32_t>{0, 0});
    if (shouldExcludeBoundary && (value < minimum || value > maximum)) return;
    // std::clamp is undefined when the upper bound is below the lower one; the inner max turns
    // such a range into the single value minimum.
    value = std::clamp(value, minimum, std::max(minimum, maximum));
    if (value == maximum) {
        brightnessText = localizedString(QStringLiteral("Max"));
        m_target->brightness = kMaxBrightness;
    } else {
        brightnessText = QString::number(value);
        m_target->brightness = value;
    }
    if (m_slider.setSliderValue) m_slider.setSliderValue(m_target->brightness);
    updateSummaryView();
    publish();
}

// Editing is ended before the test, so brightnessText is judged as it stands afterwards. The 0
// passed on with false is clamped up to the slider's minimum.
void Lut3dTabState::removeFocusForTextField() {
    ++focusRemovals;
    if (endTextEditing) endTextEditing();
    if (setup::brightnessEntryTakesMinimum(brightnessText)) updateBrigntessSliderWithVal(0, false);
}

// Stores the value as it arrives and leaves the slider alone, since the post comes from that
// slider; updateBrigntessSliderWithVal is the path that clamps and moves it.
void Lut3dTabState::onBrightnessChangesNotification(std::int32_t brightness, const QString& text) {
    m_target->brightness = brightness;
    brightnessText = text;
    updateSummaryView();
    publish();
}

// Clicks that carry a non-zero key leave the text field's editing untouched.
void Lut3dTabState::mouseClickedInWindow(std::int64_t objectKey) {
    if (objectKey == 0) removeFocusForTextField();
}

// When the list is filled, the primaries' texts are renewed from the target and the gamma options
// follow. A model without picture mode selection still gets its gamma options when no list could
// be filled.
void Lut3dTabState::updatePictureModes(bool reset) {
    const models::T_S_MONITOR_MODEL_INFORMATION model = modelInfo();
    const auto& modes = model.st3DLUTPictureModeInfo.list3DLUTSupportedPictureModes;
    if (fillPictureModes(modes, model.st3DLUTPictureModeInfo.e3DLUTDefaultPictureMode, reset)) {
        showPrimaryTexts();
    } else if (model.bIsSelectPictureModeSupported) {
        // Without picture modes for this tab neither the gamut nor the gamma options are touched.
        return;
    }
    updateGammaOptions(reset);
}

void Lut3dTabState::updateColorGamut(bool reset) {
    if (modelInfo().bIsSelectPictureModeSupported) updateColorGamutForPictureMode(reset);
    else updateColorGamutForNonPictureMode(reset);
    showPrimaryTexts();
    updateGammaOptions(reset);
}

// Colour temperature, gamma and primaries come from the record, but brightness comes from
// defaultBrightnessOnSlider. The primaries go only into the texts here; updateTriangleAndSummary
// carries them into the target.
void Lut3dTabState::setValuesFromInfo(const models::T_S_GAMUT_INFORMATION& record) {
    if (m_slider.setSliderValue) m_slider.setSliderValue(defaultBrightnessOnSlider);
    if (m_layoutKind == 2) {
        colorTempSliderValue = colorTemperatureOnSlider(record.iColorTemperature);
        gammaSliderValue = record.fGamma;
    }
    const double values[6] = {record.dRedX, record.dRedY, record.dGreenX, record.dGreenY, record.dBlueX, record.dBlueY};
    for (std::size_t i = 0; i < primaryTexts.size(); ++i) primaryTexts[i] = QString::asprintf("%.4f", values[i]);
    m_target->brightness = defaultBrightnessOnSlider;
    m_target->colorTemp = record.iColorTemperature;
    m_target->gamma = record.fGamma;
    publish();
    // Formats from m_target, so it has to follow the assignments above.
    updateSliderLabelValues();
}

// The primaries arrive as finished texts such as "0.6350", so nothing is formatted here. The
// colour temperature is always the preset one; only the gamma varies with the caller.
void Lut3dTabState::applyGamutFallback(const std::array<QString, 6>& primaries, float gamma) {
    if (m_slider.setSliderValue) m_slider.setSliderValue(defaultBrightnessOnSlider);
    updateSliderLabelValues();
    if (m_layoutKind == 2) {
        colorTempSliderValue = colorTemperatureOnSlider(setup::kPresetColorTemperature);
        gammaSliderValue = gamma;
    }
    primaryTexts = primaries;
    m_target->brightness = defaultBrightnessOnSlider;
    m_target->colorTemp = setup::kPresetColorTemperature;
    m_target->gamma = gamma;
    publish();
}

// Returns true only when the profile was applied to this tab. The checks come before any write, so
// a refused profile leaves the target untouched.
bool Lut3dTabState::applyProfile(const _SParsingResult& profile, std::int32_t luminance) {
    constexpr float kDicomGamma = 3.0F;
    const float gamma = profile.fGamma;
    // A gamma above the DICOM one, or one that is no positive number, leaves everything as it was.
    if (!(gamma > 0.0F) || gamma > kDicomGamma) return false;
    // 3.0 is exact in a float, so equality is reliable here: 2.9 carries on below, while 3.0 is
    // handed to the DICOM tab with the luminance.
    if (gamma == kDicomGamma) {
        if (m_ports.openDICOMTabView) m_ports.openDICOMTabView(luminance);
        return false;
    }
    // Loads the picture mode's brightness into the slider state and the target, so the profile's
    // luminance has to be written after it.
    updateBrightnessSlider(true);
    if (m_slider.setSliderValue) m_slider.setSliderValue(luminance);
    m_target->brightness = luminance;
    m_target->gamma = gamma;
    if (m_layoutKind == 2) {
        // A colour temperature off the slider's range keeps the slider's, as the white point stays.
        if (const std::optional<std::int32_t> kelvin = colorTemperatureInRange(profile.fCCT)) {
            colorTempSliderValue = *kelvin;
            m_target->colorTemp = *kelvin;
        } else {
            platform::log::plain("The profile's colour temperature %.0f K is off the slider: %d K is kept",
                                 static_cast<double>(profile.fCCT), m_target->colorTemp);
        }
        gammaSliderValue = gamma;
    }
    m_target->colorGamut = kProfileGamut;
    publish();
    const float primaries[6] = {profile.fRedX, profile.fRedY, profile.fGreenX, profile.fGreenY, profile.fBlueX, profile.fBlueY};
    for (std::size_t i = 0; i < primaryTexts.size(); ++i) primaryTexts[i] = QString::asprintf("%0.4f", static_cast<double>(primaries[i]));
    drawWhitePointInCIEChartWithCCT(profile.fCCT);
    // Picks up the primaries from the texts written just above and stores them as the target's
    // coordinates.
    updateTriangleAndSummary();
    updateSliderLabelValues();
    primaryFieldsEnabled = true;
    notifyChanged();
    return true;
}

bool Lut3dTabState::gamutMenuEnabledFor(const QString& pictureModeTitle) const {
    // Compared with the titles the menu was filled with: the picture-mode calibration and its two slots.
    for (const std::int32_t mode : {1, 12, 13}) {
        if (pictureModeTitle == askPort<QString>(m_ports.pictureModeTitle, QString(), mode)) return true;
    }
    return false;
}

// Unlike updateSliderLabelValues, this prints the gamma for curve options too and never blanks the
// field.
void Lut3dTabState::refreshTargetTexts() {
    brightnessText = setup::brightnessFieldText(m_target->brightness);
    if (m_layoutKind != 2) return;
    colorTempText = QString::number(m_target->colorTemp);
    gammaText = QString::asprintf("%.2f", static_cast<double>(m_target->gamma));
}

// Only the manual gamut opens the fields for typing, but the triangle test is repeated for each
// selection so that the flag matches the texts now shown.
void Lut3dTabState::afterGamutSelected(std::int32_t code) {
    primaryFieldsEnabled = code == setup::kManualGamut;
    primariesTypedAsTriangle(setup::isTargetTriangle(setup::primaryValuesOf(primariesFromTexts())));
}

// targetCanStart reads this flag, so it is stored before the calibration button is updated.
void Lut3dTabState::primariesTypedAsTriangle(bool isTriangle) {
    typedPrimariesMakeTriangle = isTriangle;
    updateCalibrationButton();
    notifyChanged();
}

// The triangle test counts only for the manual gamut; with any other gamut a false flag does not
// block the start.
bool Lut3dTabState::targetCanStart() const { return m_target->colorGamut != setup::kManualGamut || typedPrimariesMakeTriangle; }

// Copies from m_target->targetCoords, so the native primaries must be stored there before this is
// called.
void Lut3dTabState::nativePrimariesShown() {
    showPrimaryTexts();
    primaryFieldsEnabled = false;
}

std::array<QString, 6> Lut3dTabState::fallbackPrimaries(std::int32_t code) const {
    // This tab's NTSC 72 % row is the catalogue's.
    if (code == kNtscGamut) return {"0.6350", "0.3490", "0.3140", "0.6320", "0.1530", "0.0640"};
    return SetupTabState::fallbackPrimaries(code);
}

void Lut3dTabState::updateContrastRatioOptions(bool reset) {
    if (fillContrastOptions) fillContrastOptions(reset);
}


void Lut3dTabState::registerObservers(platform::NotificationCenter& center) {
    observe(center, setup::kBrightnessValueUpdated, [this](const platform::Notification& notification) {
        // Posts under another name belong to a different slider; without this test they would
        // overwrite this tab's brightness.
        if (notification.object != kTabName) return;
        // The text is optional in a post: find may return end(), which must not be dereferenced,
        // so a null QString is passed instead.
        const auto text = notification.userInfo.find(setup::kBrightnessStringValueKey);
        onBrightnessChangesNotification(
            static_cast<std::int32_t>(userInfoInt(notification, setup::kBrightnessValueKey)),
            text != notification.userInfo.end() ? QString::fromStdString(text->second.toString()) : QString());
    });
    observe(center, kMouseKeyPressedNotification, [this](const platform::Notification& notification) {
        mouseClickedInWindow(userInfoInt(notification, kMouseKeyObjectKey));
    });
}

void Lut3dTabState::completeTargetForStart() {
    // The sRGB and BT.1886 gamma options travel as their gamma codes.
    if (modelInfo().bIsGammaSelectionSupportedInCalibrationTab) {
        // Options without a code leave fSystemGamma as it was.
        if (const std::optional<float> code = gammaCodeOfOption(m_target->iGammaOption)) m_target->fSystemGamma = *code;
    }
    completeManualWhitePoint();
    useNativeGamutWithoutMapping();
}

// Adds to the shared writer only the flag that tells whether the model supports gamma options.
CalibrationDataWriter Lut3dTabState::dataWriter() const {
    CalibrationDataWriter writer = commonDataWriter();
    writer.isGammaOptionsSupported = modelInfo().bIsGammaSelectionSupportedInCalibrationTab;
    return writer;
}

}  // namespace app::lut3d_hdr
