/*
 * Checks that a set-up placeholder's brightness slider and the calibration target it lends to the
 * hub stay in step. The bench puts a hub over a temporary preference path, gives it a fake engine
 * facade and builds the placeholder on both. A test calls initializeView first, then moves the
 * slider or writes to the target, and reads the result back through the hub. The last test puts a
 * second slider controller on the same notification centre to show that the tab name keeps the two
 * apart.
 */
#include <filesystem>
#include <memory>
#include <string>

#include <QLabel>

#include <gtest/gtest.h>
#include <unistd.h>

#include "HubTestSupport.h"
#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "screens/placeholders/NamedPlaceholder.h"
#include "screens/setup/BrightnessSliderViewController.h"
#include "widgets/KestSlider.h"

namespace {

using app::placeholders::SliderSetupPlaceholder;

// The 1D LUT set-up placeholder on a hub of its own whose facade reports `model`.
class PlaceholderBench {
public:
    // The process id in the path keeps test programs running side by side off each other's
    // preferences. The facade gets its model name before the hub and then the placeholder are
    // given it, so a lookup made during their set-up already finds the model.
    explicit PlaceholderBench(std::string model)
        : m_file(std::filesystem::temp_directory_path() /
                 ("lumivane-slider-placeholder-" + std::to_string(::getpid()) + ".plist")),
          preferences(m_file), hub(preferences), engine(std::make_shared<FakeEngineFacade>()) {
        engine->modelName = std::move(model);
        hub.setEngineFacade(engine);
        placeholder = std::make_unique<SliderSetupPlaceholder>(hub, center);
    }
    // The placeholder goes first, while the hub and centre it was built on still exist. Removing a
    // path that was never written is no error.
    ~PlaceholderBench() {
        placeholder.reset();
        std::filesystem::remove(m_file);
    }
    app::widgets::KestSlider* slider() const { return placeholder->slider().readSliderForMonitorName(*engine->modelName); }

private:
    // Members are initialised in declaration order, so the path has to stand above the preferences
    // built from it, and the preferences above the hub.
    std::filesystem::path m_file;

public:
    app::shell::PreferenceManager preferences;
    UIManager hub;
    std::shared_ptr<FakeEngineFacade> engine;
    platform::NotificationCenter center;
    std::unique_ptr<SliderSetupPlaceholder> placeholder;
};

// Opening the tab lends a target with the model's defaults and the slider's
// first value; each move of the slider reaches the lent target.
TEST(Screens, SliderPlaceholderLendsItsTarget) {
    PlaceholderBench bench("27LVP01");  // the 80 to 210 slider, starting at 100
    bench.placeholder->initializeView(true);
    const auto lent = bench.hub.readCurrentCalibrationData();
    ASSERT_EQ(lent, bench.placeholder->target());
    EXPECT_EQ(lent->brightness, 100);
    EXPECT_EQ(lent->calibrationMode, 2);
    EXPECT_GT(lent->colorTemp, 0);
    EXPECT_GT(lent->gamma, 0.0F);
    EXPECT_GT(lent->targetCoords.RedX1, 0.0);
    ASSERT_TRUE(bench.hub.readBrightnessRange());
    EXPECT_EQ(bench.hub.readBrightnessRange()->unBrightnessMinValue, 80);
    EXPECT_EQ(bench.hub.readBrightnessRange()->unBrightnessMaxValue, 210);

    bench.slider()->setValue(160);
    EXPECT_EQ(bench.hub.readCurrentCalibrationData()->brightness, 160);
    QWidget& view = *bench.placeholder->view();
    QImage render = screen_test::renderScreen(view, QSize(1024, 738));
    ASSERT_TRUE(screen_test::saveScreenshot(render, "brightness-slider", "placeholder-160"));
    const QColor textColour = view.findChild<QLabel*>(QStringLiteral("text"))->palette().color(QPalette::WindowText);
    EXPECT_TRUE(screen_test::isTextPresent(view, render, QStringLiteral("text"), QStringLiteral("160 cd/m²"), textColour));

    // 210 is the slider's top position, which is stored as 1000 and shown as "Max" rather than as
    // 210.
    bench.slider()->setValue(210);
    EXPECT_EQ(bench.hub.readCurrentCalibrationData()->brightness, 1000);
    render = screen_test::renderScreen(view, QSize(1024, 738));
    EXPECT_TRUE(screen_test::isTextPresent(view, render, QStringLiteral("text"), QStringLiteral("Max"), textColour));
}

// Reopening keeps the target: the slider shows it, and a brightness the slider
// cannot show becomes the one it shows ("Max" stays the maximum).
TEST(Screens, SliderPlaceholderShowsItsTargetAgain) {
    struct Case {
        std::int32_t stored;
        int position;
        std::int32_t kept;
    };
    // 160 lies inside 80 to 210 and passes through; 1000 puts the slider at 210 but stays 1000; 40
    // is raised to 80 in the target too.
    const Case cases[] = {{160, 160, 160}, {1000, 210, 1000}, {40, 80, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PlaceholderBench bench("27LVP01");
        bench.placeholder->initializeView(true);
        // Writing to the target directly bypasses the slider, so only the reopening below can
        // bring the two together.
        bench.placeholder->target()->brightness = c.stored;
        bench.placeholder->initializeView(false);
        EXPECT_EQ(bench.slider()->value(), c.position);
        EXPECT_EQ(bench.hub.readCurrentCalibrationData()->brightness, c.kept);
    }
}

// Another tab's slider does not change this tab's target.
TEST(Screens, SliderPlaceholderIgnoresOtherTabs) {
    PlaceholderBench bench("27LVP01");
    bench.placeholder->initializeView(true);
    app::setup::BrightnessSliderPorts ports;
    // Both sliders use one centre, so what the other one posts can reach this tab; the tab name is
    // what differs.
    ports.center = &bench.center;
    ports.tab = "DICOMViewController";
    QWidget host;
    app::setup::BrightnessSliderViewController other(ports, &host);
    other.getBrightnessSliderForMonitorName("27LVP01", true);
    other.readSliderForMonitorName("27LVP01")->setValue(190);
    EXPECT_EQ(bench.placeholder->target()->brightness, 100);
}

}  // namespace
