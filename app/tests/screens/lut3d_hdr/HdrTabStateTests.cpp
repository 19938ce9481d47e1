/*
 * Exercises the HDR tab's state object directly through its methods, from start-up to later passes
 * and single choices. HdrBench holds a fake world and the tab: tests change the world, call
 * load(), then alter the target or call an update method and compare the target, summary and
 * layout values. Order matters, because load() runs the start-up pass and overwrites target values
 * set earlier. The peak-brightness and HDR-option tests build the tab themselves, since they
 * replace a port.
 */
#include <gtest/gtest.h>

#include "TabFixtures.h"
#include "engine/values/OptionTables.h"
#include "screens/lut3d_hdr/HdrTabState.h"
#include "screens/lut3d_hdr/TargetReadouts.h"
#include "widgets/Localiser.h"

namespace {

using namespace app::lut3d_hdr;
using lut3d_hdr_tests::FakeWorld;
using lut3d_hdr_tests::instrument;

// The world is declared before the tab and so outlives it. The tab stays null until load(), which
// leaves room to change the world first.
struct HdrBench {
    FakeWorld world;
    std::unique_ptr<HdrTabState> tab;

    HdrBench() { world.menuType = kMenuTypeHDR; }
    void load() {
        tab = std::make_unique<HdrTabState>(world.ports());
        tab->viewDidLoad();
    }
    // Call after load(): it dereferences the tab.
    MainViewData& target() { return *tab->target(); }
};

TEST(Screens, TabHDRInitializeViewTable) {
    // Each row states what start-up must derive from a model and two preferences. The "plain" pair
    // differs in the gamut preference alone, which raises the white point's base height from 0 to
    // 24 and leaves its top spacing at 12; the all-zero model shows that start-up copes with empty
    // lists.
    const struct {
        const char* name;
        app::models::T_S_MONITOR_MODEL_INFORMATION model;
        bool gamutPreference;
        bool showBrightness;
        std::int32_t brightness;
        int whitePointBase;
        int whitePointTop;
        bool knees;
        bool hlg;
    } rows[] = {
        {"full", lut3d_hdr_tests::fullModel(), false, true, 400, 24, 38, true, true},
        {"plain", lut3d_hdr_tests::plainModel(), false, false, 600, 0, 12, false, false},
        {"plain with gamut preference", lut3d_hdr_tests::plainModel(), true, false, 600, 24, 12, false, false},
        {"all zero", app::models::T_S_MONITOR_MODEL_INFORMATION{}, false, false, 0, 0, 12, false, false},
    };
    for (const auto& row : rows) {
        HdrBench bench;
        // Set before load(), because start-up reads the model and both preferences.
        bench.world.model = row.model;
        bench.world.gamutHdr = row.gamutPreference;
        bench.world.showTargetBrightness = row.showBrightness;
        bench.load();
        const HdrTabState& tab = *bench.tab;
        EXPECT_EQ(bench.target().brightness, row.brightness) << row.name;
        EXPECT_EQ(tab.whitePointBaseHeight, row.whitePointBase) << row.name;
        EXPECT_EQ(tab.whitePointTopSpacing, row.whitePointTop) << row.name;
        EXPECT_EQ(tab.kneeControlsWired, row.knees) << row.name;
        EXPECT_EQ(tab.gammaTypeWired, row.hlg) << row.name;
        EXPECT_EQ(tab.brightnessViewShown, row.showBrightness) << row.name;
        EXPECT_EQ(bench.target().calibrationMode, kCalibrationModeHDR) << row.name;
        // Start-up must publish the tab's own target object; the pointers are compared, not the
        // contents.
        EXPECT_EQ(bench.world.published, tab.target()) << row.name;
        EXPECT_NE(tab.kneePointPlotter(), nullptr) << row.name;
        // The summary shows the panel's maximum, and PQ.
        EXPECT_EQ(tab.summary.brightness, maxBrightnessSummary()) << row.name;
        EXPECT_EQ(tab.summary.gamma, app::widgets::localizedString(QStringLiteral("T_PQ"))) << row.name;
    }
}

TEST(Screens, TabHDRSummaryAndGamutFollowThePictureMode) {
    HdrBench bench;
    bench.load();
    // Picture mode 6 is the default here and brings gamut 13, BT.2020, whose primaries appear in
    // the summary and in the chart's triangle.
    EXPECT_EQ(bench.target().PictureMode, 6);
    EXPECT_EQ(bench.target().colorGamut, 13);
    EXPECT_EQ(bench.tab->summary.red, QStringLiteral("(0.7080, 0.2920)"));
    EXPECT_EQ(bench.tab->summary.blue, QStringLiteral("(0.1310, 0.0460)"));
    EXPECT_EQ(bench.tab->chart.triangle.GreenY2, 0.797);
    // 2 stands for HLG. Writing the target alone does not refresh the tab, so the two calls below
    // bring the radios' state and then the summary up to date.
    bench.target().iInputHDROption = 2;
    bench.tab->handleUIAsPerMonitor();
    bench.tab->updateSummaryView(true);
    EXPECT_FALSE(bench.tab->pqOn);
    EXPECT_EQ(bench.tab->summary.gamma, app::widgets::localizedString(QStringLiteral("T_HLG")));
    // Under HLG the summary gives the target's own brightness, 400 for the full model, where PQ
    // gives the panel's maximum.
    EXPECT_EQ(bench.tab->summary.brightness, QStringLiteral("400 cd/m\u00B2"));
}

TEST(Screens, TabHDRNegativeBrightnessTakesTheModelsStart) {
    const struct {
        app::models::T_S_MONITOR_MODEL_INFORMATION model;
        std::int32_t brightness;
    } rows[] = {{lut3d_hdr_tests::fullModel(), 400}, {lut3d_hdr_tests::plainModel(), 600}};
    for (const auto& row : rows) {
        HdrBench bench;
        bench.world.model = row.model;
        bench.load();
        // A negative brightness means "not set": the slider update must replace it with the
        // model's start value, 400 or 600, and store that in the target.
        bench.target().brightness = -1;
        bench.tab->updateBrightnessSlider();
        EXPECT_EQ(bench.target().brightness, row.brightness);
        EXPECT_EQ(bench.tab->defaultBrightnessOnSlider, row.brightness);
        // Still the panel's maximum and not the row's value, because the tab is on PQ.
        EXPECT_EQ(bench.tab->summary.brightness, maxBrightnessSummary());
    }
}

TEST(Screens, TabHDRKeepsManualWhitePointAndRestoresOnlyThePictureMode) {
    HdrBench bench;
    bench.load();
    // The coordinates are those of D65, for which the pass without reset must work out 6505 K and
    // keep the manual flag.
    bench.target().bManualWhitePoint = true;
    bench.target().dManualWhitepointX = 0.3127;
    bench.target().dManualWhitepointY = 0.3290;
    bench.tab->initializeView(false);
    EXPECT_EQ(bench.target().colorTemp, 6505);
    EXPECT_TRUE(bench.target().bManualWhitePoint);

    // Differs from the running target in picture mode (7, not 6) and brightness (1000, not 400),
    // so both values show whether the stored target was used.
    auto stored = std::make_shared<MainViewData>();
    stored->calibrationMode = 4;
    stored->PictureMode = 7;
    stored->brightness = 1000;
    bench.world.stored = stored;
    bench.world.changeOnValidation = true;
    // Read after load(), whose start-up publishes too; the pass with stored settings must add
    // nothing to the count.
    const int publications = bench.world.publications;
    bench.tab->initializeView(true);
    EXPECT_EQ(bench.target().PictureMode, 7);
    EXPECT_EQ(bench.target().brightness, 1000);
    EXPECT_EQ(bench.tab->pictureModePopUp.title, QStringLiteral("Mode 7"));
    EXPECT_EQ(bench.world.publications, publications);
}

// A pass with reset leaves the HDR option to the picture mode: PQ or HLG as
// the picture mode implies, and untouched on a picture-mode monitor without
// HDR picture modes.
TEST(Screens, TabHDRResetPassLeavesTheHdrOptionToThePictureMode) {
    // Still a picture-mode monitor, but its list of HDR modes is empty, so no picture mode can
    // decide between PQ and HLG.
    app::models::T_S_MONITOR_MODEL_INFORMATION withoutHdrModes = lut3d_hdr_tests::fullModel();
    withoutHdrModes.stHDRPictureModeInfo.listHDRSupportedPictureModes.clear();
    // Where the option is decided, it ends at 1 (PQ) even from 2 (HLG), as in the full model's
    // second row. With the HDR list emptied, 0 stays 0 and 2 stays 2.
    const struct {
        const char* name;
        app::models::T_S_MONITOR_MODEL_INFORMATION model;
        std::int32_t before;
        std::int32_t after;
    } rows[] = {
        {"HDR picture modes", lut3d_hdr_tests::fullModel(), 0, 1},
        {"HDR picture modes, HLG before", lut3d_hdr_tests::fullModel(), 2, 1},
        {"no picture modes", lut3d_hdr_tests::plainModel(), 0, 1},
        {"picture modes, none for HDR", withoutHdrModes, 0, 0},
        {"picture modes, none for HDR, HLG before", withoutHdrModes, 2, 2},
    };
    for (const auto& row : rows) {
        HdrBench bench;
        bench.world.model = row.model;
        bench.load();
        // Written after load(), whose own pass could otherwise change the starting value before
        // the tested one runs.
        bench.target().iInputHDROption = row.before;
        bench.tab->initializeView(true);
        EXPECT_EQ(bench.target().iInputHDROption, row.after) << row.name;
    }
}

TEST(Screens, TabHDRInstrumentChoiceHidesThePreview) {
    HdrBench bench;
    bench.world.instruments.push_back(instrument("i1Display Pro"));
    bench.load();
    EXPECT_TRUE(bench.tab->calibrateEnabled);
    int hidden = 0;
    // Installed after load(), so that the count covers the instrument choice alone.
    bench.tab->previewHider = [&hidden] { ++hidden; };
    bench.tab->selectCalibrator(QStringLiteral("i1Display Pro"));
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(bench.target().calibratorInfo, 9);
}

}  // namespace

