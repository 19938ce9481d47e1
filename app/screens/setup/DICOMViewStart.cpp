// The DICOM tab's start and reservation buttons and the target's storage.
#include "screens/data/CalibrationDataStore.h"
#include "screens/setup/DICOMViewController.h"
#include "screens/setup/SetupTabCommon.h"
#include "screens/setup/SetupTexts.h"
#include "shell/PreferenceManager.h"
#include "shell/hub/UIManager.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestTextField.h"
#include "widgets/Localiser.h"

namespace app::setup {

void DICOMViewController::onCalibrationBtnClicked() {
    if (m_ports.readIsAppInitInProgress && m_ports.readIsAppInitInProgress()) return;
    const IEngineFacadeQueries* engine = m_hub.engineFacade();
    if (engine != nullptr && engine->isSameKindOfCalibratorAttached()) {
        m_hub.showErrorDialog(app::widgets::localizedString(QStringLiteral("T_SYSTEM_LIMITATION_FOR_PELL")).toStdString(),
                              [](std::int32_t, std::int32_t) {});
        return;
    }
    // A brightness still being typed is taken (clamped) before the target is lent.
    removeFocusForTextField();

    MainViewData& target = *m_objCalibrationData;
    StartFields fields;
    fields.whitePointEdit = isWhitePointEditSupported();
    fields.contrastChoice = isContrastRatioSupported();
    fields.whitePointX = m_objTextFieldWhitePointX;
    fields.whitePointY = m_objTextFieldWhitePointY;
    fields.contrastWhite = m_objContrastRatioWhiteTextField;
    takeStartFields(target, fields);
    target.calibrationMode = kDICOMCalibrationMode;
    target.calibratorInfo =
        m_ports.calibratorTypeForName ? m_ports.calibratorTypeForName(m_CalibratorListPopUp->title().toStdString()) : 0;
    lend();
    m_hub.updateCurrentCalibrationMode(kDICOMCalibrationMode);
    m_hub.launchCalibrationProcessViewController();
}

void DICOMViewController::saveCalibrationDataToPreference() {
    CalibrationDataWriter writer;
    writer.calibrationMode = kDICOMCalibrationMode;
    writer.isGamutMappingSupportedSRGB = m_ports.isGamutMappingSupportedSRGB && m_ports.isGamutMappingSupportedSRGB();
    writer.isWhitePointEditSupported = isWhitePointEditSupported();
    writer.isContrastRatioSupported = isContrastRatioSupported();
    writer.calibratorType =
        m_ports.calibratorTypeForName ? m_ports.calibratorTypeForName(m_CalibratorListPopUp->title().toStdString()) : 0;
    writer.typedWhitePoint = {leadingNumber(m_objTextFieldWhitePointX->text()),
                              leadingNumber(m_objTextFieldWhitePointY->text())};
    ::saveCalibrationDataToPreference(*m_objCalibrationData, writer, m_preferences);
}

void DICOMViewController::onReserveButtonClicked() {
    m_ConfigureReservationBtn->setMousePointerInView(false);
    saveCalibrationDataToPreference();
    m_hub.launchConfigureReservationPopUp();
    if (m_ports.restartScheduler) m_ports.restartScheduler();
}

void DICOMViewController::updateConfigureReservationButtonState() {
    applyReservationButtonState(*m_ConfigureReservationBtn, m_ports, m_preferences);
}

}  // namespace app::setup
