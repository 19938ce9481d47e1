// The DICOM tab's typed values: the fields' validator and what an accepted value changes.
#include <QLabel>

#include "screens/setup/DICOMViewController.h"
#include "screens/setup/EntryValidator.h"
#include "screens/setup/SetupTabCommon.h"
#include "screens/setup/SetupTexts.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"

namespace app::setup {

namespace {
constexpr int kBrightnessDigits = 3;
constexpr int kContrastDigits = 5;
}  // namespace

void DICOMViewController::attachEntryValidator() {
    EntryOptions options;
    options.brightnessDigitsOnly = true;
    options.refusedFractionShowsBareZero = true;
    m_entryValidator =
        new EntryValidator([this] { return m_hub.getCurrentUIState() == eUIStateDICOMTab; }, m_view.get(), options);
    m_entryValidator->addBrightnessField(
        *m_BrightnessValue,
        [this](const BrightnessRequest& request) { updateBrigntessSliderWithVal(request.value, request.excludeBoundary); },
        kBrightnessDigits);
    m_entryValidator->addDigitsField(*m_objContrastRatioWhiteTextField, kContrastDigits);
    for (app::widgets::KestTextField* field : {m_objTextFieldWhitePointX, m_objTextFieldWhitePointY}) {
        // Each field keeps its own last accepted digits.
        m_entryValidator->addChromaticityField(*field, field->objectName().toStdString(),
                                               [this](bool) { updateCCTSliderForWhitePoint(); });
    }
    m_entryValidator->pairAsWhitePoint(*m_objTextFieldWhitePointX, *m_objTextFieldWhitePointY, [this] {
        const MainViewData& target = *m_objCalibrationData;
        return std::pair(QString::asprintf("%0.4f", target.whitePoint.x), QString::asprintf("%0.4f", target.whitePoint.y));
    });
}

void DICOMViewController::updateBrigntessSliderWithVal(std::int32_t value, bool shouldExculdeBoundary) {
    if (!m_brightnessSliderViewController) return;
    const std::string model = modelName();
    const app::widgets::KestSlider* slider = m_brightnessSliderViewController->readSliderForMonitorName(model);
    if (slider == nullptr) return;
    const auto clamped = typedBrightnessOnSlider(*slider, value, shouldExculdeBoundary);
    if (!clamped) return;
    m_objCalibrationData->brightness = *clamped;
    m_brightnessSliderViewController->updateSliderValue(model, *clamped);
    showBrightness(*clamped);
    m_sPreviewValues.fBrightness = static_cast<float>(*clamped);
    updatePreview();
    lend();
}

void DICOMViewController::removeFocusForTextField() {
    endTextEntry(*m_view, *m_BrightnessValue,
                 [this](std::int32_t value, bool excludeBoundary) { updateBrigntessSliderWithVal(value, excludeBoundary); });
}

}  // namespace app::setup
