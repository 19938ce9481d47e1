#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "StandardTabBench.h"
#include "screens/setup/SetupTexts.h"
#include "tintor/DIRIEngWrapper.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"

// The values the standard tab keeps beside its controls: the power-law
// exponent kept under a tone-curve option, temperatures in whole kelvin, and
// the value labels and primaries read from the target and the fields.
namespace {

using app::widgets::KestPopUpButton;
using app::widgets::KestSlider;
using app::widgets::KestTextField;

std::string gammaOptionModel() {
    return StandardTabBench::catalogueModel([](const auto& record) {
        return record.bIsGammaSelectionSupportedInCalibrationTab && record.vectorGammaOptions.size() == 3;
    });
}

// A dragged exponent is the target's, not one kept for power law: reopening
// the tab (its reset) brings the default gamut's gamma, whether or not the
// exponent went through sRGB and back to power law first.
TEST(Screens, SetupEntryDraggedExponentIsNotKeptForReopening) {
    const std::string model = gammaOptionModel();
    ASSERT_FALSE(model.empty());
    struct Case {
        const char* name;
        std::vector<std::int32_t> options;  // picked after the drag
    };
    for (const Case& c : {Case{"drag only", {}}, Case{"through sRGB and back", {1, 0}}}) {
        SCOPED_TRACE(c.name);
        StandardTabBench bench(model);
        auto& tab = bench.tab();
        auto* slider = bench.child<KestSlider>("m_gammaSlider");
        auto* options = bench.child<KestPopUpButton>("m_objPopUpButtonGammaOptions");
        const float defaultGamma = tab.target()->gamma;
        ASSERT_NE(defaultGamma, 2.45F);
        slider->setValue(245);
        for (const std::int32_t option : c.options) pick(*options, app::setup::gammaOptionTitle(option));
        ASSERT_FLOAT_EQ(tab.target()->gamma, 2.45F);
        ASSERT_EQ(tab.target()->iGammaOption, 0);

        tab.initializeView(true);
        EXPECT_FLOAT_EQ(tab.target()->gamma, defaultGamma);
        EXPECT_EQ(slider->value(), static_cast<int>(std::lround(defaultGamma * 100.0F)));
    }
}

// A model listing power law after sRGB: a reset still ends on power law, its
// entry found wherever the list has it, with the slider free again.
TEST(Screens, SetupEntryResetFindsPowerLawAnywhereInTheList) {
    constexpr const char* kModel = "TEST-GAMMA-ORDER";
    StandardTabBench bench(kModel);
    app::models::T_S_MONITOR_MODEL_INFORMATION record;
    record.bIsGammaSelectionSupportedInCalibrationTab = true;
    record.vectorGammaOptions = {app::models::GAMMA_OPTION_SRGB, app::models::GAMMA_OPTION_POWER,
                                 app::models::GAMMA_OPTION_BT1886};
    record.stGamutInfo.listSupportedProfiles = {app::models::GAMUT_SRGB};
    record.stGamutInfo.e1DLUTDefaultGamut = app::models::GAMUT_SRGB;
    bench.hub->readProfileManager().AddMonitorProfileInfo(kModel, record);
    auto& tab = bench.tab();
    auto* options = bench.child<KestPopUpButton>("m_objPopUpButtonGammaOptions");
    auto* slider = bench.child<KestSlider>("m_gammaSlider");
    const QString power = app::setup::gammaOptionTitle(0);
    ASSERT_EQ(options->itemTitleAtIndex(1), app::setup::gammaOptionTitle(1));
    ASSERT_EQ(options->itemTitleAtIndex(2), power);

    pick(*options, app::setup::gammaOptionTitle(2));
    ASSERT_EQ(tab.target()->iGammaOption, 2);
    tab.onResetBtnClicked();
    EXPECT_EQ(options->indexOfSelectedItem(), 2);
    EXPECT_EQ(options->title(), power);
    EXPECT_EQ(tab.target()->iGammaOption, 0);
    EXPECT_LT(tab.target()->gamma, 3.25F);
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_FALSE(slider->isKnobHidden());
}

// Whole kelvin: truncated toward zero; NaN and values beyond the integer
// range have none (the cast would be undefined there).
TEST(Screens, SetupEntryWholeKelvin) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double kelvin;
        std::optional<std::int32_t> whole;
    };
    const Case cases[] = {
        {6504.9, 6504},
        {-12.7, -12},
        {2147483647.9, 2147483647},
        {-2147483648.9, std::numeric_limits<std::int32_t>::min()},
        {2147483648.0, std::nullopt},
        {-2147483649.0, std::nullopt},
        {4.2e9, std::nullopt},
        {kInf, std::nullopt},
        {-kInf, std::nullopt},
        {std::nan(""), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(app::setup::wholeKelvin(c.kelvin), c.whole) << c.kelvin;
}

// A typed white point whose temperature (the engine's McCamy) lies far beyond
// any integer leaves the slider and the target's temperature as they were;
// the white point itself is still taken. The same holds when the tab is
// rebuilt with that manual white point.
TEST(Screens, SetupEntryTypedWhitePointBeyondTheIntegerRange) {
    const std::string model =
        StandardTabBench::catalogueModel([](const auto& record) { return record.bIsEnableWhitepointTextBoxCalibrationTab; });
    ASSERT_FALSE(model.empty());
    DIRIEngWrapper engine;
    StandardTabBench bench(model);
    bench.temperatureConversion = [&engine](double x, double y) -> std::optional<double> {
        double kelvin = 0.0;
        if (engine.GetCCT(&kelvin, x, y) != 0) return std::nullopt;
        return kelvin;
    };
    bench.hub->setCurrentUIState(1);
    auto& tab = bench.tab();
    auto* x = bench.child<KestTextField>("m_objTextFieldWhitePointX");
    auto* y = bench.child<KestTextField>("m_objTextFieldWhitePointY");
    auto* slider = bench.child<KestSlider>("m_colorTempSlider");
    bench.child<QPushButton>("m_objManualWhitePointRadioButton")->click();
    ASSERT_TRUE(tab.target()->bManualWhitePoint);

    StandardTabBench::typeKeys(*x, QStringLiteral("0.3127"));
    StandardTabBench::typeKeys(*y, QStringLiteral("0.329"), true);
    ASSERT_NEAR(tab.target()->colorTemp, 6504, 2);  // D65 by McCamy
    const std::int32_t kept = tab.target()->colorTemp;
    const int keptOnSlider = slider->value();

    double far = 0.0;
    ASSERT_EQ(engine.GetCCT(&far, 0.5, 0.185), 0);
    ASSERT_TRUE(std::isfinite(far));
    ASSERT_GT(far, 2147483648.0);
    // Only the last keystroke makes the white point (0.5, 0.185): the texts
    // before it are shown, not typed (typed, each would commit its own white).
    x->setText(QStringLiteral("0.5"));
    y->setText(QStringLiteral("0.18"));
    y->setCursorPosition(static_cast<int>(y->text().size()));
    QTest::keyClick(y, Qt::Key_5);
    QTest::keyClick(y, Qt::Key_Return);
    ASSERT_EQ(y->text(), QStringLiteral("0.185"));
    EXPECT_EQ(tab.target()->colorTemp, kept);
    EXPECT_EQ(slider->value(), keptOnSlider);
    EXPECT_EQ(tab.target()->whitePoint.x, 0.5);
    EXPECT_EQ(tab.target()->whitePoint.y, 0.185);

    tab.initializeView(false);
    EXPECT_EQ(tab.target()->colorTemp, kept);
    EXPECT_EQ(tab.target()->dManualWhitepointX, 0.5);
}

void writeFiller(const std::filesystem::path& file) { std::ofstream(file, std::ios::binary) << std::string(128, 'p'); }

// The value labels show the target, also where it lies outside a slider's
// range: a profile's 4321 K and gamma 0.80 against the sliders' 5000 K and 1.00.
TEST(Screens, SetupEntryValueLabelsShowTheTarget) {
    StandardTabBench bench("24LV01");
    _SParsingResult profile;
    profile.fRedX = 0.64F;
    profile.fRedY = 0.33F;
    profile.fGreenX = 0.30F;
    profile.fGreenY = 0.60F;
    profile.fBlueX = 0.15F;
    profile.fBlueY = 0.06F;
    profile.fLuminance = 120.0F;
    profile.fGamma = 0.8F;
    profile.fCCT = 4321.7F;
    bench.parsedProfile = profile;
    auto& tab = bench.tab();
    writeFiller(bench.folder / "warm.icc");
    ASSERT_TRUE(tab.updateColorGamutWithProfile(QString::fromStdString((bench.folder / "warm.icc").string())));
    EXPECT_EQ(bench.child<KestSlider>("m_colorTempSlider")->value(), 5000);
    EXPECT_EQ(bench.child<KestSlider>("m_gammaSlider")->value(), 100);
    EXPECT_EQ(tab.target()->colorTemp, 4321);
    EXPECT_EQ(bench.child<KestTextField>("m_colorTempTextField")->text(), QStringLiteral("4321"));
    EXPECT_EQ(bench.child<KestTextField>("m_gammaTextField")->text(), QStringLiteral("0.80"));
    EXPECT_EQ(bench.child<KestTextField>("m_BrightnessTextField")->text(), QStringLiteral("120"));
}

// The primaries are read from the fields as their leading numbers, as every
// typed value is: text after the number does not turn a primary into 0.
TEST(Screens, SetupEntryPrimariesReadAsLeadingNumbers) {
    StandardTabBench bench("24LV01");
    auto& tab = bench.tab();
    tab.selectGamutPreset(4, true);  // Manual
    const char* names[] = {"m_RedXValue", "m_RedYValue", "m_GreenXValue", "m_GreenYValue", "m_BlueXValue", "m_BlueYValue"};
    const char* texts[] = {"0.6400x", " 0.33", "0.3e", "0.6000 ", "0.15.2", "+0.06"};
    for (int i = 0; i < 6; ++i) bench.child<KestTextField>(names[i])->setText(QString::fromLatin1(texts[i]));
    tab.updateTriangleAndSummary();
    const ClrSpaceTraiangleCoords& read = tab.target()->targetCoords;
    const double expected[] = {0.64, 0.33, 0.3, 0.6, 0.15, 0.06};
    const double values[] = {read.RedX1, read.RedY1, read.GreenX2, read.GreenY2, read.BlueX3, read.BlueY3};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(static_cast<float>(values[i]), static_cast<float>(expected[i])) << names[i];
    ASSERT_FALSE(bench.trianglesSent.empty());
    EXPECT_FLOAT_EQ(static_cast<float>(bench.trianglesSent.back().RedX1), 0.64F);
    EXPECT_EQ(bench.child<QLabel>("m_summaryRedValue")->text(), app::setup::primarySummaryText(0.64F, 0.33F));
}

}  // namespace
