/*
 * Runs the setup tab for a DICOM calibration, with the gamma held at kDICOMGamma. Construction
 * builds the view, the target record, the brightness slider child and the observers, and then
 * fills everything through initializeView(true). After that, brightness notifications update the
 * preview, the labels and the record, and lend() passes the record to the hub. The record is the
 * state the methods share, so a method that changes it lends it when the hub has to know.
 */
#include "screens/setup/DICOMViewController.h"

#include <cmath>

#include <QLabel>
#include <QPushButton>

#include "shell/Ports.h"
#include "models/MonitorModelInformation.h"
#include "platform/Logger.h"
#include "report/KestCIChartView.h"
#include "screens/setup/SetupImages.h"
#include "screens/setup/SetupLayoutKit.h"
#include "screens/setup/SetupTexts.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"
#include "widgets/Localiser.h"

namespace app::setup {

namespace {
// The chromaticity the white point starts from when the engine cannot convert 6500 K.
constexpr ChromaticityPoint kD65Start{0.312700003, 0.328999996};
}  // namespace

// The body uses m_ports, since the parameter has been moved from by then.
DICOMViewController::DICOMViewController(UIManager& hub, app::shell::PreferenceManager& preferences, SetupTabPorts ports)
    : m_hub(hub), m_preferences(preferences), m_ports(std::move(ports)) {
    ports::audit("setup::SetupTabPorts", m_ports);
    viewDidLoad();
}

// Observers go first, so no notification reaches a tab that is being taken down. The slider child
// loses its delegate before it is destroyed and so cannot call back into this object.
DICOMViewController::~DICOMViewController() {
    removeObserver();
    if (m_brightnessSliderViewController) m_brightnessSliderViewController->setDelegate(nullptr);
    m_brightnessSliderViewController.reset();
}

QWidget* DICOMViewController::view() { return m_view.get(); }

// Adding and removing observers and the slider child all go through here, which keeps them on one
// centre.
platform::NotificationCenter& DICOMViewController::center() const {
    return m_ports.center != nullptr ? *m_ports.center : platform::NotificationCenter::defaultCenter();
}

// Empty both when there is no engine and when the engine knows no model name.
std::string DICOMViewController::modelName() const {
    const IEngineFacadeQueries* engine = m_hub.engineFacade();
    if (engine == nullptr) return {};
    return engine->currentMonitorModelName().value_or(std::string());
}

bool DICOMViewController::isPictureModeMonitor() const {
    return m_hub.getCurrentMonitorProfileInfo().bIsSelectPictureModeSupported;
}
bool DICOMViewController::isWhitePointEditSupported() const {
    return m_hub.getCurrentMonitorProfileInfo().bIsEnableWhitepointTextBoxDICOMTab;
}
bool DICOMViewController::isContrastRatioSupported() const {
    return m_hub.getCurrentMonitorProfileInfo().bIsEnablebContrastRatioSelectionDICOMTab;
}

void DICOMViewController::lend() { m_hub.updateCurrentCalibrationData(m_objCalibrationData); }

// 0 also means that there is no slider child, or that it has no slider for this model.
std::int32_t DICOMViewController::sliderValue() const {
    if (!m_brightnessSliderViewController) return 0;
    const auto* slider = m_brightnessSliderViewController->readSliderForMonitorName(modelName());
    return slider != nullptr ? slider->value() : 0;
}

void DICOMViewController::viewWillDisappear() {
    m_ObjCalibrationButton->resetButtonState();
    m_ObjResetButton->resetButtonState();
}

// The order matters: the view supplies the host for the slider child, and initializeView() needs
// the record, the outlets and the slider to exist.
void DICOMViewController::viewDidLoad() {
    buildView();
    onDisappearing(*m_view, [this] { viewWillDisappear(); });
    m_objCalibrationData = std::make_shared<MainViewData>();
    // The slider child lives as long as the tab; it posts under the tab's name only.
    m_brightnessSliderViewController = std::make_unique<BrightnessSliderViewController>(
        brightnessSliderPorts(m_hub, center(), kName, m_ports), m_BrightnessSliderView);
    m_brightnessSliderViewController->setDelegate(this);
    m_objCalibrationData->bManualWhitePoint = false;
    addObserver();
    m_BrightnessValue->setHoverTracking(false);
    iLastSelectedContrastRatioOption = 0;
    attachEntryValidator();
    initializeView(true);
}

// The callbacks hold this, so removeObserver() has to run before the tab is gone; the destructor
// sees to it.
void DICOMViewController::addObserver() {
    m_observers.add(
        center(), kName, [this] { updateCalibratorListPopUp(); },
        [this](std::int32_t brightness) { onBrightnessChanges(brightness); },
        [this] { updateConfigureReservationButtonState(); }, [this] { removeFocusForTextField(); });
}

void DICOMViewController::removeObserver() { m_observers.remove(center()); }

void DICOMViewController::enableTracking(bool on) {
    m_ObjCalibrationButton->setHoverTracking(on);
    m_ObjResetButton->setHoverTracking(on);
    m_CalibratorListPopUp->setTracking(on);
}

// With reset everything starts from the defaults; without it a manual white point survives.
// Nothing happens unless the DICOM menu is the current one.
void DICOMViewController::initializeView(bool reset) {
    if (m_hub.getCurrentCalibrationMenuType() != eCalibrationMenuDICOM) return;
    MainViewData& target = *m_objCalibrationData;
    // Holds the user's white point aside, because the conversion of the default temperature
    // further down overwrites the same two members.
    ChromaticityPoint kept{0.0, 0.0};
    if (!reset && target.bManualWhitePoint) kept = {target.dManualWhitepointX, target.dManualWhitepointY};
    if (reset) target.bManualWhitePoint = false;
    target.colorTemp = kDefaultColorTemperature;
    target.gamma = kDICOMGamma;
    // The non-DICOM conversion; the slider placement below replaces it.
    const std::int32_t position = sliderValue();
    // Without the port the slider's position itself serves as the brightness.
    target.brightness = m_ports.actualBrightness ? m_ports.actualBrightness(position, modelName()) : position;
    showBrightness(target.brightness);

    updateBrightnessSlider(reset);
    updatePictureModes(reset);
    updateColorGamut();
    updateCalibratorListPopUp();
    updateCalibrationMode();

    // Set after the updates above, so that the preview shows the brightness they leave in the
    // target.
    m_sPreviewValues = {static_cast<float>(target.brightness), static_cast<float>(kDefaultColorTemperature), kDICOMGamma};
    updatePreview();
    updateConfigureReservationButtonState();

    // If no conversion is available, the coordinates already in the target stay.
    if (const auto point = m_ports.whitePointFromCCT ? m_ports.whitePointFromCCT(static_cast<float>(target.colorTemp))
                                                     : std::nullopt) {
        target.dManualWhitepointX = point->x;
        target.dManualWhitepointY = point->y;
    }

    if (isWhitePointEditSupported()) {
        // Without a reset the switch and the typed text stay as the user left them.
        if (reset) {
            showManualWhitePointSwitch(false);
            useManualWhitePointXYEnableDisable(false);
            m_objTextFieldWhitePointX->setText(QString::asprintf("%0.4f", target.dManualWhitepointX));
            m_objTextFieldWhitePointY->setText(QString::asprintf("%0.4f", target.dManualWhitepointY));
        }
        applyManualWhitePointTitle();
        // The height goes together with show() and hide(): 24 for the visible row, 0 for the
        // hidden one.
        m_constraintWhitePointXYBaseViewHeight = 24;
        m_objViewWhitePointXYBase->show();
    } else {
        m_constraintWhitePointXYBaseViewHeight = 0;
        m_objViewWhitePointXYBase->hide();
    }

    // Puts the saved point back and derives the temperature from it, dropping the fraction: 6503.9
    // K becomes 6503. If the port gives no temperature, the default set earlier stays.
    if (target.bManualWhitePoint && !reset) {
        target.dManualWhitepointX = kept.x;
        target.dManualWhitepointY = kept.y;
        target.whitePoint = kept;
        lend();
        if (const auto kelvin = m_ports.cctFromWhitePoint ? m_ports.cctFromWhitePoint(kept.x, kept.y) : std::nullopt) {
            target.colorTemp = static_cast<std::int32_t>(std::trunc(*kelvin));
        }
    }

    if (isContrastRatioSupported()) {
        m_ContrastRatioCustomView->show();
        updateContrastRatioOptions(reset);
    } else {
        m_ContrastRatioCustomView->hide();
    }
}

// The field gets the bare number and the summary adds the unit: 120 shows as "120" and "120
// cd/m²".
void DICOMViewController::showBrightness(std::int32_t brightness) {
    m_BrightnessValue->setText(QString::number(brightness));
    m_summaryBrightnessLabel->setText(QString::number(brightness) + QStringLiteral(" cd/m²"));
}

// Registered in addObserver() as the brightness callback. The preview, the labels and the target
// all take the same value, and the target is lent last.
void DICOMViewController::onBrightnessChanges(std::int32_t brightness) {
    m_sPreviewValues.fBrightness = static_cast<float>(brightness);
    showBrightness(brightness);
    updatePreview();
    m_objCalibrationData->brightness = brightness;
    lend();
}

void DICOMViewController::updatePreview() {
    showPreview(*m_previewImage, m_ports, kDICOMPreviewImageName, m_sPreviewValues);
}

// The one white point serves as both points of the chart and the one triangle as both triangles.
void DICOMViewController::drawChart(ChromaticityPoint white) {
    const QPointF point(white.x, white.y);
    m_CIEChartView->updateCIChart(point, true, m_cCIEChartTriangleValue, true, point, false, m_cCIEChartTriangleValue,
                                  false);
}

// Puts the tab on its default brightness, temperature and gamma. The slider is moved first because
// the position and the reported brightness are read from it afterwards.
void DICOMViewController::manualColorGamutSelected() {
    const std::string model = modelName();
    if (m_brightnessSliderViewController) {
        m_brightnessSliderViewController->updateSliderValue(model, m_cDefaultBrightnessValueOnSlider);
    }
    const std::int32_t position = sliderValue();
    m_sPreviewValues = {static_cast<float>(position), static_cast<float>(kDefaultColorTemperature), kDICOMGamma};
    // Zeroed here, and the same empty triangle then goes to the target, the colour triangle port
    // and the chart.
    m_cCIEChartTriangleValue = {};
    // Stays in use when the port is absent or gives no point for the default temperature.
    ChromaticityPoint white = kD65Start;
    if (m_ports.whitePointFromCCT) {
        if (const auto point = m_ports.whitePointFromCCT(static_cast<float>(kDefaultColorTemperature))) white = *point;
    }
    MainViewData& target = *m_objCalibrationData;
    // The slider's position stands for the reported brightness (100 is 120 on one model).
    target.brightness = m_brightnessSliderViewController ? m_brightnessSliderViewController->reportedValueOf(model).value
                                                         : position;
    target.colorTemp = kDefaultColorTemperature;
    target.gamma = kDICOMGamma;
    target.targetCoords = m_cCIEChartTriangleValue;
    target.whitePoint = white;
    lend();
    if (m_ports.updateColorTriangle) m_ports.updateColorTriangle(m_cCIEChartTriangleValue);
    showBrightness(m_cDefaultBrightnessValueOnSlider);
    drawChart(white);
    updatePreview();
}

}  // namespace app::setup
