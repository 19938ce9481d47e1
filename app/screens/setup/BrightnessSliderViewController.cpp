/*
 * Builds one slider per variant up front, stacks them in a single view and shows the one that the
 * model and mode call for. A move by the user runs from the slider's valueChanged through
 * onBrightnessChanges to a post stamped with the tab's name, which observeBrightnessValueUpdated
 * filters on. Changes made by the code raise m_isSettingValue around them, so the same signal
 * posts nothing. getBrightnessSliderForMonitorName stores the mode that later lookups use; until
 * it has run, they work as for a non-DICOM tab.
 */
#include "screens/setup/BrightnessSliderViewController.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QWidget>

#include "shell/Ports.h"
#include "widgets/KestSlider.h"

namespace app::setup {
namespace {

// The stack's fixed size in device-independent pixels: one slider row.
constexpr int kSliderWidth = 300;
constexpr int kSliderViewHeight = 30;

// Clamps before narrowing, because a bare cast would wrap: 70000 becomes 65535 here instead of
// 4464, and -5 becomes 0.
std::uint16_t rangeValue(int value) {
    return static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF));
}

}  // namespace

BrightnessSliderViewController::BrightnessSliderViewController(BrightnessSliderPorts ports, QWidget* parent)
    : m_ports(std::move(ports)), m_stack(new QStackedWidget(parent)) {
    ports::audit("BrightnessSliderPorts", m_ports);
    m_stack->setObjectName(QStringLiteral("BrightnessSliderViewController"));
    m_stack->setFixedSize(kSliderWidth, kSliderViewHeight);
    for (const BrightnessSliderShape& shape : brightnessSliderShapes()) {
        // The variant's numeric value is the index into both arrays, and variantOf relies on the
        // same mapping to turn an index back into a variant. A variant without a shape would leave
        // null pointers in its slots, which setTracking would dereference.
        const auto index = static_cast<std::size_t>(shape.variant);
        auto* container = new QWidget(m_stack);
        container->setObjectName(QString::fromLatin1(shape.containerName));
        auto* slider = new app::widgets::KestSlider(container);
        slider->setObjectName(QString::fromLatin1(shape.sliderName));
        auto* layout = new QHBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(slider);
        m_stack->addWidget(container);
        m_containers[index] = container;
        m_sliders[index] = slider;
        // With the stack as context object Qt drops the connection when the stack dies. The lambda
        // also captures the controller, which the stack can outlive, hence the disconnect in the
        // destructor.
        QObject::connect(slider, &QSlider::valueChanged, m_stack, [this, slider](int) {
            if (!m_isSettingValue) onBrightnessChanges(slider);
        });
        QObject::connect(slider, &app::widgets::PaintedSlider::sliderClicked, m_stack, [this] { sliderClicked(); });
    }
}

BrightnessSliderViewController::~BrightnessSliderViewController() {
    // The view may outlive the controller inside its parent: its sliders no longer call back.
    if (m_stack) {
        // m_stack is a QPointer and turns null once the parent has destroyed the view. The sliders
        // are its descendants and are gone by then, so the raw pointers in m_sliders may be used
        // only inside this test.
        for (auto* slider : m_sliders) QObject::disconnect(slider, nullptr, m_stack, nullptr);
    }
}

QWidget* BrightnessSliderViewController::view() const { return m_stack; }

QWidget* BrightnessSliderViewController::containerOf(BrightnessSliderVariant variant) const {
    return m_containers[static_cast<std::size_t>(variant)];
}

app::widgets::KestSlider* BrightnessSliderViewController::sliderOf(BrightnessSliderVariant variant) const {
    return m_sliders[static_cast<std::size_t>(variant)];
}

// Asks the port on every call and caches nothing; without the port the answer is false.
bool BrightnessSliderViewController::is100ToMAXBrightnessSupportedMonitor() const {
    return m_ports.edidModelName && isFrom100BrightnessEdidName(m_ports.edidModelName());
}

