#include <array>

#include <gtest/gtest.h>

#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "StandardTabBench.h"
#include "widgets/Theme.h"
#include "screens/setup/GamutPresets.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"

namespace {

using app::widgets::KestTextField;
constexpr std::array<const char*, 6> kPrimaryFields = {"m_RedXValue",   "m_RedYValue",  "m_GreenXValue",
                                                       "m_GreenYValue", "m_BlueXValue", "m_BlueYValue"};

// Without a catalogue record every preset still gives complete values: its
// fallback primaries, gamma and 6500 K.
TEST(Screens, SetupEntryPresetFallbacks) {
    for (const app::setup::GamutPreset& preset : app::setup::gamutPresets()) {
        const auto values = app::setup::presetValues(preset, std::nullopt);
        EXPECT_EQ(values.colorTemperature, 6500) << preset.code;
        EXPECT_FLOAT_EQ(values.gamma, preset.fallbackGamma) << preset.code;
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(values.primaries[i], QString::fromLatin1(preset.fallbackPrimaries[i])) << preset.code;
        }
        EXPECT_EQ(preset.fieldsEnabled, preset.code == 4) << preset.code;
    }
    EXPECT_EQ(app::setup::gamutPresetOf(11), nullptr);
    const auto ntsc = app::setup::presetValues(*app::setup::gamutPresetOf(5), std::nullopt);
    EXPECT_EQ(ntsc.primaries[0], QStringLiteral("0.6270"));
    EXPECT_FLOAT_EQ(app::setup::gamutPresetOf(10)->fallbackGamma, 2.4F);
}

// Each preset picked on the tab shows the primaries the standards publish
// (ITU-R BT.709 / IEC 61966-2-1, Adobe RGB (1998), EBU Tech 3213, SMPTE RP 431-2, ITU-R BT.2020).
TEST(Screens, SetupEntryPresetsOnTheTab) {
    struct Case { std::int32_t code; std::array<const char*, 6> published; };
    const Case cases[] = {
        {3, {"0.6400", "0.3300", "0.3000", "0.6000", "0.1500", "0.0600"}},
        {12, {"0.6400", "0.3300", "0.3000", "0.6000", "0.1500", "0.0600"}},
        {2, {"0.6400", "0.3300", "0.2100", "0.7100", "0.1500", "0.0600"}},
        {7, {"0.6400", "0.3300", "0.2900", "0.6000", "0.1500", "0.0600"}},
        {9, {"0.6800", "0.3200", "0.2650", "0.6900", "0.1500", "0.0600"}},
        {14, {"0.6800", "0.3200", "0.2650", "0.6900", "0.1500", "0.0600"}},
        {13, {"0.7080", "0.2920", "0.1700", "0.7970", "0.1310", "0.0460"}},
        {10, {"0.7080", "0.2920", "0.1700", "0.7970", "0.1310", "0.0460"}},
        {4, {"0.0000", "0.0000", "0.0000", "0.0000", "0.0000", "0.0000"}},
    };
    StandardTabBench bench("24LVQ01");
    auto& tab = bench.tab();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        tab.selectGamutPreset(c.code, true);
        for (std::size_t i = 0; i < 6; ++i) {
            auto* field = bench.child<KestTextField>(kPrimaryFields[i]);
            EXPECT_EQ(field->text(), QString::fromLatin1(c.published[i]));
            EXPECT_EQ(field->isEnabled(), c.code == 4);
        }
        EXPECT_EQ(tab.target()->colorGamut, c.code);
        EXPECT_EQ(tab.target()->colorTemp, 6500);
        EXPECT_EQ(bench.child<app::widgets::KestSlider>("m_colorTempSlider")->value(), 6500);
        EXPECT_NEAR(tab.target()->targetCoords.RedX1, QString::fromLatin1(c.published[0]).toDouble(), 1e-6);
    }
    tab.selectGamutPreset(3, true);
    EXPECT_FLOAT_EQ(tab.target()->gamma, 2.2F);

    // With false only the gamut code changes; the fields and sliders stay.
    bench.child<app::widgets::KestSlider>("m_colorTempSlider")->setValue(7000);
    tab.selectGamutPreset(13, false);
    EXPECT_EQ(tab.target()->colorGamut, 13);
    EXPECT_EQ(bench.child<KestTextField>("m_RedXValue")->text(), QStringLiteral("0.6400"));
    EXPECT_EQ(tab.target()->colorTemp, 7000);
}

}  // namespace

namespace {

// Renders: the Manual gamut (six "0.0000" fields, enabled) and the sRGB gamma
// option (the gamma slider dimmed, no knob).
TEST(Screens, SetupEntryScreenshots) {
    const std::string model = StandardTabBench::catalogueModel([](const auto& record) {
        return record.bIsGammaSelectionSupportedInCalibrationTab && record.vectorGammaOptions.size() == 3;
    });
    ASSERT_FALSE(model.empty());
    StandardTabBench bench(model);
    auto& tab = bench.tab();
    QWidget& view = *tab.view();
    tab.selectGamutPreset(4, true);
    QImage render = screen_test::renderScreen(view, QSize(1024, 738));
    ASSERT_TRUE(screen_test::saveScreenshot(render, "setup-entry", "manual-gamut"));
    for (const char* name : kPrimaryFields) {
        EXPECT_TRUE(screen_test::isTextPresent(view, render, name, "0.0000", app::widgets::theme().primaryText)) << name;
    }

    auto* slider = bench.child<app::widgets::KestSlider>("m_gammaSlider");
    const QRect knob = slider->knobRect().toRect().translated(screen_test::rectOf(view, "m_gammaSlider").topLeft());
    const QColor knobColour = slider->knobColor();
    const int knobBefore = screen_test::countColour(render, knob, knobColour, 20);
    tab.target()->iGammaOption = 1;
    tab.initializeView(false);
    render = screen_test::renderScreen(view, QSize(1024, 738));
    ASSERT_TRUE(screen_test::saveScreenshot(render, "setup-entry", "gamma-option-srgb"));
    EXPECT_FALSE(slider->isEnabled());
    EXPECT_TRUE(slider->isKnobHidden());
    const QRect shown = slider->knobRect().toRect().translated(screen_test::rectOf(view, "m_gammaSlider").topLeft());
    EXPECT_LT(screen_test::countColour(render, shown, knobColour, 20), knobBefore / 2 + 1);
}

}  // namespace
