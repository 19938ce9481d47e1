// The standard tab's start and reservation buttons.
#include <cmath>

#include "screens/data/CalibrationDataStore.h"
#include "screens/setup/CalibrationViewController.h"
#include "screens/setup/SetupTabCommon.h"
#include "shell/PreferenceManager.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestTextField.h"

namespace app::setup {

// Completes the target from the controls, lends it and then launches the run. Focus leaves the
// text fields before they are read, and nothing is written to the target while the app is still
// initialising.
void CalibrationViewController::onCalibrationBtnClicked() {
    if (m_ports.setPreviousMenuTypeForMultiEdid) m_ports.setPreviousMenuTypeForMultiEdid(eCalibrationMenu1DLUT);
    removeFocusForTextField();
    m_preferences.updateShouldNotifyPellApp(false);
    if (m_ports.readIsAppInitInProgress && m_ports.readIsAppInitInProgress()) return;

    MainViewData& target = *m_objCalibrationData;
    if (isGammaOptionsSupported()) {
        // Just these two options have a code of their own here; with any other, fSystemGamma keeps
        // the value it had.
        if (target.iGammaOption == kGammaOptionSRGB) target.fSystemGamma = kSRGBGammaCode;
        if (target.iGammaOption == kGammaOptionBT1886) target.fSystemGamma = kBT1886GammaCode;
    }
    // Without gamut mapping the run uses the native gamut, whatever was picked before.
    if (!mapsGamut()) target.colorGamut = kNativeGamut;
    target.calibrationMode = kStandardCalibrationMode;
    // The instrument is found by the title the pop-up shows; 0 stands in when there is no port to
    // ask.
    target.calibratorInfo =
        m_ports.calibratorTypeForName ? m_ports.calibratorTypeForName(m_CalibratorListPopUp->title().toStdString()) : 0;
    takeStartFields(target, {isWhitePointEditSupported(), isContrastRatioSupported(), m_objTextFieldWhitePointX,
                             m_objTextFieldWhitePointY, m_objContrastRatioWhiteTextField});
    lend();
    // The block goes up before the launch, so it is already in force when the run begins.
    m_hub.updateShouldBlockAutoCalibration(true);
    m_hub.updateCurrentCalibrationMode(kStandardCalibrationMode);
    // The hub refuses the run while two instruments of one kind are attached;
    // then no run will clear the block, so it is cleared here.
    const IEngineFacadeQueries* engine = m_hub.engineFacade();
    // Asked before the launch, because the launch may change the answer. Without an engine the run
    // counts as not refused.
    const bool refused = engine != nullptr && engine->isSameKindOfCalibratorAttached();
    m_hub.launchCalibrationProcessViewController();
    if (refused) m_hub.updateShouldBlockAutoCalibration(false);
}

// The settings are saved before the pop-up is launched, and the scheduler is restarted after that.
// Unlike a start, this does not lend the target.
void CalibrationViewController::onReserveButtonClicked() {
    m_ConfigureReservationBtn->setMousePointerInView(false);
    removeFocusForTextField();
    CalibrationDataWriter writer;
    writer.calibrationMode = kStandardCalibrationMode;
    writer.isGamutMappingSupportedSRGB = m_ports.isGamutMappingSupportedSRGB && m_ports.isGamutMappingSupportedSRGB();
    writer.isGammaOptionsSupported = isGammaOptionsSupported();
    writer.isWhitePointEditSupported = isWhitePointEditSupported();
    writer.isContrastRatioSupported = isContrastRatioSupported();
    writer.calibratorType =
        m_ports.calibratorTypeForName ? m_ports.calibratorTypeForName(m_CalibratorListPopUp->title().toStdString()) : 0;
    // Taken from the text fields as they stand, separately from the coordinates the target holds.
    writer.typedWhitePoint = {leadingNumber(m_objTextFieldWhitePointX->text()),
                              leadingNumber(m_objTextFieldWhitePointY->text())};
    saveCalibrationDataToPreference(*m_objCalibrationData, writer, m_preferences);
    m_hub.launchConfigureReservationPopUp();
    if (m_ports.restartScheduler) m_ports.restartScheduler();
}

void CalibrationViewController::updateConfigureReservationButtonState() {
    applyReservationButtonState(*m_ConfigureReservationBtn, m_ports, m_preferences);
}

void CalibrationViewController::updateCalibrationMode() {
    m_objCalibrationData->iInputHDROption = 0;
    m_objCalibrationData->calibrationMode = kStandardCalibrationMode;
}

}  // namespace app::setup
