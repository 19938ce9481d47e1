// The standard tab's gamut presets.
#include "screens/setup/CalibrationViewController.h"
#include "screens/setup/GamutPresets.h"
#include "shell/hub/UIManager.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"

namespace app::setup {

// An unknown code returns before anything has changed. shouldSetDefaultValue matters only when the
// profile manager has a record for the gamut; without one the preset's own values are always set.
void CalibrationViewController::selectGamutPreset(std::int32_t code, bool shouldSetDefaultValue) {
    const GamutPreset* preset = gamutPresetOf(code);
    if (preset == nullptr) return;
    updateBrightnessSlider(shouldSetDefaultValue);
    m_objCalibrationData->colorGamut = code;
    lend();
    app::models::T_S_GAMUT_INFORMATION record;
    const bool found =
        m_hub.readProfileManager().GetGamutInformation(static_cast<app::models::T_E_GAMUT_TYPE>(code), record);
    if (!found) {
        setValuesFromInfo(presetValues(*preset, std::nullopt));
    } else if (shouldSetDefaultValue) {
        setValuesFromInfo(presetValues(*preset, record));
    } else {
        // A record exists and no defaults were asked for, so the controls keep their values and
        // only the labels are refreshed.
        updateSliderLabelValues();
    }
    drawWhitePointInCIEChartWithCCT(static_cast<float>(kPresetColorTemperature));
    updateTriangleAndSummary();
    // The preset has the last word on whether the fields can be edited, after
    // onColorGamutSelection() has enabled them.
    enableRGBFields(preset->fieldsEnabled);
    updateCalibrationButton();
}

void CalibrationViewController::setValuesFromInfo(const PresetValues& values) {
    if (m_brightnessSliderViewController) {
        m_brightnessSliderViewController->updateSliderValue(modelName(), m_cDefaultBrightnessValueOnSlider);
    }
    m_isSettingSlider = true;
    m_colorTempSlider->setValue(values.colorTemperature);
    m_isSettingSlider = false;
    setGammaSliderValue(values.gamma);
    // The order must match values.primaries, which is copied by index.
    KestTextFieldPointer fields[6] = {m_RedXValue, m_RedYValue, m_GreenXValue, m_GreenYValue, m_BlueXValue, m_BlueYValue};
    for (std::size_t i = 0; i < 6; ++i) fields[i]->setText(values.primaries[i]);
    MainViewData& target = *m_objCalibrationData;
    target.brightness = m_cDefaultBrightnessValueOnSlider;
    target.colorTemp = values.colorTemperature;
    // Read back from the slider, so it must follow setGammaSliderValue().
    target.gamma = gammaSliderValue();
    lend();
    updateSliderLabelValues();
}

}  // namespace app::setup
