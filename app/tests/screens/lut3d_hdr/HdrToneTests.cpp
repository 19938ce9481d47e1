/*
 * Runs an HdrTabState against a fake world and checks how the monitor model's support flags, the
 * HDR option and the picture mode title decide the tone layout, the transfer function, the system
 * gamma and the knee table. A test writes its inputs straight into the model, the target or a
 * pop-up title, calls one handler and reads the tab's public state back. load() has to come first,
 * since it creates the tab and runs viewDidLoad. A sentinel number in the constraints reveals
 * which ones a handler left alone.
 */
#include <gtest/gtest.h>

#include "HdrToneFixtures.h"
#include "screens/lut3d_hdr/HdrTabState.h"
#include "widgets/Localiser.h"

namespace {

using namespace app::lut3d_hdr;
using app::models::T_S_MONITOR_MODEL_INFORMATION;
using L = HdrOptionLayout;
using lut3d_hdr_tests::kneeModel;

// The world is declared before the tab, so it is destroyed after it and the tab's ports still have
// their world during teardown. The peak hook captures this, so a loaded bench must stay where it
// was built.
struct ToneBench {
    lut3d_hdr_tests::FakeWorld world;
    std::unique_ptr<HdrTabState> tab;
    // Counts every request since load() began, including those made while loading, so a test
    // compares against a count it took beforehand.
    int peakReads = 0;

