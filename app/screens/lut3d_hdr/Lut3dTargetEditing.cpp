// The 3D LUT tab's colour temperature, gamma and manual white point, and its Reset.
#include "engine/values/OptionTables.h"
#include "screens/lut3d_hdr/Lut3dTabState.h"
#include "screens/setup/GamutPresets.h"
#include "screens/setup/SetupTexts.h"

namespace app::lut3d_hdr {

namespace {

// The gamma slider's position after a reset.
constexpr double kResetSliderGamma = 2.6;

}  // namespace

// The target takes the value colorTemperatureOnSlider gives back, not the raw kelvin, so slider,
// target and text agree. The white point is drawn before the triangle and summary are refreshed,
// and the target is complete before it is published.
void Lut3dTabState::onColorTemperatureChanges(std::int32_t kelvin) {
    if (m_layoutKind != kSliderLayoutKind) return;
    colorTempSliderValue = colorTemperatureOnSlider(kelvin);
    m_target->colorTemp = colorTempSliderValue;
    drawWhitePointInCIEChartWithCCT(static_cast<float>(m_target->colorTemp));
    updateTriangleAndSummary();
    colorTempText = QString::asprintf("%d", m_target->colorTemp);
    publish();
    showChart(m_target->targetCoords);
    notifyChanged();
}

// A slider action, so the gamma is taken as it comes, without gammaOnSlider. The target holds it
// as a float, while the entry is formatted from the slider's double.
void Lut3dTabState::onGammaVaueChanges(double gamma) {
    if (m_layoutKind != kSliderLayoutKind) return;
    gammaSliderValue = gamma;
    m_target->gamma = static_cast<float>(gamma);
    gammaText = QString::asprintf("%0.2f", gammaSliderValue);
    updateSummaryView();
    publish();
}

// Runs the gamma through gammaOnSlider and writes the result back, so the target may change even
// without a reset. The summary always gets the number here, while the entry goes through
// gammaFieldText, which can leave it empty.
void Lut3dTabState::updateGammaSlider(bool reset) {
    if (m_layoutKind != kSliderLayoutKind) return;
    gammaSliderValue = gammaOnSlider(reset ? kResetSliderGamma : static_cast<double>(m_target->gamma));
    m_target->gamma = static_cast<float>(gammaSliderValue);
    summary.gamma = QString::asprintf("%0.2f", static_cast<double>(m_target->gamma));
    gammaText = gammaFieldText();
    notifyChanged();
}

void Lut3dTabState::updateGammaOptions(bool reset) {
    const models::T_S_MONITOR_MODEL_INFORMATION model = modelInfo();
    if (!model.bGammaSelectionSupportedIn3DLUTTab) {
        gammaOptionShown = false;
        gammaLook = GammaSliderLook{};
        notifyChanged();
        return;
    }
    // Both lists skip options that have no title, so position i names the same option in each. The
    // selected index is one higher: if the target's option is the second code, i is 1, the index 2
    // and the title titles[1].
    QStringList titles;
    std::vector<std::int32_t> codes;
    for (const models::T_E_GAMMA_OPTION option : model.vectorGammaOptions) {
        const QString title = setup::gammaOptionTitle(option);
        if (title.isEmpty()) continue;
        titles.append(title);
        codes.push_back(option);
    }
    gammaOptionPopUp.titles = titles;
    gammaOptionSelectedIndex = -1;
    if (reset) {
        if (!titles.isEmpty()) gammaOptionSelectedIndex = 1;
    } else {
        // The last entry of the target's option wins; none leaves nothing selected.
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (codes[i] == m_target->iGammaOption) gammaOptionSelectedIndex = static_cast<int>(i) + 1;
        }
    }
    gammaOptionPopUp.title = gammaOptionSelectedIndex >= 1 ? titles[gammaOptionSelectedIndex - 1] : QString();
    // The option is written back from the title shown, so the target follows the menu even when
    // none of the codes matched.
    m_target->iGammaOption = values::gammaOptionEnumForString(gammaOptionPopUp.title);
    publish();
    gammaOptionShown = true;
    notifyChanged();
}

// The title is stored before setAdvanceGammaValue, which reads the option from the pop-up and
// takes no argument. A title missing from the list is still applied, with -1 as its index.
void Lut3dTabState::onGammaOptionsSelected(const QString& title) {
    if (title == gammaOptionPopUp.title) return;
    gammaOptionPopUp.title = title;
    const qsizetype at = gammaOptionPopUp.titles.indexOf(title);
    gammaOptionSelectedIndex = at >= 0 ? static_cast<int>(at) + 1 : -1;
    setAdvanceGammaValue();
}

// Parks and restores the power-law gamma in previousAdvanceGamma, where 0 means nothing is parked.
// With the slider at 2.4, sRGB parks 2.4; going on to BT.1886 leaves it parked; the power law then
// puts 2.4 back into the target and clears the parking place.
void Lut3dTabState::setAdvanceGammaValue() {
    const std::int32_t option = values::gammaOptionEnumForString(gammaOptionPopUp.title);
    m_target->iGammaOption = option;
    gammaLook = gammaSliderLook(option);
    if (option == setup::kGammaOptionPower) {
        // Must come after the look is chosen above, because it replaces that look with the default
        // one. It leaves the gamma itself alone, which the next lines settle.
        resetGammaOptions();
        if (previousAdvanceGamma != 0.0F) {
            // The power-law gamma parked by sRGB or BT.1886 comes back.
            gammaSliderValue = gammaOnSlider(previousAdvanceGamma);
            m_target->gamma = previousAdvanceGamma;
        } else {
            gammaSliderValue = gammaOnSlider(m_target->gamma);
        }
        previousAdvanceGamma = 0.0F;
    } else if (const std::optional<float> code = gammaCodeOfOption(option)) {
        // Parked once, so the first power-law gamma survives switches between the codes.
        if (previousAdvanceGamma == 0.0F) previousAdvanceGamma = static_cast<float>(gammaSliderValue);
        gammaSliderValue = *code;
        m_target->gamma = *code;
    } else {
        gammaSliderValue = gammaOnSlider(m_target->gamma);
    }
    updateTriangleAndSummary();
    updateSliderLabelValues();
    publish();
    notifyChanged();
}

