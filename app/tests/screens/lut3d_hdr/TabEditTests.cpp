// Target editing on the 3D LUT and HDR tabs: colour temperature, gamma and
// its options, the manual and typed white point, and Reset.
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "TabFixtures.h"
#include "screens/lut3d_hdr/HDRCalibrationViewController.h"
#include "screens/lut3d_hdr/HdrTabState.h"
#include "screens/lut3d_hdr/Lut3dTabState.h"
#include "screens/lut3d_hdr/SetupTabView.h"
#include "screens/lut3d_hdr/TargetEditing.h"
#include "screens/lut3d_hdr/_3DLUTCalibrationViewController.h"
#include "screens/setup/SetupImages.h"
#include "screens/setup/SetupTexts.h"
#include "tintor/DIRIEngWrapper.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"

namespace {

using namespace app::lut3d_hdr;
using app::models::T_S_MONITOR_MODEL_INFORMATION;
using lut3d_hdr_tests::FakeWorld;

// A layout-kind-2 model with the gamma options power law, sRGB and BT.1886.
T_S_MONITOR_MODEL_INFORMATION gammaOptionModel() {
    T_S_MONITOR_MODEL_INFORMATION model = lut3d_hdr_tests::kind2Model();
    model.bGammaSelectionSupportedIn3DLUTTab = true;
    model.vectorGammaOptions = {app::models::GAMMA_OPTION_POWER, app::models::GAMMA_OPTION_SRGB,
                                app::models::GAMMA_OPTION_BT1886};
    return model;
}

QString powerTitle() { return app::setup::gammaOptionTitle(app::setup::kGammaOptionPower); }

// The tab's ports with the engine's own colour-temperature conversions, as the program has them.
SetupTabPorts enginePorts(FakeWorld& world, DIRIEngWrapper& engine) {
    SetupTabPorts ports = world.ports();
    ports.whitePointFromCCT = [&engine](float kelvin) -> std::optional<ChromaticityPoint> {
        ChromaticityPoint point;
        if (engine.GetWhitePoint(kelvin, &point.x, &point.y) != 0) return std::nullopt;
        return point;
    };
    ports.cctFromWhitePoint = [&engine](double x, double y) -> std::optional<double> {
        double kelvin = 0.0;
        if (engine.GetCCT(&kelvin, x, y) != 0) return std::nullopt;
        return kelvin;
    };
    return ports;
}

struct Lut3dEditBench {
    FakeWorld world;
    DIRIEngWrapper engine;
    std::unique_ptr<Lut3dTabState> tab;

    explicit Lut3dEditBench(T_S_MONITOR_MODEL_INFORMATION model = gammaOptionModel()) {
        world.model = std::move(model);
        tab = std::make_unique<Lut3dTabState>(enginePorts(world, engine), Lut3dSliderPort{});
        tab->viewDidLoad();
    }
    MainViewData& target() { return *tab->target(); }
};

struct HdrEditBench {
    FakeWorld world;
    DIRIEngWrapper engine;
    std::unique_ptr<HdrTabState> tab;

