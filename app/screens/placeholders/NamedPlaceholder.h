#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QString>

#include "platform/NotificationCenter.h"
#include "screens/data/MainViewData.h"
#include "shell/window/ScreenControllers.h"

class QLabel;
class QWidget;
class UIManager;

namespace app::setup {
class BrightnessSliderViewController;
}

namespace app::placeholders {

// A view that shows the name of the screen that will take its place, and a
// line of text below it.
class PlaceholderView {
public:
    explicit PlaceholderView(const std::string& name);
    ~PlaceholderView();
    QWidget* widget() const { return m_view.get(); }
    void setText(const QString& text);
    QString text() const;

private:
    std::unique_ptr<QWidget> m_view;
    QLabel* m_text;
};

// A screen that is only its name: the set-up tabs, settings and the
// calibration-reservation view until they are built.
class NamedPlaceholder final : public app::window::ISetupScreenController {
public:
    explicit NamedPlaceholder(const std::string& name) : m_view(name) {}
    QWidget* view() override { return m_view.widget(); }
    void initializeView(bool dropManualWhitePoint) override {
        ++initializations;
        lastDrop = dropManualWhitePoint;
    }
    int initializations = 0;
    bool lastDrop = false;

private:
    PlaceholderView m_view;
};

// The 1D LUT set-up tab until it is built: its name, the brightness slider of
// the connected model, and the target it lends to the hub: the model's default
// gamut and picture mode, that gamut's white and gamma, and the slider's brightness.
class SliderSetupPlaceholder final : public app::window::ISetupScreenController {
public:
    static constexpr const char* kName = "CalibrationViewPlaceholder";
    // The tab's name on its slider's posts.
    static constexpr const char* kTab = "CalibrationViewController";

    // `edidModelName`: the monitor's EDID model name; `calibratorType`: the
    // type of the instrument the target is measured with (0 when none is known).
    SliderSetupPlaceholder(UIManager& hub, platform::NotificationCenter& center,
                           std::function<std::string()> edidModelName = {},
                           std::function<std::int32_t()> calibratorType = {});
    ~SliderSetupPlaceholder() override;
    SliderSetupPlaceholder(const SliderSetupPlaceholder&) = delete;
    SliderSetupPlaceholder& operator=(const SliderSetupPlaceholder&) = delete;

    QWidget* view() override { return m_view.widget(); }
    // True fills the target and the slider from the model's defaults; false
    // shows the target's brightness on the slider. Either way the target is lent to the hub.
    void initializeView(bool reset) override;
    void enableTracking(bool on) override;

    app::setup::BrightnessSliderViewController& slider() const { return *m_slider; }
    std::shared_ptr<MainViewData> target() const { return m_target; }

private:
    std::string modelName() const;
    void fillDefaults(const std::string& model);
    void showBrightness();
    void lend();

    UIManager& m_hub;
    platform::NotificationCenter& m_center;
    std::function<std::int32_t()> m_calibratorType;
    PlaceholderView m_view;
    std::unique_ptr<app::setup::BrightnessSliderViewController> m_slider;
    std::shared_ptr<MainViewData> m_target = std::make_shared<MainViewData>();
    platform::NotificationCenter::ObserverId m_observer = 0;
};

}  // namespace app::placeholders
