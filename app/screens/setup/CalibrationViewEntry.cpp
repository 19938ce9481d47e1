// The standard tab's typed values: the fields' validator, what an accepted
// value changes, and the end of text entry.
#include <algorithm>
#include <array>
#include <cmath>

#include <QLabel>

#include "engine/values/WhitePointTriangle.h"
#include "platform/Logger.h"
#include "report/KestCIChartView.h"
#include "screens/setup/CalibrationViewController.h"
#include "screens/setup/EntryValidator.h"
#include "screens/setup/SetupTabCommon.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"

namespace app::setup {

namespace {
// Connects the typed fields to the target: an accepted value goes from the validator to the slider
// or triangle, then to m_objCalibrationData, and from there to the chart and summary. Brightness
// is stored as the slider reports it, while a white point is stored as typed and also moves the
// temperature slider if a temperature can be found for it. Clicking a slider or moving the pointer
// over it ends text entry, except that the pointer alone leaves a white point coordinate being
// edited. The validator has to be attached after the fields exist.
constexpr int kContrastDigits = 5;
}  // namespace

void CalibrationViewController::attachEntryValidator() {
    m_entryValidator = new EntryValidator([this] { return m_hub.getCurrentUIState() == eUIState1DLUTTab; }, m_view.get());
    m_entryValidator->addBrightnessField(*m_BrightnessTextField, [this](const BrightnessRequest& request) {
        updateBrigntessSliderWithVal(request.value, request.excludeBoundary);
    });
    m_entryValidator->addDigitsField(*m_objContrastRatioWhiteTextField, kContrastDigits);
    // Each chromaticity field keeps its own last accepted digits.
    for (KestTextFieldPointer field : {m_RedXValue, m_RedYValue, m_GreenXValue, m_GreenYValue, m_BlueXValue, m_BlueYValue}) {
        // A primary commits while it is typed; the end of editing only repairs the text.
        m_entryValidator->addChromaticityField(*field, field->objectName().toStdString(), [this](bool ending) {
            if (!ending) updateTriangleAndSummary();
        });
    }
    const std::array<QLineEdit*, 6> primaries = {m_RedXValue, m_RedYValue, m_GreenXValue, m_GreenYValue, m_BlueXValue, m_BlueYValue};
    // The group takes its texts from the target's stored primaries, in the same order as the
    // fields above, and each notice checks again whether calibration may start.
    m_entryValidator->groupAsPrimaries(
        primaries,
        [this] { return primaryTextsOf(m_objCalibrationData->targetCoords); },
        [this](bool) { updateCalibrationButton(); });
    for (KestTextFieldPointer field : {m_objTextFieldWhitePointX, m_objTextFieldWhitePointY}) {
        m_entryValidator->addChromaticityField(*field, field->objectName().toStdString(),
                                               [this](bool ending) { updateCCTSliderForWhitePoint(ending); });
    }
    // The pair reads the target's manual white point when asked, not when attached, so it gives
    // the latest stored coordinates with four decimals: 0.3127 and 0.329 become "0.3127" and
    // "0.3290".
    m_entryValidator->pairAsWhitePoint(*m_objTextFieldWhitePointX, *m_objTextFieldWhitePointY, [this] {
        const MainViewData& target = *m_objCalibrationData;
        return std::pair(QString::asprintf("%0.4f", target.dManualWhitepointX),
                         QString::asprintf("%0.4f", target.dManualWhitepointY));
    });
}

// Without a controller, a slider or a usable value it returns early, and the target, field and
// summary stay as they were.
void CalibrationViewController::updateBrigntessSliderWithVal(std::int32_t value, bool shouldExculdeBoundary) {
    if (!m_brightnessSliderViewController) return;
    const std::string model = modelName();
    const app::widgets::KestSlider* slider = m_brightnessSliderViewController->readSliderForMonitorName(model);
    if (slider == nullptr) return;
    const auto clamped = typedBrightnessOnSlider(*slider, value, shouldExculdeBoundary);
    if (!clamped) return;
    m_brightnessSliderViewController->updateSliderValue(model, *clamped);
    // The value is read back after the slider has moved, and this reported value, not the typed
    // one, goes to the target and the field. They therefore agree even if the slider settles
    // elsewhere.
    const ReportedBrightness reported = m_brightnessSliderViewController->reportedValueOf(model);
    m_objCalibrationData->brightness = reported.value;
    m_cDefaultBrightnessValueOnSlider = reported.value;
    m_BrightnessTextField->setText(brightnessFieldText(reported.value));
    updateSummaryView();
    lend();
}

void CalibrationViewController::updateCCTSliderForWhitePoint(bool ending) {
    const double x = leadingNumber(m_objTextFieldWhitePointX->text());
    const double y = leadingNumber(m_objTextFieldWhitePointY->text());
    // If either field holds no number, nothing is stored; a half-typed pair cannot replace the
    // last white point.
    if (std::isnan(x) || std::isnan(y)) return;
    const ClrSpaceTraiangleCoords primaries = primariesFromFields();
    // The triangle test only writes to the log, once editing ends. A white point outside the
    // triangle is still taken below.
    if (ending) {
        const bool inside = app::values::isWhitePointInRGBTriangle(primaries, x, y);
        LV_LOG("White point (%.4f, %.4f) %s the primaries' triangle", x, y, inside ? "inside" : "outside");
    }
    // Without a temperature the slider and the target keep theirs.
    takeTemperatureOfWhitePoint(x, y);
    MainViewData& target = *m_objCalibrationData;
    // The temperature has been settled above and the coordinates are stored here, before the chart
    // and summary are redrawn from the target.
    target.whitePoint = {x, y};
    target.targetCoords = primaries;
    target.dManualWhitepointX = x;
    target.dManualWhitepointY = y;
    lend();
    if (m_ports.updateColorTriangle) m_ports.updateColorTriangle(primaries);
    redrawChart();
    updateSummaryView();
}

// Returns false and changes nothing if the port is not set, finds no temperature, or gives one
// that wholeKelvin does not accept.
bool CalibrationViewController::takeTemperatureOfWhitePoint(double x, double y) {
    const auto kelvin = m_ports.cctFromWhitePoint ? m_ports.cctFromWhitePoint(x, y) : std::nullopt;
    const auto whole = kelvin ? wholeKelvin(*kelvin) : std::nullopt;
    if (!whole) return false;
    // The flag marks the move as made by code, as in updateColorTempSlider, and is dropped right
    // after setValue so later drags count as the user's.
    m_isSettingSlider = true;
    m_colorTempSlider->setValue(*whole);
    m_isSettingSlider = false;
    m_objCalibrationData->colorTemp = *whole;
    updateSliderLabelValues();
    return true;
}

void CalibrationViewController::removeFocusForTextField() {
    // The callback is the same one the brightness field's validator uses, so a value committed at
    // the end of entry takes the same path to slider and target.
    endTextEntry(*m_view, *m_BrightnessTextField,
                 [this](std::int32_t value, bool excludeBoundary) { updateBrigntessSliderWithVal(value, excludeBoundary); });
}

void CalibrationViewController::connectSliderGlue(app::widgets::KestSlider& slider) {
    // A click and the pointer are treated differently: the click goes straight to
    // removeFocusForTextField, while entering or leaving first checks the white point fields.
    connectSliderDelegate(slider, *m_view, [this] { sliderClicked(); }, [this] { mouseEnteredSlider(); },
                          [this] { mouseExitedSlider(); });
}

void CalibrationViewController::sliderClicked() { removeFocusForTextField(); }

void CalibrationViewController::sliderClickedBrightnessController() { removeFocusForTextField(); }

// The pointer over a slider never ends the editing of a white point coordinate.
void CalibrationViewController::endTextEntryUnlessWhitePointEdited() {
    if (isFieldBeingEdited(*m_objTextFieldWhitePointX) || isFieldBeingEdited(*m_objTextFieldWhitePointY)) return;
    removeFocusForTextField();
}

void CalibrationViewController::mouseEnteredSlider() { endTextEntryUnlessWhitePointEdited(); }

void CalibrationViewController::mouseExitedSlider() { endTextEntryUnlessWhitePointEdited(); }

void CalibrationViewController::enableRGBFields(bool enable) {
    for (KestTextFieldPointer field : {m_RedXValue, m_RedYValue, m_GreenXValue, m_GreenYValue, m_BlueXValue, m_BlueYValue}) {
        // Only editing is switched. A disabled field keeps its text, and primariesFromFields still
        // reads it.
        field->setEnabled(enable);
    }
}

}  // namespace app::setup