    HdrEditBench() {
        world.menuType = kMenuTypeHDR;
        tab = std::make_unique<HdrTabState>(enginePorts(world, engine));
        tab->viewDidLoad();
    }
    MainViewData& target() { return *tab->target(); }
};

// Power law 2.4, then sRGB, BT.1886 and the power law again: the codes are
// stored while the slider is parked, and the power-law gamma comes back.
TEST(Screens, TabEditGammaOptionsParkThePowerGamma) {
    Lut3dEditBench bench;
    Lut3dTabState& tab = *bench.tab;
    EXPECT_TRUE(tab.gammaOptionShown);
    EXPECT_EQ(tab.gammaOptionPopUp.titles, (QStringList{powerTitle(), QStringLiteral("sRGB"), QStringLiteral("BT.1886")}));
    EXPECT_EQ(tab.gammaOptionSelectedIndex, 1);
    tab.onGammaVaueChanges(2.4);
    ASSERT_FLOAT_EQ(bench.target().gamma, 2.4F);

    const struct {
        QString title;
        float gamma;
        std::int32_t option;
        bool sliderEnabled;
        double alpha;
        const char* field;
        const char* summary;
    } steps[] = {
        {QStringLiteral("sRGB"), 3.3F, 1, false, 0.6, "", "sRGB"},
        {QStringLiteral("BT.1886"), 3.4F, 2, false, 0.6, "", "BT.1886"},
        {powerTitle(), 2.4F, 0, true, 1.0, "2.40", "2.40"},
    };
    for (const auto& step : steps) {
        const std::string name = step.title.toStdString();
        tab.onGammaOptionsSelected(step.title);
        EXPECT_EQ(tab.gammaOptionPopUp.title, step.title) << name;
        EXPECT_FLOAT_EQ(bench.target().gamma, step.gamma) << name;
        EXPECT_EQ(bench.target().iGammaOption, step.option) << name;
        EXPECT_EQ(gammaSliderPosition(tab.gammaSliderValue), gammaSliderPosition(step.gamma)) << name;
        EXPECT_EQ(tab.gammaLook.enabled, step.sliderEnabled) << name;
        EXPECT_EQ(tab.gammaLook.knobHidden, !step.sliderEnabled) << name;
        EXPECT_DOUBLE_EQ(tab.gammaLook.alpha, step.alpha) << name;
        EXPECT_EQ(tab.gammaText, QString::fromLatin1(step.field)) << name;
        EXPECT_EQ(tab.summary.gamma, QString::fromLatin1(step.summary)) << name;
        EXPECT_EQ(bench.world.published, tab.target()) << name;
    }
    EXPECT_FLOAT_EQ(tab.previousAdvanceGamma, 0.0F);

    // The option already shown changes nothing.
    const int publications = bench.world.publications;
    tab.onGammaOptionsSelected(powerTitle());
    EXPECT_EQ(bench.world.publications, publications);
}

// A picture-mode or gamut change returns to the power law without giving the parked gamma back.
TEST(Screens, TabEditGammaOptionsResetByAChoice) {
    Lut3dEditBench bench;
    Lut3dTabState& tab = *bench.tab;
    tab.onGammaVaueChanges(2.4);
    tab.onGammaOptionsSelected(QStringLiteral("BT.1886"));
    tab.onPictureModeSelection(QStringLiteral("Mode 13"));
    EXPECT_EQ(tab.gammaOptionPopUp.title, powerTitle());
    EXPECT_EQ(bench.target().iGammaOption, 0);
    EXPECT_FLOAT_EQ(tab.previousAdvanceGamma, 0.0F);
    EXPECT_TRUE(tab.gammaLook.enabled);
}

// A gamma option list decides the entries; a refresh selects the target's option.
TEST(Screens, TabEditGammaOptionsFromTheModel) {
    const struct {
        const char* name;
        std::vector<app::models::T_E_GAMMA_OPTION> options;
        bool supported;
        std::int32_t targetOption;
        bool reset;
        int selected;
        std::int32_t option;
    } rows[] = {
        {"reset-first", {app::models::GAMMA_OPTION_POWER, app::models::GAMMA_OPTION_SRGB}, true, 1, true, 1, 0},
        {"refresh-keeps", {app::models::GAMMA_OPTION_POWER, app::models::GAMMA_OPTION_SRGB}, true, 1, false, 2, 1},
        {"refresh-missing", {app::models::GAMMA_OPTION_POWER}, true, 2, false, -1, 0},
        {"unsupported", {app::models::GAMMA_OPTION_POWER}, false, 1, true, -1, 1},
    };
    for (const auto& row : rows) {
        T_S_MONITOR_MODEL_INFORMATION model = gammaOptionModel();
        model.vectorGammaOptions = row.options;
        model.bGammaSelectionSupportedIn3DLUTTab = row.supported;
        Lut3dEditBench bench(model);
        bench.tab->gammaOptionSelectedIndex = -1;
        bench.target().iGammaOption = row.targetOption;
        bench.tab->updateGammaOptions(row.reset);
        EXPECT_EQ(bench.tab->gammaOptionShown, row.supported) << row.name;
        EXPECT_EQ(bench.tab->gammaOptionSelectedIndex, row.selected) << row.name;
        EXPECT_EQ(bench.target().iGammaOption, row.option) << row.name;
        if (!row.supported) {
            EXPECT_TRUE(bench.tab->gammaLook.enabled) << row.name;
        }
    }
}

// The sliders act only on layout kind 2; the colour temperature stays on the conversion's range.
TEST(Screens, TabEditSlidersMoveTheTarget) {
    Lut3dEditBench bench;
    Lut3dTabState& tab = *bench.tab;
    tab.onColorTemperatureChanges(5000);
    EXPECT_EQ(bench.target().colorTemp, 5000);
    EXPECT_EQ(tab.colorTempText, QStringLiteral("5000"));
    EXPECT_EQ(tab.summary.colorTemp, QStringLiteral("5000 \u00B0K"));
    EXPECT_EQ(tab.whitePointXText, QStringLiteral("0.3457"));  // the D50 white
    EXPECT_EQ(tab.whitePointYText, QStringLiteral("0.3585"));
    EXPECT_DOUBLE_EQ(tab.chart.whitePoint.x, 0.3457);
    tab.onColorTemperatureChanges(2000);
    EXPECT_EQ(bench.target().colorTemp, kColorTempSliderMinimum);
    EXPECT_GT(bench.target().whitePoint.y, 0.0);
    tab.onColorTemperatureChanges(40000);
    EXPECT_EQ(bench.target().colorTemp, kColorTempSliderMaximum);
    tab.onGammaVaueChanges(1.8);
    EXPECT_FLOAT_EQ(bench.target().gamma, 1.8F);
    EXPECT_EQ(tab.gammaText, QStringLiteral("1.80"));

    Lut3dEditBench other(lut3d_hdr_tests::fullModel());
    const MainViewData before = other.target();
    other.tab->onColorTemperatureChanges(5000);
    other.tab->onGammaVaueChanges(1.8);
    EXPECT_EQ(other.target().colorTemp, before.colorTemp);
    EXPECT_FLOAT_EQ(other.target().gamma, before.gamma);
}

// Manual white point on and off on the 3D LUT tab: the colour temperature and
// the entries return to where they were when it went on.
TEST(Screens, TabEditManualWhitePointRestoresTheColourTemperature) {
    Lut3dEditBench bench;
    Lut3dTabState& tab = *bench.tab;
    tab.onColorTemperatureChanges(5000);
    tab.onManualWhitePointSelected(true);
    EXPECT_TRUE(bench.target().bManualWhitePoint);
    EXPECT_TRUE(tab.whitePointFieldsEnabled);
    EXPECT_FALSE(tab.colorTempSliderEnabled);
    EXPECT_TRUE(tab.colorTempKnobHidden);
    EXPECT_DOUBLE_EQ(bench.target().dManualWhitepointX, 0.3457);
    EXPECT_EQ(tab.summary.colorTemp, app::setup::colorTemperatureSummaryText(5000, true));

    tab.whitePointXText = QStringLiteral("0.3127");
    tab.whitePointYText = QStringLiteral("0.3290");
    ASSERT_TRUE(tab.updateCCTSliderForWhitePoint(false));
    ASSERT_EQ(bench.target().colorTemp, 6505);

    tab.onManualWhitePointSelected(false);
    EXPECT_FALSE(bench.target().bManualWhitePoint);
    EXPECT_FALSE(tab.whitePointFieldsEnabled);
    EXPECT_TRUE(tab.colorTempSliderEnabled);
    EXPECT_FALSE(tab.colorTempKnobHidden);
    EXPECT_EQ(bench.target().colorTemp, 5000);
    EXPECT_EQ(tab.colorTempSliderValue, 5000);
    EXPECT_EQ(tab.whitePointXText, QStringLiteral("0.3457"));
    EXPECT_EQ(tab.whitePointYText, QStringLiteral("0.3585"));
    EXPECT_DOUBLE_EQ(bench.target().whitePoint.x, 0.3457);
}

// The HDR tab's manual white point starts at the colour temperature's point;
// switched off, the entries keep their text and the manual point is cleared.
TEST(Screens, TabEditHDRManualWhitePoint) {
    HdrEditBench bench;
    HdrTabState& tab = *bench.tab;
    ASSERT_EQ(bench.target().colorTemp, 6500);
    tab.whitePointXText = QStringLiteral("0.3000");
    tab.onManualWhitePointSelected(true);
    EXPECT_TRUE(bench.target().bManualWhitePoint);
    EXPECT_TRUE(tab.whitePointFieldsEnabled);
    EXPECT_EQ(tab.whitePointXText, QStringLiteral("0.3127"));
    EXPECT_EQ(tab.whitePointYText, QStringLiteral("0.3290"));
    EXPECT_DOUBLE_EQ(bench.target().dManualWhitepointY, 0.329);
    tab.whitePointXText = QStringLiteral("0.3100");
    tab.onManualWhitePointSelected(false);
    EXPECT_FALSE(bench.target().bManualWhitePoint);
    EXPECT_FALSE(tab.whitePointFieldsEnabled);
    EXPECT_EQ(tab.whitePointXText, QStringLiteral("0.3100"));
    EXPECT_DOUBLE_EQ(bench.target().dManualWhitepointX, 0.0);
    EXPECT_DOUBLE_EQ(bench.target().dManualWhitepointY, 0.0);
}

// 6500 K shows the D65 white (0.3127, 0.3290) where the model lets the user
// type a white point; elsewhere only the target takes it.
TEST(Screens, TabEdit6500KShowsTheD65White) {
    for (const bool offered : {true, false}) {
        HdrEditBench bench;
        bench.world.model.bIsEnableWhitepointTextBoxHDRTab = offered;
        HdrTabState& tab = *bench.tab;
        tab.whitePointXText = QStringLiteral("x");
        tab.whitePointYText = QStringLiteral("y");
        bench.target().dManualWhitepointX = 0.25;
        tab.drawWhitePointInCIEChartWithCCT(5000.0F);
        tab.drawWhitePointInCIEChartWithCCT(6500.0F);
        EXPECT_DOUBLE_EQ(bench.target().whitePoint.x, 0.3127) << offered;
        EXPECT_DOUBLE_EQ(bench.target().whitePoint.y, 0.329) << offered;
        EXPECT_EQ(tab.whitePointXText, offered ? QStringLiteral("0.3127") : QStringLiteral("x")) << offered;
        EXPECT_EQ(tab.whitePointYText, offered ? QStringLiteral("0.3290") : QStringLiteral("y")) << offered;
        EXPECT_DOUBLE_EQ(bench.target().dManualWhitepointX, offered ? 0.3127 : 0.25) << offered;
    }
    Lut3dEditBench lut3d;
    lut3d.tab->drawWhitePointInCIEChartWithCCT(6500.0F);
    EXPECT_EQ(lut3d.tab->whitePointXText, QStringLiteral("0.3127"));
    EXPECT_EQ(lut3d.tab->whitePointYText, QStringLiteral("0.3290"));
    EXPECT_DOUBLE_EQ(lut3d.tab->defaultManualWhitePoint.y, 0.329);
}

// A typed white point: McCamy's temperature of (0.3127, 0.3290) is 6505.08 K,
// taken as 6505; the point, the manual point and the chart follow, and on the
// 3D LUT tab the primaries typed beside it.
TEST(Screens, TabEditTypedWhitePointGivesItsTemperature) {
    Lut3dEditBench lut3d;
    Lut3dTabState& tab = *lut3d.tab;
    tab.primaryTexts = {"0.6800", "0.3200", "0.2650", "0.6900", "0.1500", "0.0600"};
    tab.whitePointXText = QStringLiteral("0.3127");
    tab.whitePointYText = QStringLiteral("0.3290");
    const std::size_t triangles = lut3d.world.triangles.size();
    ASSERT_TRUE(tab.updateCCTSliderForWhitePoint(false));
    EXPECT_EQ(lut3d.target().colorTemp, 6505);
    EXPECT_EQ(tab.colorTempSliderValue, 6505);
    EXPECT_EQ(tab.colorTempText, QStringLiteral("6505"));
    EXPECT_DOUBLE_EQ(lut3d.target().whitePoint.x, 0.3127);
    EXPECT_DOUBLE_EQ(lut3d.target().dManualWhitepointY, 0.329);
    EXPECT_DOUBLE_EQ(lut3d.target().targetCoords.GreenX2, static_cast<double>(0.265F));
    ASSERT_EQ(lut3d.world.triangles.size(), triangles + 1);
    EXPECT_DOUBLE_EQ(lut3d.world.triangles.back().RedX1, static_cast<double>(0.68F));
    EXPECT_DOUBLE_EQ(tab.chart.whitePoint.y, 0.329);
    EXPECT_TRUE(tab.chart.drawResult);
    EXPECT_FALSE(tab.chart.drawTarget);
    EXPECT_EQ(lut3d.world.published, tab.target());

    HdrEditBench hdr;
    const ClrSpaceTraiangleCoords primaries = hdr.target().targetCoords;
    hdr.tab->whitePointXText = QStringLiteral("0.3127");
    hdr.tab->whitePointYText = QStringLiteral("0.3290");
    ASSERT_TRUE(hdr.tab->updateCCTSliderForWhitePoint(false));
    EXPECT_EQ(hdr.target().colorTemp, 6505);
    EXPECT_DOUBLE_EQ(hdr.target().dManualWhitepointX, 0.3127);
    EXPECT_DOUBLE_EQ(hdr.tab->chart.triangle.RedX1, primaries.RedX1);
}

// Entries without a usable point are refused and the target keeps its point;
// a point whose temperature lies off the slider's range keeps the temperature.
TEST(Screens, TabEditTypedWhitePointRefusals) {
    const struct {
        const char* x;
        const char* y;
        bool taken;
        std::int32_t colorTemp;  // after the entry (the target held 5000)
    } rows[] = {
        {"0.3127", "0.1858", false, 5000},  // the pole of McCamy's formula
        {"0.3127", "", false, 5000},
        {"abc", "0.3290", false, 5000},
        {"nan", "0.3290", false, 5000},
        {"0.3127", "inf", false, 5000},
        {"0.4500", "0.4100", true, 5000},  // about 2840 K, below the slider's range
        {"0.3127", "0.3290", true, 6505},
    };
    for (const auto& row : rows) {
        const std::string name = std::string(row.x) + "," + row.y;
        Lut3dEditBench bench;
        bench.tab->onColorTemperatureChanges(5000);
        bench.tab->onManualWhitePointSelected(true);
        const int publications = bench.world.publications;
        bench.tab->whitePointXText = QString::fromLatin1(row.x);
        bench.tab->whitePointYText = QString::fromLatin1(row.y);
        EXPECT_EQ(bench.tab->updateCCTSliderForWhitePoint(false), row.taken) << name;
        EXPECT_EQ(bench.target().colorTemp, row.colorTemp) << name;
        EXPECT_EQ(bench.tab->colorTempSliderValue, row.colorTemp) << name;
        if (row.taken) {
            EXPECT_DOUBLE_EQ(bench.target().whitePoint.x, QString::fromLatin1(row.x).toDouble()) << name;
            continue;
        }
        EXPECT_EQ(bench.world.publications, publications) << name;
        EXPECT_DOUBLE_EQ(bench.target().whitePoint.x, 0.3457) << name;
        EXPECT_DOUBLE_EQ(bench.target().dManualWhitepointX, 0.3457) << name;
        // A start takes the point the target keeps, not the refused entry.
        bench.tab->onCalibrationBtnClicked();
        EXPECT_DOUBLE_EQ(bench.target().dManualWhitepointY, 0.3585) << name;
    }
}

// A redraw (a typed brightness, a peak-brightness read, a gamma option) keeps
// the manual white point the user typed instead of the colour temperature's.
TEST(Screens, TabEditRedrawKeepsTheTypedWhitePoint) {
    HdrEditBench hdr;
    hdr.tab->onManualWhitePointSelected(true);
    hdr.tab->whitePointXText = QStringLiteral("0.3000");
    hdr.tab->whitePointYText = QStringLiteral("0.3100");
    ASSERT_TRUE(hdr.tab->updateCCTSliderForWhitePoint(false));
    hdr.tab->updateTriangleAndSummary();
    EXPECT_DOUBLE_EQ(hdr.target().whitePoint.x, 0.3);
    EXPECT_DOUBLE_EQ(hdr.target().dManualWhitepointY, 0.31);
    EXPECT_EQ(hdr.tab->whitePointXText, QStringLiteral("0.3000"));
    EXPECT_DOUBLE_EQ(hdr.tab->chart.whitePoint.y, 0.31);

    Lut3dEditBench lut3d;
    lut3d.tab->onManualWhitePointSelected(true);
    lut3d.tab->whitePointXText = QStringLiteral("0.3000");
    lut3d.tab->whitePointYText = QStringLiteral("0.3100");
    ASSERT_TRUE(lut3d.tab->updateCCTSliderForWhitePoint(false));
    lut3d.tab->onGammaOptionsSelected(QStringLiteral("sRGB"));
    EXPECT_DOUBLE_EQ(lut3d.target().dManualWhitepointX, 0.3);
    EXPECT_EQ(lut3d.tab->whitePointYText, QStringLiteral("0.3100"));
    // Switched off, the colour temperature's point is back.
    lut3d.tab->onManualWhitePointSelected(false);
    EXPECT_DOUBLE_EQ(lut3d.target().whitePoint.x, 0.3127);
}

// The white-point test against the primaries' triangle: a point outside it
// gives way to the point of the colour temperature, whose temperature is still the typed one's.
TEST(Screens, TabEditWhitePointOutsideTheGamutGivesWay) {
    HdrEditBench bench;
    // A narrow gamut on the red side: the typed point (about 8000 K) lies outside it.
    bench.target().targetCoords = {0.60, 0.35, 0.50, 0.45, 0.45, 0.35};
    bench.tab->whitePointXText = QStringLiteral("0.2900");
    bench.tab->whitePointYText = QStringLiteral("0.3000");
    ASSERT_TRUE(bench.tab->updateCCTSliderForWhitePoint(true));
    EXPECT_EQ(bench.tab->whitePointXText, QStringLiteral("0.3127"));
    EXPECT_EQ(bench.tab->whitePointYText, QStringLiteral("0.3290"));
    EXPECT_DOUBLE_EQ(bench.target().whitePoint.x, 0.3127);
    EXPECT_DOUBLE_EQ(bench.target().dManualWhitepointX, 0.3127);
    const double n = (0.29 - 0.332) / (0.30 - 0.1858);
    EXPECT_EQ(bench.target().colorTemp, static_cast<int>(((-449.0 * n + 3525.0) * n - 6823.3) * n + 5520.33));

    // Inside, the typed point stands.
    bench.tab->whitePointXText = QStringLiteral("0.5200");
    bench.tab->whitePointYText = QStringLiteral("0.3900");
    ASSERT_TRUE(bench.tab->updateCCTSliderForWhitePoint(true));
    EXPECT_DOUBLE_EQ(bench.target().whitePoint.x, 0.52);
}

// Reset on the 3D LUT tab: ignored while the engine starts; otherwise the
// manual white point goes off, the gamut's defaults, fast mode and the power law come back.
TEST(Screens, TabEditResetOn3DLUTTab) {
    Lut3dEditBench bench;
    Lut3dTabState& tab = *bench.tab;
    tab.onPictureModeSelection(QStringLiteral("Mode 13"));
    tab.onGammaVaueChanges(2.4);
    tab.onGammaOptionsSelected(QStringLiteral("sRGB"));
    tab.onAccurateModeSelected();
    tab.onColorTemperatureChanges(5000);
    tab.onManualWhitePointSelected(true);

    bench.world.appInitInProgress = true;
    tab.onResetBtnClicked();
    EXPECT_TRUE(bench.target().bManualWhitePoint);
    EXPECT_EQ(bench.target().iGammaOption, 1);
    EXPECT_TRUE(tab.accurateModeOn);

    bench.world.appInitInProgress = false;
    tab.onResetBtnClicked();
    EXPECT_FALSE(bench.target().bManualWhitePoint);
    EXPECT_FALSE(tab.manualWhitePointOn);
    EXPECT_TRUE(tab.colorTempSliderEnabled);
    EXPECT_EQ(bench.target().iGammaOption, 0);
    EXPECT_EQ(tab.gammaOptionPopUp.title, powerTitle());
    EXPECT_TRUE(tab.gammaLook.enabled);
    EXPECT_FLOAT_EQ(tab.previousAdvanceGamma, 0.0F);
    EXPECT_TRUE(tab.fastModeOn);
    EXPECT_EQ(bench.target().E_3DLUTMode, 0);
    EXPECT_EQ(bench.target().PictureMode, 12);
    EXPECT_EQ(bench.target().colorTemp, 6500);
}

// Reset on the HDR tab: the preview goes whatever the state, knee points and
// the manual white point are cleared, and PQ comes back.
TEST(Screens, TabEditResetOnHDRTab) {
    HdrEditBench bench;
    HdrTabState& tab = *bench.tab;
    tab.onPictureModeSelection(QStringLiteral("Mode 7"));
    tab.onManualWhitePointSelected(true);
    tab.onHLGGammaSelected();
    bench.target().iNoOfKneePoints = 5;
    bench.world.appInitInProgress = true;
    int hides = tab.previewHides;
    tab.onResetBtnClicked();
    EXPECT_EQ(tab.previewHides, hides + 1);
    EXPECT_EQ(bench.target().iNoOfKneePoints, 5);
    EXPECT_TRUE(bench.target().bManualWhitePoint);

    bench.world.appInitInProgress = false;
    hides = tab.previewHides;
    tab.onResetBtnClicked();
    EXPECT_GT(tab.previewHides, hides);
    EXPECT_EQ(bench.target().iNoOfKneePoints, 0);
    EXPECT_FALSE(bench.target().bManualWhitePoint);
    EXPECT_FALSE(tab.whitePointFieldsEnabled);
    EXPECT_TRUE(tab.pqOn);
    EXPECT_EQ(bench.target().PictureMode, 6);
}

// A gamut choice switches the manual white point off on both tabs.
TEST(Screens, TabEditGamutChoiceEndsTheManualWhitePoint) {
    Lut3dEditBench lut3d;
    lut3d.tab->onManualWhitePointSelected(true);
    const int entry = static_cast<int>(lut3d.tab->colorGamutPopUp.titles.indexOf(lut3d.tab->colorGamutPopUp.title)) + 1;
    lut3d.tab->chooseGamutEntry(entry);  // the entry shown: nothing happens
    EXPECT_TRUE(lut3d.target().bManualWhitePoint);
    lut3d.tab->chooseGamutEntry(entry == 1 ? 2 : 1);
    EXPECT_FALSE(lut3d.target().bManualWhitePoint);

    HdrEditBench hdr;
    hdr.tab->onManualWhitePointSelected(true);
    const int shown = static_cast<int>(hdr.tab->colorGamutPopUp.titles.indexOf(hdr.tab->colorGamutPopUp.title)) + 1;
    hdr.tab->chooseGamutEntry(shown);  // even the entry shown
    EXPECT_FALSE(hdr.target().bManualWhitePoint);
}

// ---- The views ----

// The 3D LUT tab on screen, on a layout-kind-2 model with gamma options.
struct Lut3dEngineBench {
    FakeWorld world;
    DIRIEngWrapper engine;
    std::unique_ptr<_3DLUTCalibrationViewController> tab;