namespace {

using namespace app::lut3d_hdr;

TEST(Screens, HdrPeakPanelClassAndHdrOptionGamma) {
    lut3d_hdr_tests::FakeWorld world;
    world.menuType = kMenuTypeHDR;
    // Gives targets for options 3 and 5 and leaves out the one between them, so that a known panel
    // class without a target can be tested.
    world.model.stPeakBrightnessInfo.dTargetPeakBrightness = {{app::models::PeakBrightnessOPTION(3), 600},
                                                             {app::models::PeakBrightnessOPTION(5), 1500}};
    SetupTabPorts ports = world.ports();
    // The model answers 4 (HLG with its own system gamma) for HLG, and the request otherwise.
    ports.actualHDROption = [](std::int32_t option) { return option == 2 ? 4 : option; };
    HdrTabState tab(std::move(ports));
    // Class 400 reads option 3 and gets 600, class 600 reads option 5 and gets 1500. Class 500 is
    // known but has no entry in the map, hence 0; 450 and 0 are no panel classes and change
    // nothing.
    const struct {
        std::int32_t panelClass;
        std::int32_t peak;  // -1: unchanged
    } rows[] = {{400, 600}, {450, -1}, {500, 0}, {600, 1500}, {0, -1}};
    for (const auto& row : rows) {
        // Both outputs are reset for each row, so a value left by the row before cannot pass for a
        // new one.
        tab.panelPeakBrightness = -1;
        tab.kneeGraphImage.clear();
        tab.updatePanelPeakBrightnessAndGraphImage(row.panelClass);
        EXPECT_EQ(tab.panelPeakBrightness, row.peak) << row.panelClass;
        EXPECT_EQ(tab.kneeGraphImage.isEmpty(), row.peak == -1) << row.panelClass;
    }
    // The port turns 2 into 4, which takes gamma 3.2; option 1 comes back as 1 and takes 2.2.
    tab.updateHDROptionInCurrentGamutInfo(2);
    EXPECT_FLOAT_EQ(tab.target()->gamma, 3.2F);
    tab.updateHDROptionInCurrentGamutInfo(1);
    EXPECT_FLOAT_EQ(tab.target()->gamma, 2.2F);
}

}  // namespace

