// A primary typed on the 3D LUT tab: the triangle takes it, and the white
// point goes to 6500 K's, then on layout kind 2 to the colour-temperature
// slider's; a manual white point the user typed stays.
#include <gtest/gtest.h>

#include "Lut3dViewBench.h"
#include "TabFixtures.h"
#include "screens/lut3d_hdr/_3DLUTCalibrationViewController.h"
#include "widgets/KestTextField.h"

namespace {

using namespace app::lut3d_hdr;
using app::models::T_S_MONITOR_MODEL_INFORMATION;
using lut3d_hdr_tests::Lut3dViewBench;

// The fake engine's whites: D50 for 5000 K, D65 for every other temperature.
constexpr ChromaticityPoint kD50{0.3457, 0.3585};
constexpr ChromaticityPoint kD65{0.3127, 0.3290};

TEST(Screens, TabEditTypedPrimaryMovesTheWhitePoint) {
    const struct {
        const char* name;
        T_S_MONITOR_MODEL_INFORMATION model;
        bool manualWhitePoint;
        ChromaticityPoint expected;
    } rows[] = {
        // The slider stands at 5000 K.
        {"kind 2", lut3d_hdr_tests::kind2Model(), false, kD50},
        // The target's colour temperature is 5000 K, but no slider shows it.
        {"kind 3", lut3d_hdr_tests::fullModel(), false, kD65},
        {"kind 2, manual white point", lut3d_hdr_tests::kind2Model(), true, {0.3000, 0.3100}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Lut3dViewBench bench(lut3d_hdr_tests::kUIState3DLUTTab, row.model);
        Lut3dTabState& state = bench.tab->state();
        if (row.model.e3DLUTUIType == 2) {
            state.onColorTemperatureChanges(5000);
        } else {
            state.target()->colorTemp = 5000;
            state.drawWhitePointInCIEChartWithCCT(5000.0F);
        }
        if (row.manualWhitePoint) {
            state.onManualWhitePointSelected(true);
            bench.type("m_objTextFieldWhitePointX", QStringLiteral("0.3000"));
            bench.type("m_objTextFieldWhitePointY", QStringLiteral("0.3100"));
            bench.finish("m_objTextFieldWhitePointY");
        }
        ASSERT_DOUBLE_EQ(bench.target().whitePoint.x, row.manualWhitePoint ? 0.3 : kD50.x);

        bench.type("m_RedXValue", QStringLiteral("0.6500"));
        EXPECT_DOUBLE_EQ(bench.target().targetCoords.RedX1, static_cast<double>(0.65F));
        EXPECT_DOUBLE_EQ(bench.target().whitePoint.x, row.expected.x);
        EXPECT_DOUBLE_EQ(bench.target().whitePoint.y, row.expected.y);
        EXPECT_DOUBLE_EQ(state.chart.whitePoint.x, row.expected.x);
        EXPECT_DOUBLE_EQ(state.chart.triangle.RedX1, static_cast<double>(0.65F));
        EXPECT_EQ(bench.field("m_objTextFieldWhitePointX")->text(), QString::asprintf("%0.4f", row.expected.x));
        EXPECT_EQ(bench.field("m_objTextFieldWhitePointY")->text(), QString::asprintf("%0.4f", row.expected.y));
        // The typed point's McCamy temperature (7520.03 K), or the 5000 K set above.
        EXPECT_EQ(bench.target().colorTemp, row.manualWhitePoint ? 7520 : 5000) << "the colour temperature stays";
        ASSERT_FALSE(bench.world.triangles.empty());
        EXPECT_DOUBLE_EQ(bench.world.triangles.back().RedX1, static_cast<double>(0.65F)) << "handed to the engine";
    }
}

// The Manual gamut on the 3D LUT tab: Calibrate waits for six primaries that
// make a triangle; an impossible primary is refused where it is typed, and
// only a whole triangle reaches the target.
TEST(Screens, TabEditManualPrimariesMustMakeATriangle) {
    Lut3dViewBench bench(lut3d_hdr_tests::kUIState3DLUTTab, lut3d_hdr_tests::fullModel());
    Lut3dTabState& state = bench.tab->state();
    state.updateCalibratorListPopUp();
    state.colorGamutSelected(4, true);
    bench.tab->refreshView();
    ASSERT_EQ(bench.target().colorGamut, 4);
    EXPECT_EQ(bench.field("m_RedXValue")->text(), QStringLiteral("0.0000"));
    EXPECT_FALSE(state.calibrateEnabled);

    bench.type("m_RedXValue", QStringLiteral("0.7"));
    bench.finish("m_RedXValue");
    EXPECT_EQ(bench.field("m_RedXValue")->text(), QStringLiteral("0.7"));
    EXPECT_EQ(bench.target().targetCoords.RedX1, 0.0);
    bench.type("m_RedYValue", QStringLiteral("0.9"));
    EXPECT_EQ(bench.finish("m_RedYValue"), QStringLiteral("0.0000")) << "(0.7, 0.9) is off the diagram";
    EXPECT_FALSE(state.calibrateEnabled);

    const struct {
        const char* name;
        const char* keys;
    } typed[] = {{"m_RedYValue", "0.29"},  {"m_GreenXValue", "0.2"}, {"m_GreenYValue", "0.7"},
                 {"m_BlueXValue", "0.15"}, {"m_BlueYValue", "0.06"}};
    for (const auto& key : typed) {
        bench.type(key.name, QString::fromLatin1(key.keys));
        bench.finish(key.name);
    }
    EXPECT_TRUE(state.calibrateEnabled);
    EXPECT_FLOAT_EQ(static_cast<float>(bench.target().targetCoords.RedX1), 0.7F);
    EXPECT_FLOAT_EQ(static_cast<float>(bench.target().targetCoords.BlueY3), 0.06F);

    // Blue moved onto green leaves no area: refused, the triangle stays.
    bench.type("m_BlueXValue", QStringLiteral("0.2"));
    bench.finish("m_BlueXValue");
    bench.type("m_BlueYValue", QStringLiteral("0.7"));
    EXPECT_EQ(bench.finish("m_BlueYValue"), QStringLiteral("0.0600"));
    EXPECT_TRUE(state.calibrateEnabled);
    EXPECT_FLOAT_EQ(static_cast<float>(bench.target().targetCoords.BlueX3), 0.2F);
    EXPECT_FLOAT_EQ(static_cast<float>(bench.target().targetCoords.BlueY3), 0.06F);
}

}  // namespace
