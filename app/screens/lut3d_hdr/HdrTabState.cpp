/*
 * Keeps the HDR tab's target record and the shown state derived from it. Loading sets the defaults
 * and runs a full initialization, which fills the menus, picks the tone layout and then settles
 * the white-point and contrast areas. Later choices write into the target first and then refresh
 * the summary, chart and preview from it. Knee values take a separate path: they stay in
 * kneeValues and reach the target only when a start or a save is prepared.
 */
#include "screens/lut3d_hdr/HdrTabState.h"

#include "models/PeakBrightnessLevels.h"
#include "platform/Logger.h"
#include "screens/lut3d_hdr/GamutMenuRules.h"
#include "screens/lut3d_hdr/TargetEditing.h"
#include "screens/lut3d_hdr/TargetReadouts.h"
#include "screens/setup/GamutPresets.h"
#include "screens/setup/SetupTexts.h"
#include "widgets/Localiser.h"

namespace app::lut3d_hdr {

HdrTabState::HdrTabState(SetupTabPorts ports)
    : SetupTabState(std::move(ports), kMenuTypeHDR, kCalibrationModeHDR) {}

HdrTabState::~HdrTabState() = default;

void HdrTabState::viewDidLoad() {
    if (!m_objKneePointPlotter) m_objKneePointPlotter = std::make_unique<hdrtarget::CKneePointPlotter>();
    m_target->fSystemGamma = 0.0F;
    lastSelectedContrastRatioOption = 0;
    const models::T_S_MONITOR_MODEL_INFORMATION model = modelInfo();
    // The defaults go in before initializeView(true), whose brightness step replaces only a
    // negative value. A model with peak-brightness support therefore begins at 400, any other at
    // its own maximum.
    m_target->brightness = model.bIsPeakBrightnessSupported ? kDefaultPeakBrightness : model.nMaxPeakBrigntness;
    m_target->colorTemp = 6500;
    m_target->gamma = 2.2F;
    m_target->bManualWhitePoint = false;
    addObserver();
    initializeView(true);
}

void HdrTabState::initializeView(bool reset) {
    std::optional<ChromaticityPoint> remembered;
    // A refusal leaves the tab untouched, since nothing has been written yet. The remembered white
    // point is filled here but used only near the end.
    if (!beginInitialization(reset, remembered)) return;
    const models::T_S_MONITOR_MODEL_INFORMATION model = modelInfo();
    if (reset) m_target->bManualWhitePoint = false;
    updateCalibratorListPopUp();
    updateBrightnessSlider();
    updateColorGamut(reset);
    // A modified peak brightness turns a reset into a plain refill of the picture modes, while the
    // gamut just above still gets the reset.
    updatePictureModes(askPort<bool>(m_ports.isPeakBrightnessModified, false) ? false : reset);
    updateCalibrationMode();
    updateTriangleAndSummary();
    kneeControlsWired = model.bIsSelectKneePointSupported;
    gammaTypeWired = model.bIsHDRHLGCalibrationSupported;
    updateConfigureReservationButtonState();
    handleUIAsPerMonitor();
    brightnessViewShown = askPort<bool>(m_ports.showTargetBrightnessHDR, false);

    const bool whitePointOffered = whitePointEditOffered();
    applyWhitePointArea(whitePointOffered, reset);
    whitePointBaseHeight = whitePointOffered ? HdrLayout::kWhitePointBaseShown : HdrLayout::kWhitePointBaseHidden;

    // Put back after the gamut and white-point steps, so that they cannot overwrite it. The manual
    // flag must still be on; a reset cleared it at the top.
    if (remembered && m_target->bManualWhitePoint) keepManualWhitePoint(*remembered);

    contrastAreaShown = model.bIsEnablebContrastRatioSelectionHDRTab;
    whitePointTopSpacing = contrastAreaShown ? HdrLayout::kWhitePointTopWithContrast : HdrLayout::kWhitePointTopPlain;
    if (contrastAreaShown) updateContrastRatioOptions(reset);
    notifyChanged();
}

void HdrTabState::InitailzeViewForMultiEDID() {
    // The stored contents are copied into the existing target object rather than swapping the
    // pointer, so whoever shares that object sees the new values. Without a port or a stored
    // target everything stays as it is.
    const std::shared_ptr<MainViewData> stored = m_ports.storedMultiEdidTarget ? m_ports.storedMultiEdidTarget() : nullptr;
    if (!stored) return;
    *m_target = *stored;
    pictureModePopUp.title = askPort<QString>(m_ports.pictureModeTitle, QString(), m_target->PictureMode);
    notifyChanged();
}

void HdrTabState::viewWillAppear() { hideGraphPreview(); }

void HdrTabState::viewWillDisappear() { notifyChanged(); }

// Counterpart of the addObserver call in viewDidLoad.
void HdrTabState::dealloc() { removeObserver(); }

void HdrTabState::updateBrightnessSlider() {
    // Negative means not set yet; 0 counts as a real value and is kept. Whatever stands afterwards
    // becomes defaultBrightnessOnSlider, which the gamut steps later write back into the target.
    if (m_target->brightness < 0) {
        const models::T_S_MONITOR_MODEL_INFORMATION model = modelInfo();
        m_target->brightness = model.bIsPeakBrightnessSupported ? kDefaultPeakBrightness : model.nMaxPeakBrigntness;
    }
    defaultBrightnessOnSlider = m_target->brightness;
    summary.brightness = maxBrightnessSummary();
    publish();
}

void HdrTabState::updateSummaryView(bool showTargetBrightness) {
    // The flag selects the target's own brightness or the maximum-brightness text. The other
    // summary lines come from the target either way.
    summary.brightness = showTargetBrightness ? setup::brightnessSummaryText(m_target->brightness) : maxBrightnessSummary();
    summary.colorTemp = setup::colorTemperatureSummaryText(m_target->colorTemp, m_target->bManualWhitePoint);
    summary.gamma = eotfSummary(pqOn);
    showPrimaryLines(m_target->targetCoords);
    updatePreview();
    notifyChanged();
}

// The chart and white point are drawn first because updateSummaryView ends with notifyChanged, so
// listeners hear of the change once the drawing is done.
void HdrTabState::updateTriangleAndSummary() {
    publish();
    if (m_ports.updateColorTriangle) m_ports.updateColorTriangle(m_target->targetCoords);
    drawTargetWhitePoint();
    showChart(m_target->targetCoords);
    updateSummaryView(false);
}

void HdrTabState::handleUIAsPerMonitor() {
    const models::T_S_MONITOR_MODEL_INFORMATION model = modelInfo();
    // Without level support the brightness is not a choice, so the model's maximum replaces
    // whatever the target held.
    if (!model.bIsPeakBrightnessSupported) m_target->brightness = model.nMaxPeakBrigntness;
    peakBrightnessShown = model.bIsPeakBrightnessSupported;
    const std::optional<HdrOptionLayout> layout = layoutForOption(m_target->iInputHDROption, model);
    // An option outside 1 to 4 keeps the previous layout, spacings and pqOn, although the
    // brightness and peakBrightnessShown are already updated. Option 3 on a model with levels and
    // a knee but no HLG gives PeakBrightnessAndPqClip and pqOn true.
    if (!layout) return;
    optionLayout = layout;
    applyLayout(*layout, tone);
    pqOn = m_target->iInputHDROption == 1 || m_target->iInputHDROption == 3;
}

void HdrTabState::hideGraphPreview() {
    // Counted even when no hider is set, so the number tells requests, not previews actually
    // hidden.
    ++previewHides;
    if (previewHider) previewHider();
}

void HdrTabState::selectCalibrator(const std::optional<QString>& title) {
    hideGraphPreview();
    SetupTabState::selectCalibrator(title);
}

void HdrTabState::updatePanelPeakBrightnessAndGraphImage(std::int32_t panelClass) {
    std::int32_t level = 0;
    switch (panelClass) {
        case 400: level = 3; break;
        case 500: level = 4; break;
        case 600: level = 5; break;
        default: return;
    }
    panelPeakBrightness = models::levelTarget(modelInfo(), level);
    kneeGraphImage = QStringLiteral("preview_graph0_3_max.png");
}

void HdrTabState::peakLevelRead() {
    // This can only switch the field on. With the preference off it returns early and
    // brightnessViewShown keeps its value; initializeView is where it can go back to false.
    if (!askPort<bool>(m_ports.showTargetBrightnessHDR, false)) return;
    brightnessViewShown = true;
    notifyChanged();
}

void HdrTabState::updateHDROptionInCurrentGamutInfo(std::int32_t hdrOption) {
    const std::int32_t actual = askPort<std::int32_t>(m_ports.actualHDROption, hdrOption, hdrOption);
    // The option the model uses goes into this tab's own record, whichever record the hub holds now.
    m_target->iInputHDROption = actual;
    m_target->gamma = actual == 4 ? 3.2F : 2.2F;
}

void HdrTabState::startRequested() {
    // The fields are read before anything redraws them from the state.
    if (kneeFieldValues) kneeValues = kneeFieldValues();
    hideGraphPreview();
}

void HdrTabState::completeTargetForStart() {
    useNativeGamutWithoutMapping();
    // Uses kneeValues, which startRequested refreshes from the fields, so that call has to come
    // first.
    storeKneePoints();
    completeManualWhitePoint();
}

void HdrTabState::prepareTargetForSave() {
    // The mapping may change the option, and storeKneePoints decides by the option, so the order
    // matters. If option 1 maps to 2, the knee count is saved as 0.
    instrumentStamped();
    storeKneePoints();
}

void HdrTabState::storeKneePoints() {
    // The knee points travel only with a PQ option on a model with a knee.
    const std::int32_t option = m_target->iInputHDROption;
    const bool knees = modelInfo().bIsSelectKneePointSupported && (option == 1 || option == 3);
    m_target->iNoOfKneePoints = knees ? kKneeRows : 0;
    // All five slots are written in both cases, so values from an earlier PQ target do not linger
    // behind a count of 0.
    for (int i = 0; i < kKneeRows; ++i) m_target->fKneePoints[i] = knees ? kneeValues[static_cast<std::size_t>(i)] : 0.0F;
}

// Feeds the target's own option through the model's mapping again. This also rewrites the gamma
// code, replacing a gamma set earlier by a gamut or a profile.
void HdrTabState::instrumentStamped() { updateHDROptionInCurrentGamutInfo(m_target->iInputHDROption); }

void HdrTabState::updatePictureModes(bool reset) {
    const models::T_S_MONITOR_MODEL_INFORMATION model = modelInfo();
    const std::vector<models::T_E_PICTUREMODE>& modes = model.stHDRPictureModeInfo.listHDRSupportedPictureModes;
    // A model without picture-mode selection goes on to the tone options even when no mode was
    // filled in.
    const bool filled = fillPictureModes(modes, model.stHDRPictureModeInfo.eHDRDefaultPictureMode, reset);
    // A picture-mode monitor without HDR picture modes keeps its tone options as they are.
    if (!filled && model.bIsSelectPictureModeSupported) return;
    updateGAMMAModeUI();
}

void HdrTabState::updateColorGamut(bool reset) {
    if (modelInfo().bIsSelectPictureModeSupported) updateColorGamutForPictureMode(reset);
    else updateColorGamutForNonPictureMode(reset);
}

void HdrTabState::setValuesFromInfo(const models::T_S_GAMUT_INFORMATION& record) {
    m_target->targetCoords = {record.dRedX, record.dRedY, record.dGreenX, record.dGreenY, record.dBlueX, record.dBlueY};
    showPrimaryLines(m_target->targetCoords);
    // The brightness comes from the slider's default, not from the gamut record, so changing the
    // gamut does not bring in another luminance.
    m_target->brightness = defaultBrightnessOnSlider;
    m_target->colorTemp = record.iColorTemperature;
    m_target->gamma = record.fGamma;
    publish();
}

void HdrTabState::applyGamutFallback(const std::array<QString, 6>& primaries, float gamma) {
    m_target->targetCoords = {primaries[0].toDouble(), primaries[1].toDouble(), primaries[2].toDouble(),
                              primaries[3].toDouble(), primaries[4].toDouble(), primaries[5].toDouble()};
    showPrimaryLines(m_target->targetCoords);
    m_target->brightness = defaultBrightnessOnSlider;
    m_target->colorTemp = setup::kPresetColorTemperature;
    m_target->gamma = gamma;
    publish();
}

void HdrTabState::updateContrastRatioOptions(bool reset) {
    if (fillContrastOptions) fillContrastOptions(reset);
}

bool HdrTabState::applyProfile(const _SParsingResult& profile, std::int32_t luminance) {
    constexpr std::int32_t k3DLUTRecord = 10;
    constexpr float kDicomGamma = 3.0F;
    constexpr float kSubstituteGamma = 2.6F;
    if (askPort<std::int32_t>(m_ports.storedRecordCalibrationMode, 0) == k3DLUTRecord && m_ports.open3DLUTTabView)
        m_ports.open3DLUTTabView();
    const float gamma = profile.fGamma;
    // Exactly 3.0 on a monitor with DICOM support hands the profile over and returns false, before
    // this tab's target is changed. Without that support the same 3.0 continues and ends as 2.6,
    // because only gammas below 3.0 are kept.
    if (gamma == kDicomGamma && askPort<bool>(m_ports.monitorSupportsDicom, false)) {
        if (m_ports.openDICOMTabView) m_ports.openDICOMTabView(luminance);
        return false;
    }
    // Runs before the profile's luminance is stored, so defaultBrightnessOnSlider keeps the
    // brightness held until now.
    updateBrightnessSlider();
    // A non-zero fixed brightness wins over the given luminance: with 0 fixed and a luminance of
    // 120 the target gets 120, with 100 fixed it gets 100.
    const std::int32_t fixed = askPort<std::int32_t>(m_ports.modelFixedBrightness, 0);
    m_target->brightness = fixed != 0 ? fixed : luminance;
    // A colour temperature off the conversion's range keeps the previous one, as the white point stays.
    if (const std::optional<std::int32_t> kelvin = colorTemperatureInRange(profile.fCCT)) {
        m_target->colorTemp = *kelvin;
    } else {
        platform::log::plain("The profile's colour temperature %.0f K is out of range: %d K is kept",
                             static_cast<double>(profile.fCCT), m_target->colorTemp);
    }
    // A DICOM gamma here, one above it, or one that is no positive number gets the substitute.
    m_target->gamma = gamma > 0.0F && gamma < kDicomGamma ? gamma : kSubstituteGamma;
    m_target->colorGamut = kProfileGamut;
    publish();
    m_target->targetCoords = {profile.fRedX, profile.fRedY, profile.fGreenX, profile.fGreenY, profile.fBlueX, profile.fBlueY};
    showPrimaryLines(m_target->targetCoords);
    drawWhitePointInCIEChartWithCCT(profile.fCCT);
    updateTriangleAndSummary();
    notifyChanged();
    return true;
}

bool HdrTabState::gamutMenuEnabledFor(const QString& pictureModeTitle) const {
    // Compared with the title the menu was filled with for the picture-mode calibration.
    return pictureModeTitle == askPort<QString>(m_ports.pictureModeTitle, QString(), 1) ||
           askPort<bool>(m_ports.gamutHDRCalibrationEnabled, false);
}

void HdrTabState::pictureModeChosen() {
    updateGAMMAModeUI();
    if (peakReadRequested) peakReadRequested();
    resetColorTemperature();
}

void HdrTabState::onManualWhitePointSelected(bool on) {
    // The flag is stored first because the summary at the end words the colour temperature by it.
    // If no point is found for the current colour temperature, the flag stays on and the earlier
    // texts and coordinates remain.
    m_target->bManualWhitePoint = on;
    setManualWhitePointButton(on);
    if (!on) {
        // The entries keep their text.
        m_target->dManualWhitepointX = 0.0;
        m_target->dManualWhitepointY = 0.0;
    } else if (const std::optional<ChromaticityPoint> point =
                   m_ports.whitePointFromCCT ? m_ports.whitePointFromCCT(static_cast<float>(m_target->colorTemp))
                                             : std::nullopt) {
        whitePointXText = chromaticityText(point->x);
        whitePointYText = chromaticityText(point->y);
        m_target->dManualWhitepointX = point->x;
        m_target->dManualWhitepointY = point->y;
    }
    updateSummaryView(false);
}

void HdrTabState::onResetBtnClicked() {
    hideGraphPreview();
    // While the application is still initializing, only the preview is hidden and the target stays
    // untouched.
    if (askPort<bool>(m_ports.readIsAppInitInProgress, false)) return;
    // Only the count is cleared; storeKneePoints sets it again from the option when a start or
    // save is prepared.
    m_target->iNoOfKneePoints = 0;
    if (modelInfo().bIsSelectPictureModeSupported) updatePictureModes(true);
    else updateColorGamut(true);
    resetColorTemperature();
    // The gamut's defaults again, whatever the monitor kind.
    updateColorGamut(true);
    // The gamut steps above can write the target's gamma, so the PQ choice is made after them.
    setPQGamma();
    notifyChanged();
}

// The knee editor observes the arrow and mouse notifications itself.
void HdrTabState::registerObservers(platform::NotificationCenter& /*center*/) {}

}  // namespace app::lut3d_hdr
