// The standard tab's typed values: the fields' validator and what an accepted value changes.
#include <algorithm>

#include <QLabel>

#include "screens/setup/CalibrationViewController.h"
#include "screens/setup/EntryValidator.h"
#include "screens/setup/SetupTabCommon.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"

namespace app::setup {

namespace {
constexpr int kContrastDigits = 5;
constexpr const char* kChromaticityMemory = "chromaticity";
}  // namespace

void CalibrationViewController::attachEntryValidator() {
    m_entryValidator = new EntryValidator([this] { return m_hub.getCurrentUIState() == eUIState1DLUTTab; }, m_view.get());
    m_entryValidator->addBrightnessField(*m_BrightnessTextField, [this](const BrightnessRequest& request) {
        updateBrigntessSliderWithVal(request.value, request.excludeBoundary);
    });
    m_entryValidator->addDigitsField(*m_objContrastRatioWhiteTextField, kContrastDigits);
    for (KestTextFieldPointer field : {m_RedXValue, m_RedYValue, m_GreenXValue, m_GreenYValue, m_BlueXValue, m_BlueYValue}) {
        // A primary commits while it is typed; the end of editing only repairs the text.
        m_entryValidator->addChromaticityField(*field, kChromaticityMemory, [this](bool ending) {
            if (!ending) updateTriangleAndSummary();
        });
    }
    for (KestTextFieldPointer field : {m_objTextFieldWhitePointX, m_objTextFieldWhitePointY}) {
        m_entryValidator->addChromaticityField(*field, kChromaticityMemory,
                                               [this](bool ending) { updateCCTSliderForWhitePoint(ending); });
    }
}

void CalibrationViewController::updateBrigntessSliderWithVal(std::int32_t value, bool shouldExculdeBoundary) {
    if (!m_brightnessSliderViewController) return;
    const std::string model = modelName();
    const app::widgets::KestSlider* slider = m_brightnessSliderViewController->readSliderForMonitorName(model);
    if (slider == nullptr) return;
    const auto clamped = typedBrightnessOnSlider(*slider, value, shouldExculdeBoundary);
    if (!clamped) return;
    m_brightnessSliderViewController->updateSliderValue(model, *clamped);
    const ReportedBrightness reported = m_brightnessSliderViewController->reportedValueOf(model);
    m_objCalibrationData->brightness = reported.value;
    m_cDefaultBrightnessValueOnSlider = reported.value;
    m_BrightnessTextField->setText(brightnessFieldText(reported.value));
    updateSummaryView();
    lend();
}

void CalibrationViewController::updateCCTSliderForWhitePoint(bool ending) {
    MainViewData& target = *m_objCalibrationData;
    const double x = leadingNumber(m_objTextFieldWhitePointX->text());
    const double y = leadingNumber(m_objTextFieldWhitePointY->text());
    target.dManualWhitepointX = x;
    target.dManualWhitepointY = y;
    target.whitePoint = {x, y};
    const auto kelvin = m_ports.cctFromWhitePoint ? m_ports.cctFromWhitePoint(x, y) : std::nullopt;
    if (kelvin) {
        m_isSettingSlider = true;
        m_colorTempSlider->setValue(static_cast<int>(*kelvin));
        m_isSettingSlider = false;
        target.colorTemp = static_cast<std::int32_t>(*kelvin);
        m_colorTempTextField->setText(QString::number(target.colorTemp));
    }
    lend();
    if (ending) updateSummaryView();
}

void CalibrationViewController::enableRGBFields(bool enable) {
    for (KestTextFieldPointer field : {m_RedXValue, m_RedYValue, m_GreenXValue, m_GreenYValue, m_BlueXValue, m_BlueYValue}) {
        field->setEnabled(enable);
    }
}

}  // namespace app::setup