    Lut3dEngineBench() {
        world.model = gammaOptionModel();
        app::setup::BrightnessSliderPorts slider;
        slider.center = &world.center;
        slider.edidModelName = [] { return std::string("27LVP01"); };
        tab = std::make_unique<_3DLUTCalibrationViewController>(enginePorts(world, engine), std::move(slider));
    }
    QWidget& view() { return *tab->view(); }
    const MainViewData& target() { return *tab->state().target(); }
    QImage render() { return screen_test::renderScreen(view(), {SetupTabView::kWidth, SetupTabView::kHeight}); }
};

template <class Widget>
Widget* child(QWidget& view, const char* name) {
    auto* widget = qobject_cast<Widget*>(screen_test::namedChild(view, QString::fromLatin1(name)));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Pixels of the slider's area away from the body behind it: the drawn bar and knob.
int drawnPixels(const QImage& render, QWidget& view, const char* slider) {
    const QRect area = screen_test::rectOf(view, QString::fromLatin1(slider));
    const QColor body = render.pixelColor(area.left() + 2, area.top() - 3);
    return area.width() * area.height() - screen_test::countColour(render, area, body, 24);
}

// The manual white point switched on by its button, on screen.
TEST(Screens, TabEditViewManualWhitePointOn) {
    Lut3dEngineBench bench;
    QWidget& view = bench.view();
    auto* temperature = child<app::widgets::KestSlider>(view, "m_colorTempSlider");
    temperature->setValue(5500);
    ASSERT_EQ(bench.target().colorTemp, 5500);
    auto* button = child<QPushButton>(view, "m_objManualWhitePointRadioButton");
    button->click();
    EXPECT_TRUE(bench.target().bManualWhitePoint);
    EXPECT_TRUE(button->isChecked());
    EXPECT_FALSE(temperature->isEnabled());
    EXPECT_TRUE(temperature->isKnobHidden());
    auto* x = child<app::widgets::KestTextField>(view, "m_objTextFieldWhitePointX");
    auto* y = child<app::widgets::KestTextField>(view, "m_objTextFieldWhitePointY");
    EXPECT_TRUE(x->isEnabled());
    // The daylight locus at 5500 K (D55 is published as 0.3324, 0.3474).
    EXPECT_EQ(x->text(), QStringLiteral("0.3325"));
    EXPECT_EQ(y->text(), QStringLiteral("0.3476"));
    const QImage render = bench.render();
    ASSERT_TRUE(screen_test::saveScreenshot(render, "tab-edit", "manual-white-point-on"));
    const QRect switchArea = screen_test::rectOf(view, QStringLiteral("m_objManualWhitePointRadioButton"));
    EXPECT_GT(screen_test::countColour(render, switchArea, app::setup::checkOnColour(), 30), 20);

    button->click();
    EXPECT_FALSE(bench.target().bManualWhitePoint);
    EXPECT_TRUE(temperature->isEnabled());
    EXPECT_EQ(temperature->value(), 5500);
    EXPECT_FALSE(x->isEnabled());
    const QImage off = bench.render();
    EXPECT_LT(screen_test::countColour(off, switchArea, app::setup::checkOnColour(), 30), 5);
}

// The sRGB option on screen: the gamma slider dimmed without its knob, its field empty.
TEST(Screens, TabEditViewGammaOptionSRGB) {
    Lut3dEngineBench bench;
    QWidget& view = bench.view();
    auto* gamma = child<app::widgets::KestSlider>(view, "m_gammaSlider");
    // A drag stops below the codes: 3.30 would read as sRGB.
    gamma->setValue(330);
    EXPECT_FLOAT_EQ(bench.target().gamma, 2.99F);
    EXPECT_EQ(gamma->value(), 299);
    gamma->setValue(240);
    ASSERT_FLOAT_EQ(bench.target().gamma, 2.4F);
    const QImage power = bench.render();

    auto* options = child<app::widgets::KestPopUpButton>(view, "m_objPopUpButtonGammaOptions");
    ASSERT_TRUE(options->isVisibleTo(&view));
    options->selectItemWithTitle(QStringLiteral("sRGB"));
    Q_EMIT options->actionTriggered();
    EXPECT_EQ(options->title(), QStringLiteral("sRGB"));
    EXPECT_FLOAT_EQ(bench.target().gamma, 3.3F);
    EXPECT_EQ(gamma->value(), 330);
    EXPECT_FALSE(gamma->isEnabled());
    EXPECT_TRUE(gamma->isKnobHidden());
    auto* dimming = qobject_cast<QGraphicsOpacityEffect*>(gamma->graphicsEffect());
    ASSERT_NE(dimming, nullptr);
    EXPECT_DOUBLE_EQ(dimming->opacity(), 0.6);
    EXPECT_TRUE(child<app::widgets::KestTextField>(view, "m_gammaTextField")->text().isEmpty());
    const QImage srgb = bench.render();
    ASSERT_TRUE(screen_test::saveScreenshot(srgb, "tab-edit", "gamma-option-srgb"));
    EXPECT_LT(drawnPixels(srgb, view, "m_gammaSlider"), drawnPixels(power, view, "m_gammaSlider"));

    options->selectItemWithTitle(powerTitle());
    Q_EMIT options->actionTriggered();
    EXPECT_FLOAT_EQ(bench.target().gamma, 2.4F);
    EXPECT_EQ(gamma->value(), 240);
    EXPECT_EQ(gamma->graphicsEffect(), nullptr);
    EXPECT_EQ(child<app::widgets::KestTextField>(view, "m_gammaTextField")->text(), QStringLiteral("2.40"));
}

// The HDR white-point entries: typed on the keyboard, the point and its temperature reach the target.
TEST(Screens, TabEditViewHDRTypedWhitePoint) {
    FakeWorld world;
    world.menuType = kMenuTypeHDR;
    DIRIEngWrapper engine;
    PeakBrightnessPorts peak;
    peak.timer = std::make_shared<lut3d_hdr_tests::ManualTimer>();
    peak.runOnWorker = [](std::function<void()> task) { task(); };
    peak.postToMain = [](std::function<void()> task) { task(); };
    HDRCalibrationViewController tab(enginePorts(world, engine), std::move(peak));
    QWidget& view = *tab.view();
    view.show();
    child<QPushButton>(view, "m_objManualWhitePointRadioButton")->click();
    auto* x = child<app::widgets::KestTextField>(view, "m_objTextFieldWhitePointX");
    auto* y = child<app::widgets::KestTextField>(view, "m_objTextFieldWhitePointY");
    ASSERT_TRUE(x->isEnabled());
    // The entries keep their "0." and take the digits after it.
    for (auto [field, digits] : {std::pair{x, "3000"}, std::pair{y, "3100"}}) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QString::fromLatin1(digits));
        QTest::keyClick(field, Qt::Key_Return);
    }
    const MainViewData& target = *tab.state().target();
    EXPECT_DOUBLE_EQ(target.whitePoint.x, 0.3);
    EXPECT_DOUBLE_EQ(target.whitePoint.y, 0.31);
    EXPECT_DOUBLE_EQ(target.dManualWhitepointY, 0.31);
    // McCamy: n = (0.3 - 0.332) / (0.31 - 0.1858).
    const double n = (0.3 - 0.332) / (0.31 - 0.1858);
    EXPECT_EQ(target.colorTemp, static_cast<int>(((-449.0 * n + 3525.0) * n - 6823.3) * n + 5520.33));
    EXPECT_EQ(x->text(), QStringLiteral("0.3000"));
}

}  // namespace
