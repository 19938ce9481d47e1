#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <QPointer>

#include "platform/NotificationCenter.h"
#include "screens/setup/BrightnessSliderVariants.h"
#include "tintor/ResultRecords.h"

class QStackedWidget;
class QWidget;

namespace app::widgets {
class KestSlider;
}

namespace app::setup {

inline constexpr const char* kBrightnessValueUpdated = "BrightnessValueUpdated";
inline constexpr const char* kBrightnessValueKey = "BrightnessValue";
inline constexpr const char* kBrightnessStringValueKey = "BrightnessStringValue";

// What the slider is told when the user presses one of its sliders (optional).
class BrightnessSliderViewControllerDelegate {
public:
    virtual ~BrightnessSliderViewControllerDelegate() = default;
    virtual void sliderClickedBrightnessController() {}
};

// How the slider reaches the rest of the program.
struct BrightnessSliderPorts {
    // Where "BrightnessValueUpdated" is posted; the default centre when null.
    platform::NotificationCenter* center = nullptr;
    // The embedding tab's name: the object of every post, so a tab hears only its own slider.
    std::string tab;
    // Keeps the range of the slider just configured for the engine facade (the hub's).
    std::function<void(const BrightnessRangeInfo&)> updateBrightnessRange;
    // The model name read from the monitor's EDID, empty when unknown.
    std::function<std::string()> edidModelName;

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("center", center);
        visit("tab", tab);
        visit("updateBrightnessRange", updateBrightnessRange);
        visit("edidModelName", edidModelName);
    }
};

// The brightness-target slider of the set-up tabs: one slider per variant, each
// in a container of its own, all in one stacked view; the model and mode pick
// the variant shown. Every move of a slider by the user posts
// "BrightnessValueUpdated" with the reported brightness and its text.
class BrightnessSliderViewController {
public:
    // The view is made as a child of `parent` (which owns it).
    BrightnessSliderViewController(BrightnessSliderPorts ports, QWidget* parent);
    ~BrightnessSliderViewController();
    BrightnessSliderViewController(const BrightnessSliderViewController&) = delete;
    BrightnessSliderViewController& operator=(const BrightnessSliderViewController&) = delete;

    // The stacked view that holds the containers ("BrightnessSliderViewController").
    QWidget* view() const;

    // Picks and shows the variant for the model in the mode, sets its range,
    // tick marks and first value, and hands its range to the hub. Answers its container.
    QWidget* getBrightnessSliderForMonitorName(const std::string& modelName, bool isDICOM);
    // The slider the model table gives the model in the current mode; configures nothing.
    app::widgets::KestSlider* readSliderForMonitorName(const std::string& modelName) const;
    // Sets that slider to the brightness; posts nothing. Answers the value the
    // slider holds afterwards (clamped to its range), which callers store.
    std::int32_t updateSliderValue(const std::string& modelName, std::int32_t brightness);
    // The brightness the model's slider stands for at its present position.
    ReportedBrightness reportedValueOf(const std::string& modelName) const;
    // The action of every slider: posts the reported brightness of its position.
    void onBrightnessChanges(app::widgets::KestSlider* sender);
    // The monitor's EDID name is one of the names that get the 100 to 210 slider.
    bool is100ToMAXBrightnessSupportedMonitor() const;

    bool isDICOM() const { return m_isDICOM; }
    void setDelegate(BrightnessSliderViewControllerDelegate* delegate) { m_delegate = delegate; }
    BrightnessSliderViewControllerDelegate* delegate() const { return m_delegate; }
    // Hover highlight of every slider.
    void setTracking(bool on);

    QWidget* containerOf(BrightnessSliderVariant variant) const;
    app::widgets::KestSlider* sliderOf(BrightnessSliderVariant variant) const;

private:
    void sliderClicked();
    BrightnessSliderVariant variantOf(const app::widgets::KestSlider* slider) const;

    BrightnessSliderPorts m_ports;
    QPointer<QStackedWidget> m_stack;
    std::array<QWidget*, kBrightnessSliderVariantCount> m_containers{};
    std::array<app::widgets::KestSlider*, kBrightnessSliderVariantCount> m_sliders{};
    BrightnessSliderViewControllerDelegate* m_delegate = nullptr;
    bool m_isDICOM = false;
    bool m_isSettingValue = false;
};

// Observes the brightness posts of one tab's slider only: `handler` gets the
// reported brightness and its text.
platform::NotificationCenter::ObserverId observeBrightnessValueUpdated(
    platform::NotificationCenter& center, const std::string& tab,
    std::function<void(std::int32_t brightness, const std::string& text)> handler);

}  // namespace app::setup
