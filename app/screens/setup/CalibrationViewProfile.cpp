// The standard tab's gamut taken from an ICC profile.
#include <QWidget>

#include "platform/Logger.h"
#include "screens/setup/CalibrationViewController.h"
#include "screens/setup/PopUpRule.h"
#include "screens/setup/ProfileGamutLoader.h"
#include "widgets/KestPopUpButton.h"
#include "shell/hub/UIManager.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"

namespace app::setup {

namespace {
constexpr float kDicomProfileGamma = 3.0F;
}  // namespace

void CalibrationViewController::openLoadProfileSheet() {
    if (!m_ports.chooseProfile) return;
    setTrackingState(false);
    const QString folder = QString::fromStdString(m_ports.profileFolder ? m_ports.profileFolder() : std::string());
    m_ports.chooseProfile(m_view->window(), folder, [this](std::optional<QString> file) {
        setTrackingState(true);
        if (!file) {
            restoreGamutEntry();
            return;
        }
        const auto description = m_ports.describeProfile ? m_ports.describeProfile(file->toStdString()) : std::nullopt;
        const QString title = description ? QString::fromStdString(*description) : QString();
        LV_LOG("Open Profile Name = %s", title.toUtf8().constData());
        if (!applyProfileEntry(*file, title)) {
            // A file this tab does not take (refused, or a DICOM profile the
            // DICOM tab takes) is neither listed nor shown nor kept for a
            // rebuild: the pop-up would name a gamut the target does not hold,
            // and a rebuild would open the DICOM tab again.
            restoreGamutEntry();
            return;
        }
        m_cCustomProfilePath = *file;
        // The list shows the chosen file's own entry, which becomes the one a cancel returns to.
        fillGamutList(kProfileGamut, title, *file);
    });
}

bool CalibrationViewController::applyProfileEntry(const QString& path, const QString& title) {
    if (!updateColorGamutWithProfile(path)) return false;
    m_profileDescription = title;
    m_profilePath = path;
    return true;
}

void CalibrationViewController::setTrackingState(bool on) {
    if (m_ports.enableWindowTracking) m_ports.enableWindowTracking(on);
    for (KestTextFieldPointer field : {m_RedXValue, m_RedYValue, m_GreenXValue, m_GreenYValue, m_BlueXValue, m_BlueYValue}) {
        field->setHoverTracking(on);
    }
    m_gammaSlider->setHoverTracking(on);
    m_colorTempSlider->setHoverTracking(on);
}

void CalibrationViewController::restoreGamutEntry() {
    if (iColorGamutIndex < 1) {
        // The gamut in force has no entry: its title, nothing selected.
        m_ColorGamutComboBox->selectItemAtIndex(-1);
        m_ColorGamutComboBox->setTitle(gamutTitle(m_objCalibrationData->colorGamut));
    } else {
        m_ColorGamutComboBox->selectItemAtIndex(iColorGamutIndex);
        m_ColorGamutComboBox->setTitle(m_ColorGamutComboBox->itemTitleAtIndex(iColorGamutIndex));
    }
    rememberShownTitle(*m_ColorGamutComboBox);
}

bool CalibrationViewController::updateColorGamutWithProfile(const QString& path) {
    if (path.isEmpty()) return false;
    const auto profile = readProfileGamut(path.toStdString(), m_ports.parseProfile);
    if (!profile) return false;
    const auto kelvin = wholeKelvin(profile->fCCT);
    if (!kelvin) {
        platform::log::plain("Profile %s has a white of no colour temperature (%g K); not used",
                             path.toUtf8().constData(), static_cast<double>(profile->fCCT));
        return false;
    }
    if (m_ports.isLastCalibration3DLUT && m_ports.isLastCalibration3DLUT() && m_ports.open3DLUTTabView) {
        m_ports.open3DLUTTabView();
    }
    const bool dicomMonitor = m_ports.isCurrentMonitorSupportsDicom && m_ports.isCurrentMonitorSupportsDicom();
    if (profile->fGamma == kDicomProfileGamma && dicomMonitor) {
        if (m_ports.openDICOMTabView) m_ports.openDICOMTabView(static_cast<std::int32_t>(profile->fLuminance));
        return false;
    }
    updateBrightnessSlider(true);
    MainViewData& target = *m_objCalibrationData;
    const std::int32_t limit = m_ports.brightnessLimit ? m_ports.brightnessLimit() : 0;
    target.brightness = limit != 0 ? limit : static_cast<std::int32_t>(profile->fLuminance);
    if (m_brightnessSliderViewController) m_brightnessSliderViewController->updateSliderValue(modelName(), target.brightness);
    m_cDefaultBrightnessValueOnSlider = target.brightness;

    m_isSettingSlider = true;
    m_colorTempSlider->setValue(*kelvin);
    m_isSettingSlider = false;
    target.colorTemp = *kelvin;
    // A DICOM profile (gamma 3.0) here, or any above it, gets the default exponent.
    const float gamma = profile->fGamma < kDicomProfileGamma ? profile->fGamma : kDefaultGamma;
    setGammaSliderValue(gamma);
    target.gamma = gamma;
    target.colorGamut = kProfileGamut;
    lend();
    const float primaries[6] = {profile->fRedX, profile->fRedY, profile->fGreenX, profile->fGreenY, profile->fBlueX, profile->fBlueY};
    KestTextFieldPointer fields[6] = {m_RedXValue, m_RedYValue, m_GreenXValue, m_GreenYValue, m_BlueXValue, m_BlueYValue};
    for (std::size_t i = 0; i < 6; ++i) fields[i]->setText(QString::asprintf("%0.4f", static_cast<double>(primaries[i])));
    drawWhitePointInCIEChartWithCCT(profile->fCCT);
    updateTriangleAndSummary();
    updateSliderLabelValues();
    enableRGBFields(true);
    return true;
}

}  // namespace app::setup
