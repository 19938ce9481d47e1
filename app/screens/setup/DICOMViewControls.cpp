// The DICOM tab's control fills and the handlers of the user's choices.
#include <cmath>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "engine/values/OptionTables.h"
#include "engine/values/PictureModeTable.h"
#include "models/MonitorModelInformation.h"
#include "platform/Logger.h"
#include "screens/setup/DICOMViewController.h"
#include "screens/setup/PopUpRule.h"
#include "screens/setup/SetupImages.h"
#include "screens/setup/SetupTabCommon.h"
#include "screens/setup/SetupTexts.h"
#include "shell/hub/UIManager.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"
#include "widgets/Localiser.h"

namespace app::setup {

namespace {
constexpr int kPictureModeLabelWidth = 130;
constexpr int kColorGamutLeading = 16;
}  // namespace

void DICOMViewController::updateBrightnessSlider(bool reset) {
    const std::string model = modelName();
    m_cBrightnessSlider = m_brightnessSliderViewController->getBrightnessSliderForMonitorName(model, true);
    QWidget* stack = m_brightnessSliderViewController->view();
    stack->setGeometry(m_BrightnessSliderView->rect());
    stack->show();
    app::widgets::KestSlider* slider = m_brightnessSliderViewController->readSliderForMonitorName(model);
    if (slider != nullptr) applyDarkAppearance(*slider);

    MainViewData& target = *m_objCalibrationData;
    if (reset) {
        // The position the slider holds (a first value under its minimum is
        // raised to it), in the DICOM reading of the model.
        m_cDefaultBrightnessValueOnSlider = m_brightnessSliderViewController->reportedValueOf(model).value;
    } else {
        m_cDefaultBrightnessValueOnSlider = target.brightness;
        m_brightnessSliderViewController->updateSliderValue(model, target.brightness);
    }
    m_BrightnessValue->setReadOnly(!m_hub.getCurrentMonitorProfileInfo().bIsEnableBrightnessTextBoxDICOMTab);
    target.brightness = m_cDefaultBrightnessValueOnSlider;
    showBrightness(target.brightness);
    lend();
    if (m_cBrightnessSlider == nullptr) {
        platform::log::plain("DICOM brightness slider container missing for %s", model.c_str());
    }
}

void DICOMViewController::updateBrightnessSliderValue(std::int32_t brightness) {
    if (!m_brightnessSliderViewController) return;
    // Shown and previewed only: the target's brightness stays.
    m_brightnessSliderViewController->updateSliderValue(modelName(), brightness);
    m_sPreviewValues.fBrightness = static_cast<float>(brightness);
    showBrightness(brightness);
    updatePreview();
}

void DICOMViewController::updatePictureModes(bool reset) {
    const app::models::T_S_MONITOR_MODEL_INFORMATION model = m_hub.getCurrentMonitorProfileInfo();
    const auto& modes = model.stDICOMPictureModeInfo.listDICOMSupportedPictureModes;
    const bool shown = model.bIsSelectPictureModeSupported && !modes.empty();
    m_PictureModeLabelWidthConstraint = shown ? kPictureModeLabelWidth : 0;
    m_ColorGamutLeadingConstraint = shown ? kColorGamutLeading : 0;
    QRect labelFrame = m_PictureModeLabel->geometry();
    labelFrame.setWidth(m_PictureModeLabelWidthConstraint);
    m_PictureModeLabel->setGeometry(labelFrame);
    m_PictureModeComboBox->setVisible(shown);
    if (!shown) {
        if (model.bIsSelectPictureModeSupported) m_PictureModeComboBox->fillWithChoices({}, QString());
        return;
    }
    MainViewData& target = *m_objCalibrationData;
    if (reset) {
        target.PictureMode = model.stDICOMPictureModeInfo.eDICOMDefaultPictureMode;
        updateBrightnessSlider(true);
    }
    fillPictureModeList(*m_PictureModeComboBox, modes, target.PictureMode);
}

void DICOMViewController::onPictureModeSelection() {
    // Any pick turns the manual white point off, also the picture mode already shown.
    const auto code = pickedCode(*m_PictureModeComboBox);
    resetColorTemperature();
    if (code) m_objCalibrationData->PictureMode = *code;
    lend();
}

void DICOMViewController::updateColorGamut() {
    m_objCalibrationData->colorGamut = kNativeGamut;
    m_ColorGamutComboBox->setTitle(app::widgets::localizedString(QStringLiteral("T_GAMUT_TEXT_NATIVE")));
    m_ColorGamutComboBox->setEnabled(false);
    manualColorGamutSelected();
}

void DICOMViewController::onColorGamutSelection() { resetColorTemperature(); }

void DICOMViewController::updateContrastRatioOptions(bool reset) {
    if (!isContrastRatioSupported()) return;
    fillContrastRatioOptions(*m_ContrastRatioComboBox, *m_objContrastRatioWhiteTextField, *m_objCalibrationData,
                             m_hub.getCurrentMonitorProfileInfo(), reset, iLastSelectedContrastRatioOption);
}

void DICOMViewController::onContrastRatioSelection() {
    const auto option = takeContrastRatioPick(*m_ContrastRatioComboBox, *m_objContrastRatioWhiteTextField,
                                              *m_objCalibrationData, m_hub.getCurrentMonitorProfileInfo());
    if (!option) return;
    iLastSelectedContrastRatioOption = *option;
    lend();
}

void DICOMViewController::updateCalibratorListPopUp() {
    fillInstrumentPopUp(*m_CalibratorListPopUp, m_ports);
    updateCalibrationButton();
    updateConfigureReservationButtonState();
}

void DICOMViewController::updateCalibrationButton() {
    m_ObjCalibrationButton->setMbIsEnabled(m_CalibratorListPopUp->numberOfItems() > 1);
}

void DICOMViewController::selectCalibrator() {
    if (takeInstrumentPick(*m_CalibratorListPopUp, m_ports, *m_objCalibrationData)) lend();
}

void DICOMViewController::updateCalibrationMode() {
    m_objCalibrationData->iInputHDROption = 0;
    m_objCalibrationData->calibrationMode = kDICOMCalibrationMode;
}

void DICOMViewController::showManualWhitePointSwitch(bool on) {
    showManualWhitePointSwitchState(*m_objManualWhitePointRadioButton, on);
}

void DICOMViewController::useManualWhitePointXYEnableDisable(bool enable) {
    for (app::widgets::KestTextField* field : {m_objTextFieldWhitePointX, m_objTextFieldWhitePointY}) {
        field->setEnabled(enable);
        field->setHoverTracking(enable);
    }
}

void DICOMViewController::applyManualWhitePointTitle() {
    m_objManualWhitePointRadioButton->setText(app::widgets::localizedString(QStringLiteral("T_USE_MANUAL_WHITE_POINT")));
    m_objManualWhitePointRadioButton->setStyleSheet(
        QStringLiteral("QPushButton { color: rgb(153, 153, 155); text-align: left; border: none; background: transparent; }"));
}

void DICOMViewController::onManualWhitePointSelected(bool on) {
    MainViewData& target = *m_objCalibrationData;
    showManualWhitePointSwitch(on);
    target.bManualWhitePoint = on;
    if (!on) {
        target.dManualWhitepointX = 0.0;
        target.dManualWhitepointY = 0.0;
    }
    useManualWhitePointXYEnableDisable(on);
    if (on) {
        m_objTextFieldWhitePointX->setText(QString::asprintf("%0.4f", target.whitePoint.x));
        m_objTextFieldWhitePointY->setText(QString::asprintf("%0.4f", target.whitePoint.y));
    }
}

void DICOMViewController::updateCCTSliderForWhitePoint() {
    const double x = leadingNumber(m_objTextFieldWhitePointX->text());
    const double y = leadingNumber(m_objTextFieldWhitePointY->text());
    if (std::isnan(x) || std::isnan(y)) return;
    MainViewData& target = *m_objCalibrationData;
    target.whitePoint = {x, y};
    lend();
    target.dManualWhitepointX = x;
    target.dManualWhitepointY = y;
    drawChart({x, y});
    const auto kelvin = m_ports.cctFromWhitePoint ? m_ports.cctFromWhitePoint(x, y) : std::nullopt;
    if (!kelvin) return;
    target.colorTemp = static_cast<std::int32_t>(std::trunc(*kelvin));
    m_sPreviewValues.fCCT = static_cast<float>(target.colorTemp);
    m_sPreviewValues.fBrightness = static_cast<float>(target.brightness);
    updatePreview();
}

void DICOMViewController::resetColorTemperature() {
    m_objCalibrationData->bManualWhitePoint = false;
    showManualWhitePointSwitch(false);
    useManualWhitePointXYEnableDisable(false);
}

void DICOMViewController::onResetButtonClicked() {
    if (m_ports.readIsAppInitInProgress && m_ports.readIsAppInitInProgress()) return;
    resetColorTemperature();
    if (isPictureModeMonitor()) {
        updatePictureModes(true);
    } else {
        manualColorGamutSelected();
    }
    m_sPreviewValues = {static_cast<float>(m_objCalibrationData->brightness), static_cast<float>(kDefaultColorTemperature),
                        kDICOMGamma};
    updatePreview();
}

}  // namespace app::setup