namespace {

using namespace app::lut3d_hdr;

// The option the model uses for the requested one (the model's HDR feature
// decides) becomes the tab's own option, and 4 takes the gamma code 3.2.
TEST(Screens, HdrPeakHdrOptionOfTheModelIsStored) {
    // The feature changes the option: HLG (2) becomes 4 on feature 5 and stays 2 on feature 1,
    // while PQ (1) becomes 3 on feature 1 and stays 1 on feature 2. Of the four results, 4 alone
    // changes the gamma code.
    const struct {
        std::int32_t requested;
        std::int32_t feature;
        std::int32_t stored;
        float gamma;
    } rows[] = {{2, 5, 4, 3.2F}, {2, 1, 2, 2.2F}, {1, 1, 3, 2.2F}, {1, 2, 1, 2.2F}};
    for (const auto& row : rows) {
        lut3d_hdr_tests::FakeWorld world;
        world.menuType = kMenuTypeHDR;
        world.model.eSupportedHDRFeature = row.feature;
        SetupTabPorts ports = world.ports();
        // Holds a reference to the world, which is declared before the tab and therefore outlives
        // it.
        ports.actualHDROption = [&world](std::int32_t option) {
            return app::values::actualHDROption(option, world.model.eSupportedHDRFeature);
        };
        HdrTabState tab(std::move(ports));
        tab.viewDidLoad();
        tab.updateHDROptionInCurrentGamutInfo(row.requested);
        EXPECT_EQ(tab.target()->iInputHDROption, row.stored) << row.requested << " on feature " << row.feature;
        EXPECT_FLOAT_EQ(tab.target()->gamma, row.gamma) << row.requested << " on feature " << row.feature;
    }
}

}  // namespace