// Goes back to the first entry of the menu and the default slider look. The gamma value and the
// parked gamma stay, so callers that want those changed do it themselves.
void Lut3dTabState::resetGammaOptions() {
    gammaLook = GammaSliderLook{};
    if (!gammaOptionPopUp.titles.isEmpty()) {
        gammaOptionSelectedIndex = 1;
        gammaOptionPopUp.title = gammaOptionPopUp.titles.front();
    }
    m_target->iGammaOption = values::gammaOptionEnumForString(gammaOptionPopUp.title);
    publish();
    notifyChanged();
}

// Switching on locks the temperature slider and derives a starting point from its position;
// switching off clears the manual point and restores the temperature.
void Lut3dTabState::onManualWhitePointSelected(bool on) {
    if (!on) {
        colorTempSliderEnabled = true;
        colorTempKnobHidden = false;
        m_target->bManualWhitePoint = false;
        m_target->dManualWhitepointX = 0.0;
        m_target->dManualWhitepointY = 0.0;
        setManualWhitePointButton(false);
        whitePointXText = chromaticityText(defaultManualWhitePoint.x);
        whitePointYText = chromaticityText(defaultManualWhitePoint.y);
        // The colour temperature the slider had when the manual white point went on.
        colorTempSliderValue = colorTemperatureOnSlider(tempValueOfColorTemperature);
        m_target->colorTemp = tempValueOfColorTemperature;
        drawWhitePointInCIEChartWithCCT(static_cast<float>(m_target->colorTemp));
        updateTriangleAndSummary();
        updateSliderLabelValues();
    } else {
        // Saved here because the off branch has no other source for it. With 5000 in the target
        // now, switching off later puts 5000 back and redraws the white point from it.
        tempValueOfColorTemperature = m_target->colorTemp;
        colorTempSliderEnabled = false;
        colorTempKnobHidden = true;
        m_target->bManualWhitePoint = true;
        setManualWhitePointButton(true);
        const std::optional<ChromaticityPoint> point =
            m_ports.whitePointFromCCT ? m_ports.whitePointFromCCT(static_cast<float>(colorTempSliderValue)) : std::nullopt;
        // If no point comes back, the entries and the target's coordinates keep what they held,
        // though the manual white point is already on.
        if (point) {
            whitePointXText = chromaticityText(point->x);
            whitePointYText = chromaticityText(point->y);
            m_target->dManualWhitepointX = point->x;
            m_target->dManualWhitepointY = point->y;
        }
    }
    updateSummaryView();
}

// Lifts the lock that a manual white point puts on the slider, then leaves the rest to the base
// class.
void Lut3dTabState::resetColorTemperature() {
    colorTempSliderEnabled = true;
    colorTempKnobHidden = false;
    SetupTabState::resetColorTemperature();
}

void Lut3dTabState::onResetBtnClicked() {
    if (askPort<bool>(m_ports.readIsAppInitInProgress, false)) return;
    // Dropped first, so that a gamma parked before the reset cannot return when the power law is
    // chosen later.
    previousAdvanceGamma = 0.0F;
    resetColorTemperature();
    // Models with picture modes restart from that menu, the others directly from the gamut menu.
    if (modelInfo().bIsSelectPictureModeSupported) updatePictureModes(true);
    else updateColorGamut(true);
    setFastmode();
    resetGammaOptions();
}

// Reads primaryTexts, so the caller must copy the entries there first, as the text filters do on
// each typed change.
void Lut3dTabState::primariesTyped() {
    m_target->targetCoords = primariesFromTexts();
    publish();
    if (m_ports.updateColorTriangle) m_ports.updateColorTriangle(m_target->targetCoords);
    // A manual white point the user typed is kept.
    if (!m_target->bManualWhitePoint) {
        // On the slider layout the second draw follows at once, so the slider's temperature is the
        // one drawn last.
        drawWhitePointInCIEChartWithCCT(static_cast<float>(setup::kPresetColorTemperature));
        if (m_layoutKind == kSliderLayoutKind) drawWhitePointInCIEChartWithCCT(static_cast<float>(colorTempSliderValue));
    }
    showChart(m_target->targetCoords);
    updateSummaryView();
}

// The typed temperature is already in the target. Only the slider and labels follow it; the target
// is not written back from the slider.
void Lut3dTabState::typedTemperatureTaken() {
    colorTempSliderValue = colorTemperatureOnSlider(m_target->colorTemp);
    updateSliderLabelValues();
}

// Takes the triangle as given, without reading the entries, and unlike primariesTyped neither
// publishes nor redraws the white point.
void Lut3dTabState::typedPrimariesTaken(const ClrSpaceTraiangleCoords& primaries) {
    m_target->targetCoords = primaries;
    if (m_ports.updateColorTriangle) m_ports.updateColorTriangle(primaries);
}

// Also runs when a picture mode is chosen. It does not clear the parked gamma; choiceStarts does
// that.
void Lut3dTabState::gamutChoiceMade() {
    resetGammaOptions();
    resetColorTemperature();
}

}  // namespace app::lut3d_hdr
