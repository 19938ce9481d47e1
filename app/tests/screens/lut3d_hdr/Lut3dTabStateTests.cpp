/*
 * Runs a Lut3dTabState against a fake world and a fake brightness slider, from loading and the
 * initialisation pass to white point, restored targets, brightness, instruments and the saved
 * mode. A test prepares the model, stored target or defaults, triggers a handler and compares the
 * tab's target record with the texts and slider values derived from it. Input also arrives as
 * notifications through the world's centre, which the tab hears until dealloc. Whatever loading
 * should see must be in place before load().
 */
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "TabFixtures.h"
#include "screens/lut3d_hdr/Lut3dTabState.h"
#include "screens/setup/BrightnessSliderViewController.h"
#include "screens/setup/SetupTexts.h"
#include "shell/ProgramUserDefaults.h"
#include "widgets/Localiser.h"

namespace {

using namespace app::lut3d_hdr;
using lut3d_hdr_tests::FakeWorld;
using lut3d_hdr_tests::instrument;

// A slider from 80 to 210 standing at 120.
struct FakeSlider {
    // The start value lies strictly inside the range, so values past either end and values equal
    // to an end can be told apart from it.
    std::int32_t value = 120;
    std::int32_t minimum = 80;
    std::int32_t maximum = 210;
    int shown = 0;
    bool delegateCleared = false;

    // The callbacks capture this, so the slider must outlive the tab that holds the port and must
    // not be moved meanwhile.
    Lut3dSliderPort port() {
        Lut3dSliderPort port;
        port.showModelSlider = [this] { ++shown; };
        port.sliderValue = [this] { return value; };
        port.sliderRange = [this] { return std::pair{minimum, maximum}; };
        port.setSliderValue = [this](std::int32_t brightness) {
            // Returns the value actually in effect, so the caller learns of clamping: 400 comes
            // back as 210 and 79 as 80.
            value = std::clamp(brightness, minimum, maximum);
            return value;
        };
        port.clearDelegate = [this] { delegateCleared = true; };
        return port;
    }
};

struct Lut3dStateBench {
    // The world and the slider come before the tab so that they are destroyed after it, because
    // the tab's ports call back into both.
    FakeWorld world;
    FakeSlider slider;
    std::unique_ptr<Lut3dTabState> tab;

