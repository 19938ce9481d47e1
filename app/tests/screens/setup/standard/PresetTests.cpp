#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "StandardTabBench.h"
#include "widgets/Theme.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"

namespace {

using app::widgets::KestTextField;
using Primaries = std::array<const char*, 6>;  // red x, red y, green x, green y, blue x, blue y

// Published primaries: ITU-R BT.709-6 (also sRGB, IEC 61966-2-1), Adobe RGB (1998),
// EBU Tech 3213-E, SMPTE RP 431-2 (DCI-P3), ITU-R BT.2020-2.
constexpr Primaries kBT709{"0.6400", "0.3300", "0.3000", "0.6000", "0.1500", "0.0600"};
constexpr Primaries kAdobeRGB{"0.6400", "0.3300", "0.2100", "0.7100", "0.1500", "0.0600"};
constexpr Primaries kEBU{"0.6400", "0.3300", "0.2900", "0.6000", "0.1500", "0.0600"};
constexpr Primaries kDCIP3{"0.6800", "0.3200", "0.2650", "0.6900", "0.1500", "0.0600"};
constexpr Primaries kBT2020{"0.7080", "0.2920", "0.1700", "0.7970", "0.1310", "0.0460"};
// The set-up's own: SMPTE-C as the catalogue and the preset give it, NTSC 72%
// as the catalogue holds it and as the preset falls back to without one.
constexpr Primaries kSMPTEC{"0.6389", "0.3402", "0.3310", "0.5921", "0.1629", "0.0790"};
constexpr Primaries kNTSC72Catalogue{"0.6350", "0.3490", "0.3140", "0.6320", "0.1530", "0.0640"};
constexpr Primaries kNTSC72Fallback{"0.6270", "0.3500", "0.2941", "0.6420", "0.1479", "0.0585"};
constexpr Primaries kNone{"0.0000", "0.0000", "0.0000", "0.0000", "0.0000", "0.0000"};

struct PresetCase {
    std::int32_t code;
    Primaries catalogue;
    Primaries fallback;
    float catalogueGamma;
    float fallbackGamma;
};
// Manual last: it is the model's default, so every pick before it is a change.
constexpr PresetCase kPresets[] = {
    {1, kNone, kNone, 2.2F, 2.2F},           {2, kAdobeRGB, kAdobeRGB, 2.2F, 2.2F},
    {3, kBT709, kBT709, 2.2F, 2.2F},         {5, kNTSC72Catalogue, kNTSC72Fallback, 2.2F, 2.2F},
    {6, kSMPTEC, kSMPTEC, 2.2F, 2.2F},       {7, kEBU, kEBU, 2.3F, 2.3F},
    {8, kBT709, kBT709, 2.4F, 2.4F},         {9, kDCIP3, kDCIP3, 2.6F, 2.6F},
    {10, kBT2020, kBT2020, 2.2F, 2.4F},      {12, kBT709, kBT709, 2.4F, 2.4F},
    {13, kBT2020, kBT2020, 2.4F, 2.4F},      {14, kDCIP3, kDCIP3, 2.6F, 2.6F},
    {4, kNone, kNone, 2.2F, 2.2F},
};

constexpr const char* kAllGamutsModel = "TEST-ALL-GAMUTS";

// A model of the test's own that lists every preset, Manual by default.
app::models::T_S_MONITOR_MODEL_INFORMATION allGamutsModel() {
    app::models::T_S_MONITOR_MODEL_INFORMATION record;
    for (const PresetCase& preset : kPresets) {
        record.stGamutInfo.listSupportedProfiles.push_back(static_cast<app::models::T_E_GAMUT_TYPE>(preset.code));
    }
    record.stGamutInfo.e1DLUTDefaultGamut = app::models::GAMUT_MANUAL;
    return record;
}

// Picks the entry of a gamut code in the pop-up as the user would.
void pickGamut(app::widgets::KestPopUpButton& popUp, std::int32_t code) {
    for (int i = 1; i < popUp.numberOfItems(); ++i) {
        if (popUp.itemAtIndex(i)->data().toInt() == code) popUp.selectItemAtIndex(i);
    }
    Q_EMIT popUp.actionTriggered();
}

// Every preset picked on the tab, with the catalogue and without it: the
// published primaries in the fields and the target, the gamma, 6500 K and the
// default brightness; only Manual lets the fields be typed into.
TEST(Screens, SetupEntryPresetsOnTheTab) {
    for (const bool catalogue : {true, false}) {
        SCOPED_TRACE(catalogue ? "catalogue" : "no catalogue");
        StandardTabBench bench(kAllGamutsModel);
        bench.hub->readProfileManager().AddMonitorProfileInfo(kAllGamutsModel, allGamutsModel());
        auto& tab = bench.tab();
        if (!catalogue) {
            bench.hub->readProfileManager().initProfileManager();
            bench.hub->readProfileManager().AddMonitorProfileInfo(kAllGamutsModel, allGamutsModel());
        }
        const std::int32_t brightness = tab.target()->brightness;
        auto* popUp = bench.child<app::widgets::KestPopUpButton>("m_ColorGamutComboBox");
        auto* gammaSlider = bench.child<app::widgets::KestSlider>("m_gammaSlider");
        for (const PresetCase& c : kPresets) {
            SCOPED_TRACE(c.code);
            const Primaries& published = catalogue ? c.catalogue : c.fallback;
            const float gamma = catalogue ? c.catalogueGamma : c.fallbackGamma;
            pickGamut(*popUp, c.code);
            ASSERT_EQ(tab.target()->colorGamut, c.code);
            for (std::size_t i = 0; i < 6; ++i) {
                auto* field = bench.child<KestTextField>(kPrimaryFields[i]);
                EXPECT_EQ(field->text(), QString::fromLatin1(published[i])) << kPrimaryFields[i];
                EXPECT_EQ(field->isEnabled(), c.code == 4) << kPrimaryFields[i];
            }
            EXPECT_NEAR(tab.target()->targetCoords.RedX1, QString::fromLatin1(published[0]).toDouble(), 1e-6);
            EXPECT_NEAR(tab.target()->targetCoords.BlueY3, QString::fromLatin1(published[5]).toDouble(), 1e-6);
            EXPECT_FLOAT_EQ(tab.target()->gamma, gamma);
            EXPECT_EQ(gammaSlider->value(), static_cast<int>(std::lround(gamma * 100.0F)));
            EXPECT_EQ(tab.target()->colorTemp, 6500);
            EXPECT_EQ(bench.child<app::widgets::KestSlider>("m_colorTempSlider")->value(), 6500);
            EXPECT_EQ(tab.target()->brightness, brightness);
        }
    }
}

// With the flag false only the gamut code changes; the fields and sliders stay.
TEST(Screens, SetupEntryPresetKeepsTheTarget) {
    StandardTabBench bench("24LVQ01");
    auto& tab = bench.tab();
    tab.selectGamutPreset(3, true);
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