    // Set in the constructor so that viewDidLoad already runs under the HDR menu.
    ToneBench() { world.menuType = kMenuTypeHDR; }
    void load() {
        tab = std::make_unique<HdrTabState>(world.ports());
        // Installed before viewDidLoad, otherwise reads requested during loading would go
        // uncounted.
        tab->peakReadRequested = [this] { ++peakReads; };
        tab->viewDidLoad();
    }
    // Needs load() first, because the tab pointer is null until then. Writes through the reference
    // change the record the handlers read.
    MainViewData& target() { return *tab->target(); }
};

T_S_MONITOR_MODEL_INFORMATION flags(bool peak, bool hlg, bool knee) {
    T_S_MONITOR_MODEL_INFORMATION model = lut3d_hdr_tests::fullModel();
    model.bIsPeakBrightnessSupported = peak;
    model.bIsHDRHLGCalibrationSupported = hlg;
    model.bIsSelectKneePointSupported = knee;
    // 750 differs from the 321 the family test writes, so the resulting brightness shows which of
    // the two sources won.
    model.nMaxPeakBrigntness = 750;
    return model;
}

// Every value the layouts may set, unlike any layout constant.
constexpr int kUntouched = 777;
// Both hidden flags start as false, so hiding a group shows as a change to true, while a layout
// that sets false looks the same as one that sets nothing.
HdrToneConstraints untouched() {
    return {kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, false, false};
}

// Runs all eight flag combinations with all four options. Options 1 and 3 expect the pq column, 2
// and 4 the hlgLayout column. The knee flag is what separates the columns, except with peak but no
// HLG, where both families keep the clip. With all three flags set, option 3 gives
// PeakBrightnessGammaEotfAndPqClip and option 2 gives PeakBrightnessAndGammaEotf.
TEST(Screens, HdrToneLayoutDecidersPerOptionFamily) {
    const struct {
        bool peak, hlg, knee;
        L pq, hlgLayout;
    } rows[] = {
        {false, false, false, L::HideEverything, L::HideEverything},
        {false, true, false, L::GammaEotfOnly, L::GammaEotfOnly},
        {false, false, true, L::PqClipOnly, L::HideEverything},
        {false, true, true, L::GammaEotfAndPqClip, L::GammaEotfOnly},
        {true, false, false, L::PeakBrightnessOnly, L::PeakBrightnessOnly},
        {true, false, true, L::PeakBrightnessAndPqClip, L::PeakBrightnessAndPqClip},
        {true, true, false, L::PeakBrightnessAndGammaEotf, L::PeakBrightnessAndGammaEotf},
        {true, true, true, L::PeakBrightnessGammaEotfAndPqClip, L::PeakBrightnessAndGammaEotf},
    };
    for (const auto& row : rows) {
        for (const std::int32_t option : {1, 2, 3, 4}) {
            ToneBench bench;
            bench.world.model = flags(row.peak, row.hlg, row.knee);
            bench.load();
            // Written after load() so that handleUIAsPerMonitor meets exactly these values and not
            // what loading left in the target.
            bench.target().iInputHDROption = option;
            bench.target().brightness = 321;
            bench.tab->handleUIAsPerMonitor();
            const bool pq = option == 1 || option == 3;
            const std::string name = std::to_string(row.peak) + std::to_string(row.hlg) + std::to_string(row.knee) +
                                     " option " + std::to_string(option);
            // Stops the test here when no layout was chosen, because dereferencing the empty
            // optional below would be undefined.
            ASSERT_TRUE(bench.tab->optionLayout.has_value()) << name;
            EXPECT_EQ(*bench.tab->optionLayout, pq ? row.pq : row.hlgLayout) << name;
            EXPECT_EQ(bench.tab->pqOn, pq) << name;
            EXPECT_EQ(bench.tab->tone.peakBrightnessHidden, !row.peak) << name;
            // Without levels the target takes the model's fixed peak, whatever the family.
            EXPECT_EQ(bench.target().brightness, row.peak ? 321 : 750) << name;
        }
    }
}

// The two layouts with gamma/EOTF and clip differ only in whether peak is hidden. PqClipOnly and
// PeakBrightnessAndPqClip leave the knee height alone, so their final look depends on what was
// applied before them.
TEST(Screens, HdrToneLayoutConstantsKeepWhatTheyDoNotSet) {
    // gamma/EOTF height, width, peak top, clip horizontal, clip top, knee height, PQ top; peak hidden, gamma hidden.
    const struct {
        L layout;
        HdrToneConstraints expected;
    } rows[] = {
        {L::HideEverything, {0, 0, 0, kUntouched, kUntouched, 0, kUntouched, true, true}},
        {L::GammaEotfOnly, {96, 163, 0, kUntouched, kUntouched, 0, kUntouched, true, false}},
        {L::PqClipOnly, {0, 0, 0, -8, kUntouched, kUntouched, kUntouched, true, true}},
        {L::GammaEotfAndPqClip, {96, 163, 163, 47, 0, 234, kUntouched, true, false}},
        {L::PeakBrightnessOnly, {0, 0, 0, -8, -60, 0, kUntouched, false, true}},
        {L::PeakBrightnessAndPqClip, {0, 0, 0, -8, -60, kUntouched, kUntouched, false, true}},
        {L::PeakBrightnessAndGammaEotf, {96, 163, 28, -8, -60, 0, 28, false, false}},
        {L::PeakBrightnessGammaEotfAndPqClip, {96, 163, 163, 47, 0, 234, kUntouched, false, false}},
    };
    for (const auto& row : rows) {
        // Starts afresh for each row, so a value left by the previous layout can't pass for one
        // this layout set.
        HdrToneConstraints constraints = untouched();
        applyLayout(row.layout, constraints);
        EXPECT_EQ(constraints, row.expected) << static_cast<int>(row.layout);
    }
}

TEST(Screens, HdrToneLayoutEdgeCases) {
    ToneBench bench;
    bench.world.model = flags(false, false, false);
    bench.load();
    // Options outside 1..4 change no constraint and no flag.
    for (const std::int32_t option : {0, 5, -1}) {
        // Loading and the previous round may have set both, so they are put back to a known state
        // before each option.
        bench.tab->tone = untouched();
        bench.tab->optionLayout.reset();
        bench.target().iInputHDROption = option;
        bench.tab->handleUIAsPerMonitor();
        EXPECT_EQ(bench.tab->tone, untouched()) << option;
        EXPECT_FALSE(bench.tab->optionLayout.has_value()) << option;
    }
    // After hiding everything the clip-only layout leaves the knee group collapsed
    // until the PQ choice opens it again.
    bench.target().iInputHDROption = 1;
    // This pass has all three flags off, so it applies HideEverything and sets the knee height to
    // 0. The next pass must pick up the changed model, and PqClipOnly then keeps that 0.
    bench.tab->handleUIAsPerMonitor();
    bench.world.model = flags(false, false, true);
    bench.tab->handleUIAsPerMonitor();
    EXPECT_EQ(*bench.tab->optionLayout, L::PqClipOnly);
    EXPECT_EQ(bench.tab->tone.kneeHeight, 0);
    bench.tab->setPQGamma();
    EXPECT_EQ(bench.tab->tone.kneeHeight, 234);
    EXPECT_EQ(bench.tab->tone.pqTop, 169);
}

// The PQ and HLG titles fix the option and lock the radios. Any other title in the table unlocks
// them and falls back to option 1, although the option stood at 2 before.
TEST(Screens, HdrTonePictureModeDecidesTheTransferFunction) {
    const struct {
        const char* title;
        bool radiosEnabled;
        std::int32_t option;
        bool systemGammaShown;
    } rows[] = {
        {"(HDR) BT.2100 PQ", false, 1, false},
        {"(HDR) P3-D65 PQ", false, 1, false},
        {"BT.2100 HLG", false, 2, true},
        {"Standard", true, 1, false},
        {"bt.2100 hlg", true, 1, false},  // titles match exactly
    };
    for (const auto& row : rows) {
        ToneBench bench;
        bench.load();
        // Starting from 2 makes the switch to 1 visible. In the HLG row the option stays 2, and
        // the shown system gamma is what tells the handler ran.
        bench.target().iInputHDROption = 2;
        const int reads = bench.peakReads;
        bench.tab->pictureModePopUp.title = QString::fromLatin1(row.title);
        bench.tab->updateGAMMAModeUI();
        EXPECT_EQ(bench.tab->toneRadiosEnabled, row.radiosEnabled) << row.title;
        EXPECT_EQ(bench.target().iInputHDROption, row.option) << row.title;
        EXPECT_EQ(bench.tab->pqOn, row.option == 1) << row.title;
        EXPECT_EQ(bench.tab->systemGammaShown, row.systemGammaShown) << row.title;
        // Only the PQ choice reads the monitor's level again.
        EXPECT_EQ(bench.peakReads - reads, row.option == 1 ? 1 : 0) << row.title;
        const char* eotf = row.option == 1 ? "T_PQ" : "T_HLG";
        EXPECT_EQ(bench.tab->summary.gamma, app::widgets::localizedString(QString::fromLatin1(eotf))) << row.title;
    }
}

TEST(Screens, HdrToneSystemGammaPopUp) {
    ToneBench bench;
    bench.load();
    bench.tab->onHLGGammaSelected();
    const QString automatic = app::widgets::localizedString(QStringLiteral("T_AUTO"));
    EXPECT_EQ(bench.tab->systemGammaPopUp.titles,
              QStringList({automatic, "1.0", "1.1", "1.2", "1.3", "1.4", "1.5"}));
    EXPECT_EQ(bench.tab->systemGammaPopUp.title, QStringLiteral("1.2"));
    EXPECT_FLOAT_EQ(bench.target().fSystemGamma, 1.2F);
    EXPECT_EQ(bench.tab->systemGammaCaption, QStringLiteral("System Gamma"));

    const struct {
        QString title;
        float gamma;
    } choices[] = {{automatic, 0.9F}, {"1.5", 1.5F}, {"1.0", 1.0F}, {"2.0", 1.0F}};
    // The choices run in order on one bench. Automatic maps to 0.9, and "2.0", which is not in the
    // list, ends at 1.0, also the value the row before it left.
    for (const auto& choice : choices) {
        bench.tab->onGammaComboSelection(choice.title);
        EXPECT_FLOAT_EQ(bench.target().fSystemGamma, choice.gamma) << choice.title.toStdString();
    }
    // The entry already shown changes nothing.
    bench.tab->onGammaComboSelection(QStringLiteral("1.3"));
    // Changed behind the pop-up's back while it still shows 1.3. If choosing 1.3 again were
    // applied, this 1.4 would be overwritten.
    bench.target().fSystemGamma = 1.4F;
    bench.tab->onGammaComboSelection(QStringLiteral("1.3"));
    EXPECT_FLOAT_EQ(bench.target().fSystemGamma, 1.4F);
}

// The level picks the model's row and the panel peak, 500 for level 0 and 600 for level 1. A
// stored count from 1 to 10 replaces the model's values: "stored two" yields 90, 80, 70, 60, 50
// yet keeps the peak of 500.
TEST(Screens, HdrToneKneeTableOfALevel) {
    using Knees = std::array<float, HdrTabState::kKneeRows>;
    const struct {
        const char* name;
        int level;
        std::int32_t storedCount;
        bool loaded;
        Knees values;
        std::int32_t panelPeak;
    } rows[] = {
        {"model normal", 0, 0, true, {100, 75, 65, 55, 45}, 500},
        {"model high", 1, 0, true, {100, 85, 70, 60, 50}, 600},
        {"stored five", 1, 5, true, {90, 80, 70, 60, 50}, 600},
        {"stored ten", 1, 10, true, {90, 80, 70, 60, 50}, 600},
        // A count above 10 is no count of the ten entries: the model's values.
        {"stored eleven", 1, 11, true, {100, 85, 70, 60, 50}, 600},
        {"stored two hundred", 1, 200, true, {100, 85, 70, 60, 50}, 600},
        {"stored negative", 0, -1, true, {100, 75, 65, 55, 45}, 500},
        // Any count from 1 takes the first five stored entries.
        {"stored two", 0, 2, true, {90, 80, 70, 60, 50}, 500},
        {"level not listed", 2, 0, false, {}, 0},
        {"negative level", -1, 0, false, {}, 0},
    };
    for (const auto& row : rows) {
        ToneBench bench;
        bench.world.model = kneeModel();
        bench.load();
        bench.target().iInputHDROption = 1;
        const float stored[] = {90, 80, 70, 60, 50, 40, 30, 20, 10, 5};
        std::copy(std::begin(stored), std::end(stored), bench.target().fKneePoints);
        bench.target().iNoOfKneePoints = row.storedCount;
        // Cleared so that a peak of 500 or 600 can only come from the call below.
        bench.tab->kneePanelPeak = 0;
        bench.tab->updateKneePoint(row.level);
        EXPECT_EQ(bench.tab->kneeValuesLoaded, row.loaded) << row.name;
        EXPECT_EQ(bench.tab->tone.kneeHeight, row.loaded ? 234 : 0) << row.name;
        EXPECT_EQ(bench.tab->tone.pqTop, row.loaded ? 169 : 28) << row.name;
        // Rows that load nothing stop here, so their empty values and zero peak are placeholders
        // that are not compared.
        if (!row.loaded) continue;
        EXPECT_EQ(bench.tab->kneeValues, row.values) << row.name;
        EXPECT_EQ(bench.tab->kneePanelPeak, row.panelPeak) << row.name;
        EXPECT_EQ(bench.tab->firstKneeCaption, app::widgets::localizedString(QStringLiteral("Max"))) << row.name;
    }
}

TEST(Screens, HdrToneKneeAreaForHlgAndForModelsWithoutEither) {
    ToneBench bench;
    bench.world.model = kneeModel();
    bench.load();
    bench.target().iInputHDROption = 2;
    // Marked after loading, so any constraint written by updateKneePoint would show. With option 2
    // the first caption is the panel peak as a number, where option 1 shows Max.
    bench.tab->tone = untouched();
    bench.tab->updateKneePoint(1);
    EXPECT_EQ(bench.tab->firstKneeCaption, QStringLiteral("600"));
    EXPECT_EQ(bench.tab->kneePanelPeak, 600);
    EXPECT_EQ(bench.tab->panelPeakBrightness, 1000) << "the panel class's level target";
    EXPECT_EQ(bench.tab->tone, untouched());

    // Changed on the loaded tab. With both flags off, the same call now collapses the knee area,
    // although it left the constraints alone a moment ago.
    bench.world.model.bIsHDRHLGCalibrationSupported = false;
    bench.world.model.bIsSelectKneePointSupported = false;
    bench.tab->updateKneePoint(1);
    EXPECT_EQ(bench.tab->tone.pqTop, 28);
    EXPECT_EQ(bench.tab->tone.kneeHeight, 0);
}

}  // namespace