    // Creates the tab without running viewDidLoad, which load() adds.
    void make() { tab = std::make_unique<Lut3dTabState>(world.ports(), slider.port()); }
    void load() {
        make();
        tab->viewDidLoad();
    }
    // Valid only once the tab exists. The reference leads to the tab's own record, so tests can
    // alter it between two passes.
    MainViewData& target() { return *tab->target(); }
};

TEST(Screens, Tab3DLUTLoadStartsFastAndPublishesItsRecord) {
    Lut3dStateBench bench;
    // Added before load() so that the pop-up already finds an instrument to select and calibration
    // can be enabled.
    bench.world.instruments.push_back(instrument("i1Display Pro"));
    bench.load();
    Lut3dTabState& tab = *bench.tab;
    // Compares the records' identity, not their contents: what was published is the tab's own
    // target, so later edits to it are visible to whoever holds the published one.
    EXPECT_EQ(bench.world.published, tab.target());
    EXPECT_EQ(bench.world.defaults[k3DLUTModePreference], kFastMode);
    EXPECT_EQ(bench.target().E_3DLUTMode, 0);
    EXPECT_TRUE(tab.fastModeOn);
    EXPECT_FALSE(tab.accurateModeOn);
    EXPECT_EQ(tab.modeDescriptionKey, QString::fromLatin1(kFastModeDescription));
    EXPECT_EQ(bench.target().calibrationMode, kCalibrationMode3DLUT);
    EXPECT_EQ(bench.target().colorTemp, 6500);
    EXPECT_FLOAT_EQ(bench.target().gamma, 2.2F);
    EXPECT_EQ(bench.target().PictureMode, 12);
    EXPECT_EQ(tab.pictureModePopUp.titles, (QStringList{"Mode 12", "Mode 13"}));
    EXPECT_EQ(tab.calibratorPopUp.title, QStringLiteral("i1Display Pro"));
    EXPECT_TRUE(tab.calibrateEnabled);
    // The chart gets the same white point and triangle for both layers, only the result drawn.
    EXPECT_DOUBLE_EQ(tab.chart.whitePoint.x, 0.3127);
    // The primaries pass through their entries' text, read as float.
    EXPECT_DOUBLE_EQ(tab.chart.triangle.RedX1, static_cast<double>(0.64F));
    EXPECT_TRUE(tab.chart.drawResult);
    EXPECT_FALSE(tab.chart.drawTarget);
    // Guards the back() call below, which is undefined on an empty container.
    ASSERT_FALSE(bench.world.triangles.empty());
    EXPECT_DOUBLE_EQ(bench.world.triangles.back().GreenY2, static_cast<double>(0.60F));
    EXPECT_EQ(tab.summary.red, QStringLiteral("(0.6400, 0.3300)"));
    EXPECT_EQ(tab.summary.colorTemp, QStringLiteral("6500 \u00B0K"));
    EXPECT_EQ(tab.summary.gamma, QStringLiteral("2.20"));
    ASSERT_TRUE(tab.preview.has_value());
    EXPECT_EQ(bench.world.previews.back().fCCT, 6500.0F);
}

// The initialisation pass per model, with YES and NO.
TEST(Screens, Tab3DLUTInitializeViewTable) {
    // The all-zero model has the plain model's target height of 122 but the full model's slider
    // parent height of 61, so the two heights follow different properties of the model.
    const struct {
        const char* name;
        app::models::T_S_MONITOR_MODEL_INFORMATION model;
        bool reset;
        int targetHeight;
        int sliderParent;
        bool whitePointShown;
        bool contrastShown;
        bool brightnessEditable;
    } rows[] = {
        {"full YES", lut3d_hdr_tests::fullModel(), true, 148, 61, true, true, true},
        {"full NO", lut3d_hdr_tests::fullModel(), false, 148, 61, true, true, true},
        {"plain YES", lut3d_hdr_tests::plainModel(), true, 122, 75, false, false, false},
        {"plain NO", lut3d_hdr_tests::plainModel(), false, 122, 75, false, false, false},
        {"kind 2 YES", lut3d_hdr_tests::kind2Model(), true, 148, 61, true, true, true},
        {"all zero", app::models::T_S_MONITOR_MODEL_INFORMATION{}, true, 122, 61, false, false, false},
    };
    for (const auto& row : rows) {
        Lut3dStateBench bench;
        bench.world.model = row.model;
        bench.load();
        // Accurate mode, 5000 K and HDR option 2 all differ from what a reset gives, so each check
        // can tell a reset value from a kept one. For "full YES" the mode goes back to 0 and the
        // temperature to 6500.
        bench.tab->onAccurateModeSelected();
        bench.target().colorTemp = 5000;
        bench.target().iInputHDROption = 2;
        bench.tab->initializeView(row.reset);
        const Lut3dTabState& tab = *bench.tab;
        EXPECT_EQ(tab.targetAreaHeight, row.targetHeight) << row.name;
        EXPECT_EQ(tab.sliderParentHeight, row.sliderParent) << row.name;
        EXPECT_EQ(tab.whitePointAreaShown, row.whitePointShown) << row.name;
        EXPECT_EQ(tab.contrastAreaShown, row.contrastShown) << row.name;
        EXPECT_EQ(tab.brightnessEditable, row.brightnessEditable) << row.name;
        // YES returns to fast mode and 6500 K; NO keeps the mode the user chose,
        // and the colour temperature unless a gamut without a catalogue record
        // is applied again (its fallback holds whatever the flag).
        EXPECT_EQ(tab.accurateModeOn, !row.reset) << row.name;
        EXPECT_EQ(bench.target().E_3DLUTMode, row.reset ? 0 : 1) << row.name;
        EXPECT_EQ(bench.target().colorTemp, row.reset || bench.target().colorGamut != 0 ? 6500 : 5000) << row.name;
        EXPECT_FALSE(bench.target().bManualWhitePoint) << row.name;
        // A 3D LUT target carries no HDR option.
        EXPECT_EQ(bench.target().iInputHDROption, 0) << row.name;
        EXPECT_EQ(bench.target().calibrationMode, kCalibrationMode3DLUT) << row.name;
    }
}

// A pass that arrives while another menu is active must leave this tab alone, even when it asks
// for a reset.
TEST(Screens, Tab3DLUTIgnoresPassesOfOtherMenus) {
    Lut3dStateBench bench;
    bench.load();
    // Chosen first because a reset pass would return to fast mode. The mode still being accurate
    // and the publication count standing still show that the pass had no effect.
    bench.tab->onAccurateModeSelected();
    const int publications = bench.world.publications;
    bench.world.menuType = kMenuTypeHDR;
    bench.tab->initializeView(true);
    EXPECT_EQ(bench.world.publications, publications);
    EXPECT_TRUE(bench.tab->accurateModeOn);
}

// A refresh keeps a typed white point and takes its colour temperature from it.
TEST(Screens, Tab3DLUTKeepsManualWhitePointOverRefresh) {
    Lut3dStateBench bench;
    bench.world.model = lut3d_hdr_tests::kind2Model();
    bench.load();
    // This reference is read after both passes below, so it relies on the tab keeping the same
    // record object throughout.
    MainViewData& target = bench.target();
    target.bManualWhitePoint = true;
    target.dManualWhitepointX = 0.3127;
    target.dManualWhitepointY = 0.3290;
    // Contradicts the typed white point on purpose. The result of 6505, neither this 7000 nor the
    // usual 6500, proves that the temperature was worked out from the coordinates.
    target.colorTemp = 7000;
    bench.tab->initializeView(false);
    EXPECT_TRUE(target.bManualWhitePoint);
    EXPECT_DOUBLE_EQ(target.whitePoint.x, 0.3127);
    EXPECT_DOUBLE_EQ(target.whitePoint.y, 0.3290);
    EXPECT_EQ(target.colorTemp, 6505);
    EXPECT_EQ(bench.tab->colorTempSliderValue, 6505);
    EXPECT_EQ(bench.tab->colorTempText, QStringLiteral("6505"));
    EXPECT_EQ(bench.tab->whitePointXText, QStringLiteral("0.3127"));
    // YES drops the manual white point.
    bench.tab->initializeView(true);
    EXPECT_FALSE(target.bManualWhitePoint);
    EXPECT_FALSE(bench.tab->manualWhitePointOn);
}

// A colour temperature without a white point keeps the previous white point.
TEST(Screens, Tab3DLUTKeepsWhitePointWhenConversionFails) {
    Lut3dStateBench bench;
    bench.load();
    ASSERT_DOUBLE_EQ(bench.target().whitePoint.x, 0.3127);
    // One temperature lies below and one above the 4000 to 25000 K that the slider covers. Neither
    // may disturb the white point set while loading.
    for (const float kelvin : {3000.0F, 30000.0F}) {
        bench.tab->drawWhitePointInCIEChartWithCCT(kelvin);
        EXPECT_DOUBLE_EQ(bench.target().whitePoint.x, 0.3127) << kelvin;
        EXPECT_DOUBLE_EQ(bench.target().whitePoint.y, 0.3290) << kelvin;
    }
    // Now the conversion itself fails at a temperature within the range, which must keep the old
    // white point just the same.
    bench.world.cctConversionWorks = false;
    bench.tab->drawWhitePointInCIEChartWithCCT(5000.0F);
    EXPECT_DOUBLE_EQ(bench.target().whitePoint.y, 0.3290);
    // The same 5000 K with a working conversion moves x to 0.3457, so the unchanged values above
    // were not due to a call that never does anything.
    bench.world.cctConversionWorks = true;
    bench.tab->drawWhitePointInCIEChartWithCCT(5000.0F);
    EXPECT_DOUBLE_EQ(bench.target().whitePoint.x, 0.3457);
}

// The stored multi-EDID target is restored only when its flag and mode apply to this tab.
TEST(Screens, Tab3DLUTMultiEdidRestoreTable) {
    // Restoring needs stored mode 3 and at least one of the two flags. Mode 4 fails even with both
    // flags set, and mode 3 fails with neither.
    const struct {
        bool onCalibration;
        bool onValidation;
        std::int32_t storedMode;
        bool restored;
    } rows[] = {
        {true, false, 3, true},  {true, true, 3, true},   {true, true, 4, false}, {false, true, 3, true},
        {false, true, 4, false}, {false, false, 3, false}, {true, false, 2, false},
    };
    for (const auto& row : rows) {
        Lut3dStateBench bench;
        bench.load();
        // Temperature, gamma, picture mode and LUT mode all differ from what loading sets, so a
        // restored field can't be mistaken for a default.
        auto stored = std::make_shared<MainViewData>();
        stored->calibrationMode = row.storedMode;
        stored->brightness = 1000;
        stored->colorTemp = 5500;
        stored->gamma = 2.4F;
        stored->iGammaOption = 2;
        stored->PictureMode = 13;
        stored->E_3DLUTMode = 1;
        bench.world.stored = stored;
        bench.world.changeOnCalibration = row.onCalibration;
        bench.world.changeOnValidation = row.onValidation;
        bench.world.defaults[k3DLUTModePreference] = kAccurateMode;
        // Passing true would normally bring back fast mode and 6500 K, so the restored rows also
        // show that the stored target wins over the reset.
        bench.tab->initializeView(true);
        const std::string name = std::to_string(row.onCalibration) + std::to_string(row.onValidation) +
                                 std::to_string(row.storedMode);
        // 5500 K serves as the mark of a restore, since neither loading nor a reset produces it.
        EXPECT_EQ(bench.target().colorTemp == 5500, row.restored) << name;
        if (!row.restored) continue;
        const Lut3dTabState& tab = *bench.tab;
        EXPECT_EQ(bench.target().E_3DLUTMode, 1) << name;   // the tab's record keeps the stored mode
        EXPECT_EQ(stored->E_3DLUTMode, 0) << name;          // the hub's copy is set back to fast
        EXPECT_EQ(tab.pictureModePopUp.title, QStringLiteral("Mode 13"));
        EXPECT_EQ(tab.brightnessText, app::widgets::localizedString(QStringLiteral("Max")));
        EXPECT_EQ(tab.summary.brightness, app::setup::brightnessSummaryText(1000));
        // Option 2 places the slider at 3.4 although the gamma is 2.4, while the summary still
        // shows the gamma itself.
        EXPECT_DOUBLE_EQ(tab.gammaSliderValue, 3.4F);
        EXPECT_EQ(tab.summary.gamma, QStringLiteral("2.40"));
        EXPECT_EQ(tab.colorTempText, QStringLiteral("5500"));
        EXPECT_TRUE(tab.accurateModeOn);
    }
}

// A refresh after a calibration that changed the picture mode: the tab shows `stored`.
void refreshRestoring(Lut3dStateBench& bench, std::shared_ptr<MainViewData> stored) {
    // Mode 3 together with the calibration flag meets the restore condition. All of it has to be
    // set before the pass, which is when the stored record is looked at.
    stored->calibrationMode = 3;
    bench.world.stored = std::move(stored);
    bench.world.changeOnCalibration = true;
    // False rules out the reset, so what the callers see afterwards comes from the restore.
    bench.tab->initializeView(false);
}

TEST(Screens, Tab3DLUTMultiEdidRestoreGammaSlider) {
    // Options 1 and 2 have fixed slider positions, 3.3 and 3.4, whatever the gamma is. Option 0
    // puts the slider at the gamma, here 2.35. The expected numbers are floats widened to double
    // and must match a slider value that also went through float.
    const struct {
        std::int32_t option;
        double slider;
    } rows[] = {{1, 3.3F}, {2, 3.4F}, {0, 2.35F}};
    for (const auto& row : rows) {
        Lut3dStateBench bench;
        bench.load();
        auto stored = std::make_shared<MainViewData>();
        stored->gamma = 2.35F;
        stored->iGammaOption = row.option;
        refreshRestoring(bench, stored);
        EXPECT_DOUBLE_EQ(bench.tab->gammaSliderValue, row.slider) << row.option;
    }
}

// The restored record keeps its colour temperature; the slider holds it within its 4000-25000 K.
TEST(Screens, Tab3DLUTMultiEdidRestoreKeepsTheSliderInRange) {
    // Limiting the slider must not write back into the record: a stored 30000 shows as 25000 on
    // the slider while the target still holds 30000.
    const struct {
        std::int32_t stored;
        std::int32_t slider;
    } rows[] = {{3000, 4000}, {30000, 25000}, {7200, 7200}, {-5, 4000}};
    for (const auto& row : rows) {
        Lut3dStateBench bench;
        bench.world.model = lut3d_hdr_tests::kind2Model();
        bench.load();
        auto stored = std::make_shared<MainViewData>();
        stored->colorTemp = row.stored;
        refreshRestoring(bench, stored);
        EXPECT_EQ(bench.tab->colorTempSliderValue, row.slider) << row.stored;
        EXPECT_EQ(bench.target().colorTemp, row.stored) << row.stored;
    }
}

TEST(Screens, Tab3DLUTTypedBrightnessTable) {
    // With exclude set, a value outside 80 to 210 is dropped; without it, the value is clamped.
    // Reaching the maximum means Max and is stored as 1000: 400 without exclude becomes 210 and
    // then 1000, and a typed 210 also gives 1000.
    const struct {
        std::int32_t typed;
        bool exclude;
        std::int32_t brightness;  // -1: unchanged
        const char* entry;
    } rows[] = {
        {150, true, 150, "150"}, {79, true, -1, nullptr}, {211, true, -1, nullptr},
        {79, false, 80, "80"},   {210, true, 1000, "Max"}, {400, false, 1000, "Max"},
    };
    for (const auto& row : rows) {
        Lut3dStateBench bench;
        bench.load();
        // Both are taken after loading, so the rejected rows compare with whatever loading chose
        // and not with a fixed number.
        const std::int32_t before = bench.target().brightness;
        const QString entryBefore = bench.tab->brightnessText;
        bench.tab->updateBrigntessSliderWithVal(row.typed, row.exclude);
        // Rejected rows leave here, before the null entry text would be used.
        if (row.brightness < 0) {
            EXPECT_EQ(bench.target().brightness, before) << row.typed;
            EXPECT_EQ(bench.tab->brightnessText, entryBefore) << row.typed;
            continue;
        }
        EXPECT_EQ(bench.target().brightness, row.brightness) << row.typed;
        const QString entry = QString::fromLatin1(row.entry);
        EXPECT_EQ(bench.tab->brightnessText,
                  entry == QStringLiteral("Max") ? app::widgets::localizedString(entry) : entry);
        EXPECT_EQ(bench.tab->summary.brightness, app::setup::brightnessSummaryText(row.brightness));
    }
}

TEST(Screens, Tab3DLUTHearsOnlyItsOwnSliderAndFocusClicks) {
    Lut3dStateBench bench;
    bench.load();
    // Carries the value both as a number and as text. The last argument names the sending tab, and
    // that name alone decides whether this tab reacts.
    const auto post = [&](const char* tab, std::int32_t value) {
        bench.world.center.post(platform::Notification{
            app::setup::kBrightnessValueUpdated,
            {{app::setup::kBrightnessValueKey, platform::Value(value)},
             {app::setup::kBrightnessStringValueKey, platform::Value(std::to_string(value))}},
            tab});
    };
    post("CalibrationViewController", 90);
    EXPECT_NE(bench.target().brightness, 90);
    post("_3DLUTCalibrationViewController", 140);
    EXPECT_EQ(bench.target().brightness, 140);
    EXPECT_EQ(bench.tab->brightnessText, QStringLiteral("140"));
    EXPECT_EQ(bench.tab->summary.brightness, QStringLiteral("140 cd/m\u00B2"));

    // An emptied entry becomes the slider minimum when a click ends its editing.
    bench.tab->brightnessText.clear();
    // A click with value 1 must leave the entry empty. Only the one with value 0 below ends the
    // editing and fills in the minimum of 80.
    bench.world.center.post(kMouseKeyPressedNotification, {{kMouseKeyObjectKey, platform::Value(std::int32_t{1})}});
    EXPECT_TRUE(bench.tab->brightnessText.isEmpty());
    bench.world.center.post(kMouseKeyPressedNotification, {{kMouseKeyObjectKey, platform::Value(std::int32_t{0})}});
    EXPECT_EQ(bench.target().brightness, 80);
    EXPECT_EQ(bench.tab->brightnessText, QStringLiteral("80"));

    // After this the tab no longer follows its own slider either: posting 150 leaves the 80 in
    // place.
    bench.tab->dealloc();
    EXPECT_TRUE(bench.slider.delegateCleared);
    post("_3DLUTCalibrationViewController", 150);
    EXPECT_EQ(bench.target().brightness, 80);
}

TEST(Screens, Tab3DLUTInstrumentListFollowsTheFacade) {
    Lut3dStateBench bench;
    // Added out of order so that the sorted pop-up differs from the order of arrival. The first
    // sorted entry, A, is also handed on as the selection.
    bench.world.instruments.push_back(instrument("b"));
    bench.world.instruments.push_back(instrument("A"));
    bench.world.instruments.push_back(instrument("c"));
    bench.load();
    EXPECT_EQ(bench.tab->calibratorPopUp.titles, (QStringList{"A", "b", "c"}));
    EXPECT_EQ(bench.tab->calibratorPopUp.title, QStringLiteral("A"));
    EXPECT_EQ(bench.world.selected, "A");

    // Moves off the first entry, so that the refresh below can show it keeps a choice instead of
    // going back to the top of the list.
    bench.tab->selectCalibrator(QStringLiteral("c"));
    EXPECT_EQ(bench.world.selected, "c");
    bench.world.instruments.push_back(instrument("i1Display Pro"));
    bench.world.center.post(kCalibratorListUpdated);
    EXPECT_EQ(bench.tab->calibratorPopUp.title, QStringLiteral("c"));
    bench.tab->selectCalibrator(QStringLiteral("i1Display Pro"));
    EXPECT_EQ(bench.target().calibratorInfo, 9);
    EXPECT_EQ(bench.world.published, bench.tab->target());

    // No choice changes nothing.
    bench.tab->selectCalibrator(std::nullopt);
    // Still the value of the instrument chosen before, so an empty choice neither clears nor
    // replaces it.
    EXPECT_EQ(bench.target().calibratorInfo, 9);

    // All removed: the pop-up and Calibrate are disabled, the facade's selection stays.
    bench.world.instruments.resize(1);
    bench.world.center.post(kCalibratorListUpdated);
    EXPECT_TRUE(bench.tab->calibratorPopUp.titles.isEmpty());
    EXPECT_FALSE(bench.tab->calibratorPopUp.enabled);
    EXPECT_FALSE(bench.tab->calibrateEnabled);
    EXPECT_EQ(bench.world.selected, "i1Display Pro");
}

// The choice is kept in the program's user-defaults domain, which a restarted program reads.
TEST(Screens, Tab3DLUTModeSurvivesRestart) {
    // The process id in the name keeps test runs going on at the same time from sharing a
    // directory.
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("lumivane-lut3d-mode-" + std::to_string(::getpid()));
    // The directory must exist before the variable points to it, and the variable must be set
    // before the first tab saves, so that the defaults land here and not in the user's own
    // configuration.
    std::filesystem::create_directories(home);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    // Swaps just the two user-default ports for the real storage and leaves the rest to the fake
    // world, which must therefore outlive the tab.
    const auto usingDomain = [](FakeWorld& world) {
        SetupTabPorts ports = world.ports();
        ports.readUserDefault = [](const std::string& key) {
            return app::shell::program_defaults::readStringFromUserDefaults(key);
        };
        ports.saveUserDefault = [](const std::string& key, const std::string& value) {
            app::shell::program_defaults::saveStringToUserDefaults(key, value);
        };
        return ports;
    };
    {
        // The inner scope destroys this tab and its world before the next pair is built, so the
        // saved default is the only thing that can carry the mode across.
        FakeWorld world;
        FakeSlider slider;
        Lut3dTabState tab(usingDomain(world), slider.port());
        tab.viewDidLoad();
        tab.onAccurateModeSelected();
    }
    FakeWorld world;
    FakeSlider slider;
    Lut3dTabState restarted(usingDomain(world), slider.port());
    // Called without viewDidLoad, so the accurate mode seen here comes from the saved preference
    // and not from a loading pass.
    restarted.update3DLutModeSelectionUI();
    EXPECT_TRUE(restarted.accurateModeOn);
    EXPECT_EQ(restarted.modeDescriptionKey, QString::fromLatin1(kAccurateModeDescription));
    restarted.setFastmode();
    // Reads the storage directly, which shows that setFastmode saves the choice at once and does
    // not just change the tab's flags.
    EXPECT_EQ(app::shell::program_defaults::readStringFromUserDefaults(k3DLUTModePreference), kFastMode);
    ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(home);
}

}  // namespace
