// The standard tab's handlers of the user's choices.
#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

#include "screens/setup/CalibrationViewController.h"
#include "screens/setup/GamutPresets.h"
#include "screens/setup/PopUpRule.h"
#include "screens/setup/SetupTabCommon.h"
#include "shell/hub/ModelValueQueries.h"
#include "shell/hub/UIManager.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"

namespace app::setup {

// The picked mode goes into the target before the gamut is updated for it. The gamma option and
// colour temperature are reset last, so a change of mode also ends a manual white point. Without a
// pick only the remembered advance gamma is cleared.
void CalibrationViewController::onPictureModeSelection() {
    m_fPreviousAdvanceGamma = 0.0F;
    const auto code = pickedCode(*m_PictureModeComboBox);
    if (!code) return;
    MainViewData& target = *m_objCalibrationData;
    target.PictureMode = *code;
    updateColorGamutForPictureMode(true);
    lend();
    resetGammaOptions();
    resetColorTemperature();
}

// The item data decides the path: a string is a profile's path, a number is either the load entry
// or a preset code. iColorGamutIndex moves only once a pick has taken effect, so until then it
// still names the entry that restoreGamutEntry() goes back to.
void CalibrationViewController::onColorGamutSelection() {
    m_fPreviousAdvanceGamma = 0.0F;
    const auto data = pickedData(*m_ColorGamutComboBox);
    if (!data) return;
    // Comes before the branches because selectGamutPreset() may switch the fields off again for
    // its preset.
    enableRGBFields(true);
    // Entries go by their item data, never by their (localised) title.
    if (data->typeId() == QMetaType::QString) {
        // A profile entry: its own file; a file that has gone drops the entry.
        const QString path = data->toString();
        if (applyProfileEntry(path, m_ColorGamutComboBox->title())) {
            iColorGamutIndex = m_ColorGamutComboBox->indexOfSelectedItem();
        } else {
            // The drop has to come before the restore: it corrects iColorGamutIndex, which
            // restoreGamutEntry() then selects. A refused file that still exists keeps its entry.
            if (!QFileInfo::exists(path)) dropGamutEntry(m_ColorGamutComboBox->indexOfSelectedItem());
            restoreGamutEntry();
        }
    } else if (data->toInt() == kLoadProfileEntry) {
        openLoadProfileSheet();
    } else if (gamutPresetOf(data->toInt()) != nullptr) {
        selectGamutPreset(data->toInt(), true);
        iColorGamutIndex = m_ColorGamutComboBox->indexOfSelectedItem();
    }
    // These run for refused profiles as well. resetColorTemperature() does not move the slider, so
    // a temperature set by a preset or profile stays.
    resetGammaOptions();
    resetColorTemperature();
}

// Keeps iColorGamutIndex on the same entry. With 5 in force, removing 3 makes it 4, removing 7
// leaves 5, and removing 5 gives -1, which restoreGamutEntry() treats as no entry.
void CalibrationViewController::dropGamutEntry(int index) {
    m_ColorGamutComboBox->menu()->removeAction(m_ColorGamutComboBox->itemAtIndex(index));
    // The entries after it move up by one.
    if (iColorGamutIndex == index) {
        iColorGamutIndex = -1;
    } else if (iColorGamutIndex > index) {
        --iColorGamutIndex;
    }
}

void CalibrationViewController::onGammaOptionsSelected() {
    const auto code = pickedCode(*m_objPopUpButtonGammaOptions);
    if (!code) return;
    m_objCalibrationData->iGammaOption = *code;
    setAdvanceGammaValue();
}

// When no option comes back, the last selected one stays and nothing is lent.
void CalibrationViewController::onContrastRatioSelection() {
    const auto option = takeContrastRatioPick(*m_ContrastRatioComboBox, *m_objContrastRatioWhiteTextField,
                                              *m_objCalibrationData, m_hub.getCurrentMonitorProfileInfo());
    if (!option) return;
    iLastSelectedContrastRatioOption = *option;
    lend();
}

void CalibrationViewController::selectCalibrator() {
    if (takeInstrumentPick(*m_CalibratorListPopUp, m_ports, *m_objCalibrationData)) lend();
}

// Switches between the slider's temperature and typed coordinates. Switching on saves the target's
// temperature, and switching off puts it back: a target at 7300 K returns to 7300 K if the
// slider's range holds it.
void CalibrationViewController::onManualWhitePointSelected(bool on) {
    MainViewData& target = *m_objCalibrationData;
    if (!on) {
        m_colorTempSlider->setEnabled(true);
        m_colorTempSlider->setKnobHidden(false);
        showManualWhitePointSwitch(false);
        target.bManualWhitePoint = false;
        target.dManualWhitepointX = 0.0;
        target.dManualWhitepointY = 0.0;
        useManualWhitePointXYEnableDisable(false);
        m_objTextFieldWhitePointX->setText(QString::asprintf("%0.4f", defaultManualWhitepointX));
        m_objTextFieldWhitePointY->setText(QString::asprintf("%0.4f", defaultManualWhitepointY));
        // A changed value makes setValue() emit valueChanged at once, so onColorTempSliderMoved()
        // runs inside the call. The flag is up for just that time and marks the move as made by
        // code.
        m_isSettingSlider = true;
        m_colorTempSlider->setValue(m_tempValueOfColorTemperature);
        m_isSettingSlider = false;
        // Read back from the slider, which limits values to its range, so the target agrees with
        // what is shown.
        target.colorTemp = m_colorTempSlider->value();
        drawWhitePointInCIEChartWithCCT(static_cast<float>(target.colorTemp));
        updateTriangleAndSummary();
        updateSliderLabelValues();
    } else {
        m_tempValueOfColorTemperature = target.colorTemp;
        showManualWhitePointSwitch(true);
        target.bManualWhitePoint = true;
        useManualWhitePointXYEnableDisable(true);
        // Without the port or a result, the fields and the target's coordinates stay as they were.
        const auto point = m_ports.whitePointFromCCT
                               ? m_ports.whitePointFromCCT(static_cast<float>(m_colorTempSlider->value()))
                               : std::nullopt;
        if (point) {
            m_objTextFieldWhitePointX->setText(QString::asprintf("%0.4f", point->x));
            m_objTextFieldWhitePointY->setText(QString::asprintf("%0.4f", point->y));
            target.dManualWhitepointX = point->x;
            target.dManualWhitepointY = point->y;
        }
    }
    updateSummaryView();
    m_colorTempSlider->update();
}

// Ends manual mode only: the slider's value and the stored coordinates are left alone.
void CalibrationViewController::resetColorTemperature() {
    m_objCalibrationData->bManualWhitePoint = false;
    showManualWhitePointSwitch(false);
    useManualWhitePointXYEnableDisable(false);
    m_colorTempSlider->setEnabled(true);
    m_colorTempSlider->setKnobHidden(false);
}

void CalibrationViewController::resetGammaOptions() {
    if (!isGammaOptionsSupported()) return;
    // The power-law entry, found by its code wherever the model lists it.
    for (int i = 1; i < m_objPopUpButtonGammaOptions->numberOfItems(); ++i) {
        const QAction* item = m_objPopUpButtonGammaOptions->itemAtIndex(i);
        if (item != nullptr && item->data().toInt() == kGammaOptionPower) {
            m_objPopUpButtonGammaOptions->selectItemAtIndex(i);
            m_objPopUpButtonGammaOptions->setTitle(item->text());
            rememberShownTitle(*m_objPopUpButtonGammaOptions);
            break;
        }
    }
    // Set even when the list has no such entry, so the target holds the power-law option either
    // way.
    m_objCalibrationData->iGammaOption = kGammaOptionPower;
    setAdvanceGammaValue();
}

// Focus leaves the text fields first, and nothing is reset while the app is still initialising. A
// monitor with picture modes resets its gamut by way of the mode, others directly.
void CalibrationViewController::onResetBtnClicked() {
    removeFocusForTextField();
    if (m_ports.readIsAppInitInProgress && m_ports.readIsAppInitInProgress()) return;
    m_fPreviousAdvanceGamma = 0.0F;
    if (isPictureModeMonitor()) {
        updatePictureModes(true);
    } else {
        updateColorGamut(true);
    }
    resetColorTemperature();
    resetGammaOptions();
}

}  // namespace app::setup
