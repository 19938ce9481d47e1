/*
 * Keeps one shared calibration target in step with the tab's controls and lends it to the hub.
 * Construction builds the view, adds the observers, seeds the target from the sliders and then
 * runs a resetting initializeView. That rebuild either restores the saved calibration after a
 * picture mode change or refills the controls one after another. Later slider moves and brightness
 * posts write the target first, then the labels, summary or chart that are drawn from it.
 * m_isSettingSlider marks slider changes made by the code, so the move handlers don't take them
 * for the user's.
 */
#include "screens/setup/CalibrationViewController.h"

#include <cmath>

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "shell/Ports.h"
#include "engine/values/OptionTables.h"
#include "engine/values/PictureModeTable.h"
#include "models/MonitorModelInformation.h"
#include "platform/Logger.h"
#include "report/KestCIChartView.h"
#include "screens/setup/PopUpRule.h"
#include "screens/setup/SetupImages.h"
#include "screens/setup/SetupLayoutKit.h"
#include "screens/setup/SetupTexts.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"
#include "widgets/Localiser.h"

namespace app::setup {

using app::widgets::localizedString;

CalibrationViewController::CalibrationViewController(UIManager& hub, app::shell::PreferenceManager& preferences,
                                                     SetupTabPorts ports)
    : m_hub(hub), m_preferences(preferences), m_ports(std::move(ports)) {
    ports::audit("setup::SetupTabPorts", m_ports);
    viewDidLoad();
}

CalibrationViewController::~CalibrationViewController() {
    // The observers' callbacks capture this tab, so they are removed while all its members still
    // exist. The brightness controller then loses its delegate, which is this object, and is
    // destroyed before m_view so that it can disconnect from sliders that are still alive.
    removeObserver();
    if (m_brightnessSliderViewController) m_brightnessSliderViewController->setDelegate(nullptr);
    m_brightnessSliderViewController.reset();
}

QWidget* CalibrationViewController::view() { return m_view.get(); }

platform::NotificationCenter& CalibrationViewController::center() const {
    // The brightness slider falls back to the same default centre, so with no centre given on
    // either side its posts still arrive here.
    return m_ports.center != nullptr ? *m_ports.center : platform::NotificationCenter::defaultCenter();
}

// An empty name stands both for no engine and for an engine that knows no model; callers pass it
// on as it is.
std::string CalibrationViewController::modelName() const {
    const IEngineFacadeQueries* engine = m_hub.engineFacade();
    if (engine == nullptr) return {};
    return engine->currentMonitorModelName().value_or(std::string());
}

bool CalibrationViewController::isGammaOptionsSupported() const {
    // This flag and the three below are read from the hub's current profile at each call, so a
    // rebuild after a monitor change goes by the new monitor.
    return m_hub.getCurrentMonitorProfileInfo().bIsGammaSelectionSupportedInCalibrationTab;
}
bool CalibrationViewController::isWhitePointEditSupported() const {
    return m_hub.getCurrentMonitorProfileInfo().bIsEnableWhitepointTextBoxCalibrationTab;
}
bool CalibrationViewController::isContrastRatioSupported() const {
    return m_hub.getCurrentMonitorProfileInfo().bIsEnablebContrastRatioSelectionCalibrationTab;
}
bool CalibrationViewController::isPictureModeMonitor() const {
    return m_hub.getCurrentMonitorProfileInfo().bIsSelectPictureModeSupported;
}

void CalibrationViewController::lend() { m_hub.updateCurrentCalibrationData(m_objCalibrationData); }

void CalibrationViewController::setGammaSliderValue(float gamma) {
    m_isSettingSlider = true;
    // The slider holds whole steps of gamma times kGammaSliderScale. Rounding matters because a
    // float product can land just below a whole step, and truncation would then lose that step.
    // The flag stops onGammaSliderMoved from writing the value back into the target.
    m_gammaSlider->setValue(static_cast<int>(std::lround(gamma * kGammaSliderScale)));
    m_isSettingSlider = false;
}

float CalibrationViewController::gammaSliderValue() const {
    return static_cast<float>(m_gammaSlider->value()) / static_cast<float>(kGammaSliderScale);
}

void CalibrationViewController::viewWillDisappear() {
    m_ColorGamutComboBox->unHighlightPopUpButtonUI();
    m_ObjCalibrationButton->resetButtonState();
    m_ObjResetButton->resetButtonState();
}

void CalibrationViewController::viewDidLoad() {
    // Everything below uses the controls, so they have to be built first; the target must likewise
    // exist before the observers are added, as their callbacks write to it.
    buildView();
    onDisappearing(*m_view, [this] { viewWillDisappear(); });
    attachEntryValidator();
    m_cBrightnessSlider = nullptr;
    m_fPreviousAdvanceGamma = 0.0F;
    m_objCalibrationData = std::make_shared<MainViewData>();
    iLastSelectedContrastRatioOption = 0;
    addObserver();

    MainViewData& target = *m_objCalibrationData;
    const std::string model = modelName();
    std::int32_t sliderBrightness = 0;
    if (m_brightnessSliderViewController) {
        if (const auto* slider = m_brightnessSliderViewController->readSliderForMonitorName(model)) {
            sliderBrightness = slider->value();
        }
    }
    // The port turns a slider position into a brightness; without it the position itself is taken,
    // or 0 when there is no slider.
    target.brightness = m_ports.actualBrightness ? m_ports.actualBrightness(sliderBrightness, model) : sliderBrightness;
    target.colorTemp = m_colorTempSlider->value();
    target.gamma = gammaSliderValue();
    m_gammaSlider->setKnobHidden(false);
    target.bManualWhitePoint = false;
    m_gammaSlider->update();
    m_tempValueOfColorTemperature = target.colorTemp;
    // Comes last because it needs the controls, the target and the observers. If another menu is
    // current it returns at once, and the target keeps the values seeded above.
    initializeView(true);
}

void CalibrationViewController::addObserver() {
    m_observers.add(
        center(), kName, [this] { updateCalibratorListPopUp(); },
        [this](std::int32_t brightness) { onBrightnessChangesNotification(brightness); },
        [this] { updateConfigureReservationButtonState(); }, [this] { removeFocusForTextField(); });
}

void CalibrationViewController::removeObserver() { m_observers.remove(center()); }

void CalibrationViewController::enableTracking(bool on) {
    m_ObjCalibrationButton->setHoverTracking(on);
    m_ColorGamutComboBox->setTracking(on);
    m_CalibratorListPopUp->setTracking(on);
    m_ObjResetButton->setHoverTracking(on);
}

void CalibrationViewController::initializeView(bool reset) {
    if (m_hub.getCurrentCalibrationMenuType() != eCalibrationMenu1DLUT) return;
    MainViewData& target = *m_objCalibrationData;
    const IEngineFacadeQueries* engine = m_hub.engineFacade();
    const auto saved = m_hub.ReadCalibrationDataMultiEDID();
    // The saved calibration is restored only if the engine reports a picture mode change after a
    // successful calibration or validation and the record is of the standard mode. With no engine,
    // no record or another mode, the ordinary rebuild runs.
    const bool pictureModeChanged = engine != nullptr && (engine->isPictureModeChangeOnCalibrationSuccess() ||
                                                          engine->isPictureModeChangeOnValidationSuccess());
    if (pictureModeChanged && saved && saved->calibrationMode == kStandardCalibrationMode) {
        InitailzeViewForMultiEDID();
    } else {
        // The typed white point is copied before the controls are refilled, so that the end of
        // this branch can put back exactly that pair whatever the refills do to the target.
        double kx = 0.0;
        double ky = 0.0;
        if (!reset && target.bManualWhitePoint) {
            kx = target.dManualWhitepointX;
            ky = target.dManualWhitepointY;
        }
        if (reset) {
            target.bManualWhitePoint = false;
            // The model's defaults replace any exponent kept for power law.
            m_fPreviousAdvanceGamma = 0.0F;
        }

        updateCalibratorListPopUp();
        updateBrightnessSlider(reset);
        updateColorTempSlider(reset);
        updateGammaSlider(reset);
        updatePictureModes(reset);
        updateColorGamut(reset);
        // Reads the target and, for the gamma text, the gamma slider and option title, so it has
        // to follow the fills above.
        updateSliderLabelValues();
        updateTriangleAndSummary();
        updateConfigureReservationButtonState();
        updateCalibrationMode();

        if (isGammaOptionsSupported()) setAdvanceGammaValue();

        if (isWhitePointEditSupported()) {
            // Only a reset returns the tab to choosing by temperature, with the switch off and the
            // slider enabled. Otherwise this block leaves the switch and fields alone and renews
            // just the title.
            if (reset) {
                showManualWhitePointSwitch(false);
                useManualWhitePointXYEnableDisable(false);
                m_colorTempSlider->setEnabled(true);
                m_colorTempSlider->setKnobHidden(false);
                m_objTextFieldWhitePointX->setText(QString::asprintf("%0.4f", target.dManualWhitepointX));
                m_objTextFieldWhitePointY->setText(QString::asprintf("%0.4f", target.dManualWhitepointY));
            }
            applyManualWhitePointTitle();
            m_objViewWhitePointXYBase->show();
        } else {
            m_objViewWhitePointXYBase->hide();
        }

        // Puts the kept pair into both the manual values and the white point before
        // updateWhitePointXYValue, which copies the white point into the remembered defaults and
        // prints the fields. A typed 0.3000, 0.3100 therefore survives the rebuild, and the
        // temperature is then derived from it, not the other way round.
        if (target.bManualWhitePoint && !reset) {
            target.dManualWhitepointX = kx;
            target.dManualWhitepointY = ky;
            target.whitePoint = {kx, ky};
            lend();
            updateWhitePointXYValue();
            // A failed conversion keeps the temperature the rebuild left.
            if (!takeTemperatureOfWhitePoint(kx, ky)) {
                platform::log::plain("No colour temperature for the white point (%.4f, %.4f); kept %d K", kx, ky,
                                     target.colorTemp);
            }
        }
    }

    // Stands outside the branches above, so the contrast controls are set after a restore as well
    // as after an ordinary rebuild.
    if (isContrastRatioSupported()) {
        m_ContrastRatioCustomView->show();
        updateContrastRatioOptions(reset);
    } else {
        m_ContrastRatioCustomView->hide();
    }
}

void CalibrationViewController::InitailzeViewForMultiEDID() {
    const auto saved = m_hub.ReadCalibrationDataMultiEDID();
    if (!saved) return;
    MainViewData& target = *m_objCalibrationData;
    // Assigns into the existing object instead of replacing the pointer, so whoever holds the
    // pointer from target() sees the restored values.
    target = *saved;
    const QString mode = app::values::findStringForPictureMode(target.PictureMode);
    m_PictureModeComboBox->selectItemWithTitle(mode);
    m_PictureModeComboBox->setTitle(mode);
    rememberShownTitle(*m_PictureModeComboBox);

    m_cDefaultBrightnessValueOnSlider = target.brightness;
    if (m_brightnessSliderViewController) {
        // This call posts nothing, so onBrightnessChangesNotification does not run and the
        // brightness field and summary are filled by hand below.
        m_brightnessSliderViewController->updateSliderValue(modelName(), m_cDefaultBrightnessValueOnSlider);
    }
    m_BrightnessTextField->setText(brightnessFieldText(target.brightness));
    m_summaryBrightnessValue->setText(brightnessSummaryText(target.brightness));

    // Without the flag setValue would run onColorTempSliderMoved, which looks up a white point for
    // the temperature and would overwrite the restored one.
    m_isSettingSlider = true;
    m_colorTempSlider->setValue(target.colorTemp);
    m_isSettingSlider = false;
    m_summaryColorTempValue->setText(QString::number(target.colorTemp) + QStringLiteral(" °K"));
    m_colorTempTextField->setText(QString::number(target.colorTemp));

    m_gammaTextField->setText(QString::asprintf("%.2f", static_cast<double>(target.gamma)));
    m_summaryGammaValue->setText(QString::asprintf("%0.2f", static_cast<double>(target.gamma)));
    // The restored gamma is the slider's own (under a tone-curve option it is
    // the option's code), so no exponent is kept aside for power law.
    m_fPreviousAdvanceGamma = 0.0F;
    // Under a tone-curve option the slider is placed at that option's fixed code; only otherwise
    // does the restored gamma decide its position.
    if (target.iGammaOption == kGammaOptionSRGB) {
        setGammaSliderValue(kSRGBGammaCode);
    } else if (target.iGammaOption == kGammaOptionBT1886) {
        setGammaSliderValue(kBT1886GammaCode);
    } else {
        setGammaSliderValue(target.gamma);
    }

    showManualWhitePointSwitch(target.bManualWhitePoint);
    useManualWhitePointXYEnableDisable(target.bManualWhitePoint);
    if (!target.bManualWhitePoint) {
        m_colorTempSlider->setEnabled(true);
        m_colorTempSlider->setKnobHidden(false);
    }
    m_objTextFieldWhitePointX->setText(QString::asprintf("%0.4f", target.dManualWhitepointX));
    m_objTextFieldWhitePointY->setText(QString::asprintf("%0.4f", target.dManualWhitepointY));
}

void CalibrationViewController::onBrightnessChangesNotification(std::int32_t brightness) {
    // The target is written before the summary is refreshed and the hub is told. The slider is
    // left alone, as the post came from it.
    m_objCalibrationData->brightness = brightness;
    m_cDefaultBrightnessValueOnSlider = brightness;
    m_BrightnessTextField->setText(brightnessFieldText(brightness));
    updateSummaryView();
    lend();
}

void CalibrationViewController::onColorTempSliderMoved(int value) {
    if (m_isSettingSlider) return;
    // Stored before the next call, because drawWhitePointInCIEChartWithCCT lends the target; this
    // handler therefore needs no lend of its own.
    m_objCalibrationData->colorTemp = value;
    drawWhitePointInCIEChartWithCCT(static_cast<float>(value));
    updateSliderLabelValues();
    updateTriangleAndSummary();
}

void CalibrationViewController::onGammaSliderMoved(int value) {
    if (m_isSettingSlider) return;
    // A drag in power-law mode never reaches the tone-curve codes.
    if (value > kGammaDragMaximum && m_objCalibrationData->iGammaOption == kGammaOptionPower) {
        // The slider's own signal from this correction comes back into this handler and is turned
        // away by m_isSettingSlider.
        setGammaSliderValue(static_cast<float>(kGammaDragMaximum) / kGammaSliderScale);
    }
    // Read back from the slider and not taken from the argument, which may lie above the limit
    // just applied. With a limit of 300 and a scale of 100, say, a drag to 320 stores 3.0.
    m_objCalibrationData->gamma = gammaSliderValue();
    updateSliderLabelValues();
    updateSummaryView();
    lend();
}

void CalibrationViewController::updateSliderLabelValues() {
    const MainViewData& target = *m_objCalibrationData;
    m_BrightnessTextField->setText(brightnessFieldText(target.brightness));
    m_colorTempTextField->setText(QString::number(target.colorTemp));
    m_gammaTextField->setText(isGammaCodeShown() ? QString() : QString::asprintf("%.2f", static_cast<double>(target.gamma)));
    for (KestTextFieldPointer label : {m_gammaTextField, m_colorTempTextField, m_BrightnessTextField}) {
        label->setHoverTracking(false);
    }
}

bool CalibrationViewController::isGammaCodeShown() const {
    // Goes by the title the pop-up shows, not by the target's iGammaOption, so the title has to be
    // up to date before the labels are refreshed. A slider at 0 counts as showing no code, and the
    // number is then printed.
    const QString option = m_objPopUpButtonGammaOptions->title();
    return isGammaOptionsSupported() && m_gammaSlider->value() != 0 &&
           (option == QStringLiteral("BT.1886") || option == QStringLiteral("sRGB"));
}

// The target's white point changes only if the port gives one. Without the port or a result the
// old point stays, yet the target is still lent and the chart redrawn, since the caller may have
// changed the temperature.
void CalibrationViewController::drawWhitePointInCIEChartWithCCT(float kelvin) {
    const auto point = m_ports.whitePointFromCCT ? m_ports.whitePointFromCCT(kelvin) : std::nullopt;
    if (point) {
        m_objCalibrationData->whitePoint = *point;
    } else {
        platform::log::plain("No white point for %.0f K; the chart keeps (%.4f, %.4f)", static_cast<double>(kelvin),
                             m_objCalibrationData->whitePoint.x, m_objCalibrationData->whitePoint.y);
    }
    lend();
    redrawChart();
    updateWhitePointXYValue();
}

void CalibrationViewController::redrawChart() {
    // Everything drawn comes from the target, so a new white point or triangle has to be stored
    // there before this is called.
    const MainViewData& target = *m_objCalibrationData;
    const QPointF white(target.whitePoint.x, target.whitePoint.y);
    m_CIEChartView->updateCIChart(white, true, target.targetCoords, true, white, false, target.targetCoords, false);
}

void CalibrationViewController::updateWhitePointXYValue() {
    if (!isWhitePointEditSupported()) return;
    MainViewData& target = *m_objCalibrationData;
    // The defaults follow the white point even while the switch is on. With 0.3000, 0.3100 typed
    // and a white point of 0.3127, 0.3290, the defaults take the latter pair while the fields keep
    // the typed one.
    defaultManualWhitepointX = target.whitePoint.x;
    defaultManualWhitepointY = target.whitePoint.y;
    // With the switch on the fields hold the typed white point, which the
    // white of a temperature does not replace.
    if (!target.bManualWhitePoint) {
        target.dManualWhitepointX = target.whitePoint.x;
        target.dManualWhitepointY = target.whitePoint.y;
    }
    // The fields show four decimals while the target keeps full precision: 0.31271 is displayed as
    // 0.3127.
    m_objTextFieldWhitePointX->setText(QString::asprintf("%0.4f", target.dManualWhitepointX));
    m_objTextFieldWhitePointY->setText(QString::asprintf("%0.4f", target.dManualWhitepointY));
}

}  // namespace app::setup