QWidget* BrightnessSliderViewController::getBrightnessSliderForMonitorName(const std::string& modelName, bool isDICOM) {
    // Has to be stored before readSliderForMonitorName runs below, since that method takes the
    // mode from the member.
    m_isDICOM = isDICOM;
    const BrightnessSliderChoice choice =
        chooseBrightnessSlider(modelName, isDICOM, !isDICOM && is100ToMAXBrightnessSupportedMonitor());
    const BrightnessSliderShape& shape = shapeOf(choice.variant);
    QWidget* container = containerOf(choice.variant);
    m_stack->setCurrentWidget(container);
    container->show();
    app::widgets::KestSlider* slider = sliderOf(choice.variant);
    // The flag covers setRange too, because Qt moves a value outside the new range and emits
    // valueChanged for it. The range goes in before the value: with 0 to 99 still in force, a
    // first value of 120 would end up as 99.
    m_isSettingValue = true;
    slider->setRange(shape.minimum, shape.maximum);
    slider->setNumberOfTickMarks(shape.tickMarks);
    slider->setValue(choice.initialValue);
    m_isSettingValue = false;

    const app::widgets::KestSlider* current = readSliderForMonitorName(modelName);
    BrightnessRangeInfo range;
    range.unBrightnessMinValue = rangeValue(current->minimum());
    range.unBrightnessMaxValue = rangeValue(current->maximum());
    if (m_ports.updateBrightnessRange) m_ports.updateBrightnessRange(range);
    return container;
}

app::widgets::KestSlider* BrightnessSliderViewController::readSliderForMonitorName(const std::string& modelName) const {
    // DICOM mode is tested first, so the EDID name is not asked for there.
    const bool isFrom100 = !m_isDICOM && is100ToMAXBrightnessSupportedMonitor();
    return sliderOf(chooseBrightnessSlider(modelName, m_isDICOM, isFrom100).variant);
}

// Does not switch the stack, so it changes the model's slider whether or not that one is showing.
// On a 100 to 210 slider a request for 250 answers 210.
std::int32_t BrightnessSliderViewController::updateSliderValue(const std::string& modelName, std::int32_t brightness) {
    app::widgets::KestSlider* slider = readSliderForMonitorName(modelName);
    m_isSettingValue = true;
    slider->setValue(brightness);
    m_isSettingValue = false;
    return slider->value();
}

ReportedBrightness BrightnessSliderViewController::reportedValueOf(const std::string& modelName) const {
    const app::widgets::KestSlider* slider = readSliderForMonitorName(modelName);
    // Uses the same conversion as the posts, so a caller that reads and an observer that listens
    // get the same number for one position.
    return reportedBrightness(variantOf(slider), m_isDICOM, slider->value());
}

void BrightnessSliderViewController::onBrightnessChanges(app::widgets::KestSlider* sender) {
    if (sender == nullptr) return;
    const ReportedBrightness reported = reportedBrightness(variantOf(sender), m_isDICOM, sender->value());
    platform::NotificationCenter& center =
        m_ports.center ? *m_ports.center : platform::NotificationCenter::defaultCenter();
    center.post({kBrightnessValueUpdated,
                 {{kBrightnessValueKey, platform::Value(reported.value)},
                  {kBrightnessStringValueKey, platform::Value(reported.text)}},
                 m_ports.tab});
}

void BrightnessSliderViewController::setTracking(bool on) {
    for (auto* slider : m_sliders) slider->setHoverTracking(on);
}

void BrightnessSliderViewController::sliderClicked() {
    if (m_delegate) m_delegate->sliderClickedBrightnessController();
}

BrightnessSliderVariant BrightnessSliderViewController::variantOf(const app::widgets::KestSlider* slider) const {
    for (std::size_t i = 0; i < m_sliders.size(); ++i) {
        if (m_sliders[i] == slider) return static_cast<BrightnessSliderVariant>(i);
    }
    // A pointer that is not in the array is treated as the Default variant, so its position is
    // reported by that variant's rule.
    return BrightnessSliderVariant::Default;
}

platform::NotificationCenter::ObserverId observeBrightnessValueUpdated(
    platform::NotificationCenter& center, const std::string& tab,
    std::function<void(std::int32_t brightness, const std::string& text)> handler) {
    // The tab name and handler are held by value in the closure, because the caller's reference
    // may be gone when a post arrives.
    return center.addObserver(kBrightnessValueUpdated,
                              [tab, handler = std::move(handler)](const platform::Notification& notification) {
                                  if (notification.object != tab) return;
                                  const auto value = notification.userInfo.find(kBrightnessValueKey);
                                  const auto text = notification.userInfo.find(kBrightnessStringValueKey);
                                  // A post that lacks either entry is dropped, so the handler gets
                                  // the number and its text together or is not called.
                                  if (value == notification.userInfo.end() || text == notification.userInfo.end()) return;
                                  handler(static_cast<std::int32_t>(value->second.toInteger()),
                                          text->second.toString());
                              });
}

}  // namespace app::setup
