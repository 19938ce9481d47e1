#include <QPushButton>

#include <gtest/gtest.h>

#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "StandardTabBench.h"
#include "engine/values/OptionTables.h"
#include "engine/values/PictureModeTable.h"
#include "screens/setup/SetupImages.h"
#include "screens/setup/SetupTexts.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"

namespace {

using app::widgets::KestPopUpButton;
using app::widgets::KestTextField;

// Picture modes: each title sets its code and the gamut the model gives it;
// picking the shown title again changes nothing.
TEST(Screens, SetupHandlersPictureModes) {
    StandardTabBench bench("27LVR05");
    auto& tab = bench.tab();
    const auto record = bench.hub->getCurrentMonitorProfileInfo();
    ASSERT_TRUE(record.bIsSelectPictureModeSupported);
    auto* modes = bench.child<KestPopUpButton>("m_PictureModeComboBox");
    auto* gamuts = bench.child<KestPopUpButton>("m_ColorGamutComboBox");
    // Right after the lists are filled, their shown entries picked again change nothing.
    tab.target()->colorTemp = 7200;
    pick(*modes, modes->title());
    pick(*gamuts, gamuts->title());
    EXPECT_EQ(tab.target()->colorTemp, 7200);
    for (const auto mode : record.st1DLUTPictureModeInfo.list1DLUTSupportedPictureModes) {
        const QString title = app::values::findStringForPictureMode(mode);
        pick(*modes, title);
        EXPECT_EQ(tab.target()->PictureMode, mode) << title.toStdString();
        EXPECT_EQ(modes->title(), title);
    }
    tab.target()->colorTemp = 7100;
    pick(*modes, modes->title());
    EXPECT_EQ(tab.target()->colorTemp, 7100);
}

// Contrast options take the model's white value; "Manual" enables the field.
TEST(Screens, SetupHandlersContrastRatio) {
    // A model of the test's own: the catalogue's rows offer at most one option.
    StandardTabBench bench("TEST-CONTRAST");
    app::models::T_S_MONITOR_MODEL_INFORMATION contrast;
    contrast.bIsEnablebContrastRatioSelectionCalibrationTab = true;
    contrast.stContrastRatioInfo.listContrastRatio = {app::models::T_E_CONTRAST_RATIO_OPTION(0),
                                                      app::models::T_E_CONTRAST_RATIO_OPTION(1),
                                                      app::models::T_E_CONTRAST_RATIO_OPTION(2),
                                                      app::models::T_E_CONTRAST_RATIO_OPTION(7)};
    contrast.stContrastRatioInfo.dWhiteContrastRatio = {{app::models::T_E_CONTRAST_RATIO_OPTION(0), 1500},
                                                        {app::models::T_E_CONTRAST_RATIO_OPTION(1), 1000}};
    bench.hub->readProfileManager().AddMonitorProfileInfo("TEST-CONTRAST", contrast);
    auto& tab = bench.tab();
    const auto record = bench.hub->getCurrentMonitorProfileInfo();
    auto* options = bench.child<KestPopUpButton>("m_ContrastRatioComboBox");
    auto* white = bench.child<KestTextField>("m_objContrastRatioWhiteTextField");
    EXPECT_EQ(tab.target()->dWhiteContrastRatio, 1500.0);  // reset: option 0's value
    EXPECT_EQ(white->text(), QStringLiteral("1500"));
    for (const auto option : {1, 2, 7, 0}) {
        pick(*options, app::values::findStringForContrastRatioOption(option));
        if (option == 7) {
            EXPECT_TRUE(white->isEnabled());
            continue;
        }
        const auto entry = record.stContrastRatioInfo.dWhiteContrastRatio.find(app::models::T_E_CONTRAST_RATIO_OPTION(option));
        const double expected = entry != record.stContrastRatioInfo.dWhiteContrastRatio.end() ? entry->second : 0.0;
        EXPECT_EQ(tab.target()->dWhiteContrastRatio, expected) << option;
        EXPECT_FALSE(white->isEnabled());
    }
}

// Manual white point: on shows the white of the slider's temperature and the
// "check_on" image; off gives the remembered temperature back.
TEST(Screens, SetupHandlersManualWhitePoint) {
    const std::string model = StandardTabBench::catalogueModel(
        [](const auto& record) { return record.bIsEnableWhitepointTextBoxCalibrationTab; });
    ASSERT_FALSE(model.empty());
    StandardTabBench bench(model);
    auto& tab = bench.tab();
    QWidget& view = *tab.view();
    auto* slider = bench.child<app::widgets::KestSlider>("m_colorTempSlider");
    slider->setValue(5500);
    auto* button = bench.child<QPushButton>("m_objManualWhitePointRadioButton");
    button->click();
    EXPECT_TRUE(tab.target()->bManualWhitePoint);
    EXPECT_EQ(bench.child<KestTextField>("m_objTextFieldWhitePointX")->text(), QStringLiteral("0.3325"));
    EXPECT_EQ(bench.child<KestTextField>("m_objTextFieldWhitePointY")->text(), QStringLiteral("0.3408"));
    EXPECT_FALSE(slider->isEnabled());
    const QPoint icon(-button->width() / 2 + 9 + 4, 0);  // the switch image sits at the button's left
    QImage render = screen_test::renderScreen(view, QSize(1024, 738));
    ASSERT_TRUE(screen_test::saveScreenshot(render, "setup-handlers", "manual-white-point-on"));
    EXPECT_TRUE(screen_test::isNearColour(screen_test::colourAt(render, view, "m_objManualWhitePointRadioButton", icon),
                                          app::setup::checkOnColour(), 40));
    slider->setValue(9000);  // disabled: a programmatic move only
    button->click();
    EXPECT_FALSE(tab.target()->bManualWhitePoint);
    EXPECT_EQ(slider->value(), 5500);
    EXPECT_EQ(tab.target()->colorTemp, 5500);
    render = screen_test::renderScreen(view, QSize(1024, 738));
    EXPECT_FALSE(screen_test::isNearColour(screen_test::colourAt(render, view, "m_objManualWhitePointRadioButton", icon),
                                           app::setup::checkOnColour(), 40));
}

// Gamma options picked in the pop-up: sRGB and BT.1886 put their codes on the
// disabled, knobless slider; power law brings back the exponent set before.
TEST(Screens, SetupEntryGammaOptionsRestoreTheExponent) {
    const std::string model = StandardTabBench::catalogueModel([](const auto& record) {
        return record.bIsGammaSelectionSupportedInCalibrationTab && record.vectorGammaOptions.size() == 3;
    });
    ASSERT_FALSE(model.empty());
    StandardTabBench bench(model);
    auto& tab = bench.tab();
    auto* options = bench.child<KestPopUpButton>("m_objPopUpButtonGammaOptions");
    auto* slider = bench.child<app::widgets::KestSlider>("m_gammaSlider");
    slider->setValue(235);  // the user's exponent, 2.35
    ASSERT_FLOAT_EQ(tab.target()->gamma, 2.35F);
    struct Step {
        std::int32_t option;
        float gamma;
        bool sliderFree;
    };
    for (const Step& step : {Step{1, 3.3F, false}, Step{2, 3.4F, false}, Step{0, 2.35F, true}}) {
        const QString title = app::setup::gammaOptionTitle(step.option);
        SCOPED_TRACE(title.toStdString());
        pick(*options, title);
        EXPECT_EQ(options->title(), title);
        EXPECT_EQ(tab.target()->iGammaOption, step.option);
        EXPECT_FLOAT_EQ(tab.target()->gamma, step.gamma);
        EXPECT_EQ(slider->isEnabled(), step.sliderFree);
        EXPECT_EQ(slider->isKnobHidden(), !step.sliderFree);
    }
    EXPECT_EQ(slider->value(), 235);
}

// Reset returns the model's default picture mode and gamut, 6500 K and power law.
TEST(Screens, SetupHandlersReset) {
    StandardTabBench bench("27LVR05");
    auto& tab = bench.tab();
    const MainViewData fresh = *tab.target();
    bench.child<app::widgets::KestSlider>("m_colorTempSlider")->setValue(8000);
    tab.selectGamutPreset(13, true);
    tab.onResetBtnClicked();
    EXPECT_EQ(tab.target()->PictureMode, fresh.PictureMode);
    EXPECT_EQ(tab.target()->colorGamut, fresh.colorGamut);
    EXPECT_EQ(tab.target()->colorTemp, 6500);
    EXPECT_EQ(tab.target()->iGammaOption, 0);
    EXPECT_FALSE(tab.target()->bManualWhitePoint);
}

// Gamut choices go by the entry's code; Manual enables the six fields.
TEST(Screens, SetupHandlersGamutByCode) {
    StandardTabBench bench("24LV01");
    auto& tab = bench.tab();
    auto* gamuts = bench.child<KestPopUpButton>("m_ColorGamutComboBox");
    for (int i = 1; i < gamuts->numberOfItems(); ++i) {
        const int code = gamuts->itemAtIndex(i)->data().toInt();
        if (code <= 0) continue;  // the load-profile entry opens the chooser
        gamuts->selectItemAtIndex(i);
        Q_EMIT gamuts->actionTriggered();
        EXPECT_EQ(tab.target()->colorGamut, code) << gamuts->itemTitleAtIndex(i).toStdString();
        EXPECT_EQ(bench.child<KestTextField>("m_RedXValue")->isEnabled(), code == 4);
    }
}

}  // namespace
