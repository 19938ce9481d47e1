#include "screens/placeholders/NamedPlaceholder.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "models/MonitorModelInformation.h"
#include "screens/setup/BrightnessSliderViewController.h"
#include "shell/hub/UIManager.h"

namespace app::placeholders {

// The labels and the layout are children of the root widget, which deletes them, so the plain
// label pointer is valid as long as the root is. The stretch at each end keeps the text centred
// vertically.
PlaceholderView::PlaceholderView(const std::string& name)
    : m_view(std::make_unique<QWidget>()), m_text(new QLabel(m_view.get())) {
    const QString title = QString::fromStdString(name);
    m_view->setObjectName(title);
    m_view->setAutoFillBackground(true);
    auto* heading = new QLabel(title, m_view.get());
    heading->setAlignment(Qt::AlignCenter);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setObjectName(QStringLiteral("text"));
    auto* layout = new QVBoxLayout(m_view.get());
    layout->addStretch();
    layout->addWidget(heading);
    layout->addWidget(m_text);
    layout->addStretch();
}

// Defined here because the header only forward-declares QWidget, and deleting it needs the full
// type.
PlaceholderView::~PlaceholderView() = default;

void PlaceholderView::setText(const QString& text) { m_text->setText(text); }

QString PlaceholderView::text() const { return m_text->text(); }

namespace {

constexpr std::int32_t kStandardCalibrationMode = 2;
constexpr std::int32_t kFallbackColorTemperature = 6500;
constexpr float kFallbackGamma = 2.2F;

}  // namespace

// The slider is a member declared after the view, so it is destroyed first, while its parent
// widget still exists.
SliderSetupPlaceholder::SliderSetupPlaceholder(UIManager& hub, platform::NotificationCenter& center,
                                               std::function<std::string()> edidModelName,
                                               std::function<std::int32_t()> calibratorType)
    : m_hub(hub), m_center(center), m_calibratorType(std::move(calibratorType)), m_view(kName) {
    app::setup::BrightnessSliderPorts ports;
    ports.center = &center;
    ports.tab = kTab;
    ports.updateBrightnessRange = [&hub](const BrightnessRangeInfo& range) { hub.updateBrightnessRange(range); };
    ports.edidModelName = std::move(edidModelName);
    m_slider = std::make_unique<app::setup::BrightnessSliderViewController>(std::move(ports), m_view.widget());
    // Below the name and the text line, centred.
    auto* layout = static_cast<QVBoxLayout*>(m_view.widget()->layout());
    // The layout holds stretch, name, text, stretch, so count() - 1 is 3 and the slider lands just
    // before the closing stretch. The cast relies on the view having been given a vertical box
    // layout.
    layout->insertWidget(layout->count() - 1, m_slider->view(), 0, Qt::AlignHCenter);
    m_observer = app::setup::observeBrightnessValueUpdated(center, kTab, [this](std::int32_t brightness, const std::string&) {
        m_target->brightness = brightness;
        showBrightness();
        lend();
    });
}

// The observer captures this object, so it is removed before the members it uses are destroyed.
SliderSetupPlaceholder::~SliderSetupPlaceholder() { m_center.removeObserver(m_observer); }

// Empty when the hub has no engine facade or the facade reports no model; the callers pass that
// empty name on.
std::string SliderSetupPlaceholder::modelName() const {
    const IEngineFacadeQueries* engine = m_hub.engineFacade();
    if (engine == nullptr) return {};
    return engine->currentMonitorModelName().value_or(std::string());
}

void SliderSetupPlaceholder::fillDefaults(const std::string& model) {
    using namespace app::models;
    const T_S_MONITOR_MODEL_INFORMATION record = m_hub.getCurrentMonitorProfileInfo();
    T_E_GAMUT_TYPE gamut = record.stGamutInfo.e1DLUTDefaultGamut;
    // A model without a default gamut is treated as sRGB, so the lookup below always asks for a
    // real gamut.
    if (gamut == GAMUT_NONE) gamut = GAMUT_SRGB;
    T_S_GAMUT_INFORMATION primaries;
    m_hub.readProfileManager().GetGamutInformation(gamut, primaries);

    // Filled separately and then assigned into the shared object, so fields not set here return to
    // their defaults and holders of the pointer see the new values.
    MainViewData target;
    target.brightness = m_slider->reportedValueOf(model).value;
    // Colour temperature and gamma fall back separately: a gamut with 6500 K but gamma 0 keeps its
    // temperature and takes 2.2.
    target.colorTemp = primaries.iColorTemperature > 0 ? primaries.iColorTemperature : kFallbackColorTemperature;
    target.gamma = primaries.fGamma > 0.0F ? primaries.fGamma : kFallbackGamma;
    target.targetCoords = {primaries.dRedX,   primaries.dRedY,  primaries.dGreenX,
                           primaries.dGreenY, primaries.dBlueX, primaries.dBlueY};
    target.whitePoint = {primaries.dWhiteX, primaries.dWhiteY};
    target.colorGamut = gamut;
    // Being nonzero, this also marks the target as filled, which initializeView tests for.
    target.calibrationMode = kStandardCalibrationMode;
    target.PictureMode = record.st1DLUTPictureModeInfo.e1DLUTDefaultPictureMode;
    target.calibratorInfo = m_calibratorType ? m_calibratorType() : 0;
    *m_target = target;
}

void SliderSetupPlaceholder::initializeView(bool reset) {
    const std::string model = modelName();
    m_slider->getBrightnessSliderForMonitorName(model, false);
    // Mode 0 means the target was never filled, so a first call with false still gets the defaults
    // and doesn't push an empty target's brightness onto the slider.
    if (reset || m_target->calibrationMode == 0) {
        fillDefaults(model);
    } else {
        // The slider shows the target; the target takes what the slider can show.
        m_slider->updateSliderValue(model, m_target->brightness);
        m_target->brightness = m_slider->reportedValueOf(model).value;
    }
    showBrightness();
    lend();
}

void SliderSetupPlaceholder::enableTracking(bool on) { m_slider->setTracking(on); }

void SliderSetupPlaceholder::showBrightness() {
    // The maximum is a special setting shown as a word; any other value is shown as a number, so
    // 120 reads "120 cd/m²".
    m_view.setText(m_target->brightness == app::setup::kMaximumBrightness
                       ? QStringLiteral("Max")
                       : QString::number(m_target->brightness) + QStringLiteral(" cd/m²"));
}

// Called after the target changes, from the slider's notification and at the end of
// initializeView.
void SliderSetupPlaceholder::lend() { m_hub.updateCurrentCalibrationData(m_target); }

}  // namespace app::placeholders
