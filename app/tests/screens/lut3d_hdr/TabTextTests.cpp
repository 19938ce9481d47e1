/*
 * Types into the text fields of the 3D LUT and HDR tabs and checks what is shown, what is stored
 * and what is refused. Text passes two stages: a filter acts at each keystroke, then ending the
 * edit may complete, clamp or restore the field, so many tests check both. Accepted values are
 * followed into the target data and, for primaries and previews, into the fake world's records.
 * The tests build their own tab and world, but steps within a test often depend on text accepted
 * earlier. The contrast checks are shared by both tabs through one template.
 */
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "Lut3dViewBench.h"
#include "TabFixtures.h"
#include "screens/lut3d_hdr/HDRCalibrationViewController.h"
#include "screens/lut3d_hdr/SetupTabView.h"
#include "screens/lut3d_hdr/_3DLUTCalibrationViewController.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"
#include "widgets/Localiser.h"

namespace {

using namespace app::lut3d_hdr;
using app::widgets::KestPopUpButton;
using app::widgets::KestTextField;
using lut3d_hdr_tests::FakeWorld;
using lut3d_hdr_tests::instrument;

using lut3d_hdr_tests::Lut3dViewBench;
using lut3d_hdr_tests::kUIState3DLUTTab;
using lut3d_hdr_tests::kUIStateHDRTab;
using lut3d_hdr_tests::offerContrast;

// The field replaces a typed "max" with the localised word, so expectations look it up the same
// way instead of using the English literal.
QString maxText() { return app::widgets::localizedString(QStringLiteral("Max")); }

// Keystrokes into the 3D LUT tab's fields: what each field shows while typing
// and after editing ends.
TEST(Screens, TabEditTextFiltersTable) {
    // U+0663 is a digit to Unicode, and QChar::isDigit accepts it, but it is not one of 0 to 9. A
    // filter built on that test alone would let it through.
    const QString arabicThree(QChar(0x0663));
    // In chromaticity fields a fifth decimal is dropped, so "0.31275" stays "0.3127", and a lone
    // "5" becomes the prefix "0.". A letter after fewer than four decimals throws the display back
    // to "0.", yet ending the edit restores the accepted digits: "0.31a" shows "0." and then
    // "0.31".
    const struct {
        const char* field;
        QString keys;
        // The two expectations differ where ending the edit repairs the text. In the brightness
        // field "m" is let through as the beginning of "max" and completed at the end, while "15"
        // may stand during typing but ends as 80, the same value an emptied field gets.
        QString whileTyping;
        QString atTheEnd;
        // False for keys holding the Arabic digit, which QTest::keyClicks cannot send because it
        // works with Latin-1 characters.
        bool latin = true;
    } rows[] = {
        {"m_RedXValue", QStringLiteral("0.31275"), QStringLiteral("0.3127"), QStringLiteral("0.3127")},
        {"m_RedXValue", QStringLiteral("5"), QStringLiteral("0."), QStringLiteral("0.")},
        {"m_RedXValue", QStringLiteral("0.31a"), QStringLiteral("0."), QStringLiteral("0.31")},
        {"m_objTextFieldWhitePointX", QStringLiteral("0.3127x"), QStringLiteral("0.3127"), QStringLiteral("0.3127")},
        {"m_objTextFieldWhitePointY", QStringLiteral("0.32q"), QStringLiteral("0."), QStringLiteral("0.32")},
        {"m_BlueYValue", QStringLiteral("0.") + arabicThree, QStringLiteral("0."), QStringLiteral("0."), false},
        {"m_BrightnessTextField", QStringLiteral("max"), maxText(), maxText()},
        {"m_BrightnessTextField", QStringLiteral("MaX"), maxText(), maxText()},
        {"m_BrightnessTextField", QStringLiteral("m"), QStringLiteral("m"), maxText()},
        {"m_BrightnessTextField", QStringLiteral("1500"), QStringLiteral("150"), QStringLiteral("150")},
        {"m_BrightnessTextField", QStringLiteral("15x"), QStringLiteral("15"), QStringLiteral("80")},
        {"m_BrightnessTextField", arabicThree + arabicThree, QString(), QStringLiteral("80"), false},
        {"m_objContrastRatioWhiteTextField", QStringLiteral("123456"), QStringLiteral("12345"), QStringLiteral("12345")},
        {"m_objContrastRatioWhiteTextField", QStringLiteral("12a"), QStringLiteral("12"), QStringLiteral("12")},
        {"m_objContrastRatioWhiteTextField", QStringLiteral("4") + arabicThree, QStringLiteral("4"), QStringLiteral("4"),
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.field << " <- " << row.keys.toStdString());
        // A new bench for each row, because fields remember their last accepted text and one row's
        // digits could otherwise repair the next row's refusal.
        Lut3dViewBench bench;
        KestTextField* field = bench.field(row.field);
        ASSERT_NE(field, nullptr);
        // The contrast field starts disabled until "Manual" is chosen, and a disabled widget takes
        // no key presses.
        field->setEnabled(true);
        field->clear();
        if (row.latin) {
            QTest::keyClicks(field, row.keys);
        } else {
            Lut3dViewBench::typeText(*field, row.keys);
        }
        // Must be read before finish, which may rewrite the text.
        EXPECT_EQ(field->text(), row.whileTyping);
        EXPECT_EQ(bench.finish(row.field), row.atTheEnd);
    }
}

// Accepted text reaches the target: the slider's brightness, a primary, the
// typed white point and its colour temperature.
TEST(Screens, TabEditTypedValuesReachTheTarget) {
    Lut3dViewBench bench;
    const MainViewData& target = *bench.tab->state().target();
    const app::widgets::KestSlider* slider = bench.tab->slider().readSliderForMonitorName("27LVP01");
    ASSERT_NE(slider, nullptr);
    // 150 has to lie strictly inside the slider's range; otherwise clamping could change it and
    // the brightness check would say nothing about typing.
    ASSERT_LT(slider->minimum(), 150);
    ASSERT_GT(slider->maximum(), 150);

    EXPECT_EQ(bench.type("m_BrightnessTextField", QStringLiteral("150")), QStringLiteral("150"));
    EXPECT_EQ(target.brightness, 150);
    EXPECT_EQ(bench.type("m_BrightnessTextField", QStringLiteral("max")), maxText());
    EXPECT_EQ(target.brightness, 1000) << "the top stop";

    bench.type("m_GreenXValue", QStringLiteral("0.2650"));
    // Primaries pass through a float on their way to the target, so the expected value is the
    // float widened to double; the literal 0.2650 would differ by more than this comparison
    // allows. The white point below keeps double precision and is compared with plain literals.
    EXPECT_DOUBLE_EQ(target.targetCoords.GreenX2, static_cast<double>(0.2650F));
    ASSERT_FALSE(bench.world.triangles.empty());
    EXPECT_DOUBLE_EQ(bench.world.triangles.back().GreenX2, static_cast<double>(0.2650F)) << "handed to the engine";

    bench.type("m_objTextFieldWhitePointX", QStringLiteral("0.3127"));
    bench.type("m_objTextFieldWhitePointY", QStringLiteral("0.3290"));
    bench.finish("m_objTextFieldWhitePointY");
    EXPECT_DOUBLE_EQ(target.dManualWhitepointX, 0.3127);
    EXPECT_DOUBLE_EQ(target.dManualWhitepointY, 0.3290);
    // With x 0.3127 and y 0.3290 the formula's ratio is (0.3127 - 0.3320) / (0.1858 - 0.3290),
    // about 0.1348, which gives 6505.08 K, stored as 6505.
    EXPECT_EQ(target.colorTemp, 6505) << "McCamy's temperature of the typed point";
}

// Each chromaticity field keeps its own last accepted digits: a refused edit
// in one field is repaired from that field alone and leaves the others.
TEST(Screens, TabEditRefusedEditStaysInItsField) {
    Lut3dViewBench bench;
    bench.type("m_RedXValue", QStringLiteral("0.6400"));
    bench.finish("m_RedXValue");
    // Taken by value, so it keeps the coordinates from before the refused edit while the target
    // itself may change.
    const ClrSpaceTraiangleCoords before = bench.tab->state().target()->targetCoords;

    EXPECT_EQ(bench.type("m_RedYValue", QStringLiteral("z")), QStringLiteral("0."));
    EXPECT_EQ(bench.finish("m_RedYValue"), QStringLiteral("0.")) << "never completed with another field's digits";
    EXPECT_EQ(bench.field("m_RedXValue")->text(), QStringLiteral("0.6400"));
    EXPECT_DOUBLE_EQ(bench.tab->state().target()->targetCoords.RedX1, before.RedX1);

    KestTextField* brightness = bench.field("m_BrightnessTextField");
    // Recorded to show that a refused letter in the contrast field does not trigger a repair of
    // the brightness field.
    const QString shownBrightness = brightness->text();
    bench.type("m_objContrastRatioWhiteTextField", QStringLiteral("9x"));
    EXPECT_EQ(brightness->text(), shownBrightness);
}

// The filters act only while the 3D LUT tab is the current screen.
TEST(Screens, TabEditFiltersOnlyOnTheirOwnScreen) {
    Lut3dViewBench bench(kUIStateHDRTab);
    EXPECT_EQ(bench.type("m_BrightnessTextField", QStringLiteral("abcd")), QStringLiteral("abcd"));
    EXPECT_EQ(bench.finish("m_BrightnessTextField"), QStringLiteral("abcd"));
    // The same tab is used again without rebuilding, so the filter must look up the current screen
    // when a key arrives, not once at construction.
    bench.uiState = kUIState3DLUTTab;
    // None of these letters can begin "max", so the filter leaves nothing.
    EXPECT_EQ(bench.type("m_BrightnessTextField", QStringLiteral("abcd")), QString());
}

// The contrast menu on both tabs: a model option takes the model's white
// value into a disabled field, "Manual" enables it and takes its number, the
// option already shown changes nothing, and Calibrate takes the typed value.
template <class Tab>
void checkContrastChoice(Tab& tab, FakeWorld& world, const char* name) {
    SCOPED_TRACE(name);
    QWidget& view = *tab.view();
    auto* popUp = view.findChild<KestPopUpButton*>(QStringLiteral("m_ContrastRatioComboBox"));
    auto* white = view.findChild<KestTextField*>(QStringLiteral("m_objContrastRatioWhiteTextField"));
    ASSERT_NE(popUp, nullptr);
    ASSERT_NE(white, nullptr);
    const MainViewData& target = *tab.state().target();
    EXPECT_EQ(popUp->title(), QStringLiteral("Maximum"));
    EXPECT_EQ(white->text(), QStringLiteral("1200"));
    EXPECT_DOUBLE_EQ(target.dWhiteContrastRatio, 1200.0);
    EXPECT_FALSE(white->isEnabled());

    // Plays a user's choice in two steps: select the item, then send the signal the tab acts on.
    const auto choose = [popUp](const char* title) {
        popUp->selectItemWithTitle(QString::fromLatin1(title));
        Q_EMIT popUp->actionTriggered();
    };
    // Building the tab may already have published, so the count restarts here and the next choice
    // must add exactly one.
    world.publications = 0;
    choose("500:1");
    EXPECT_DOUBLE_EQ(target.dWhiteContrastRatio, 500.0);
    EXPECT_EQ(white->text(), QStringLiteral("500"));
    EXPECT_FALSE(white->isEnabled());
    EXPECT_EQ(tab.state().lastSelectedContrastRatioOption, 2);
    EXPECT_EQ(world.publications, 1);

    choose("Manual");
    EXPECT_TRUE(white->isEnabled());
    EXPECT_DOUBLE_EQ(target.dWhiteContrastRatio, 500.0) << "the field's number until the user types";
    EXPECT_EQ(tab.state().lastSelectedContrastRatioOption, 7);
    // Text set from code does not reach the target, so field and target now disagree, 800 against
    // 500. If the second "Manual" were handled as a new choice, the target would pick up 800.
    white->setText(QStringLiteral("800"));
    choose("Manual");
    EXPECT_DOUBLE_EQ(target.dWhiteContrastRatio, 500.0) << "the option already shown changes nothing";

    // A refresh without reset keeps the choice and the typed text.
    tab.initializeView(false);
    // Had the refresh started over, the menu would be back at "Maximum" with 1200 in a disabled
    // field.
    EXPECT_EQ(popUp->title(), QStringLiteral("Manual"));
    EXPECT_EQ(white->text(), QStringLiteral("800"));
    EXPECT_TRUE(white->isEnabled());

    // Until this call the target still holds 500; Calibrate is the step that reads the field.
    tab.state().onCalibrationBtnClicked();
    EXPECT_TRUE(target.bContrastRatioSelected);
    EXPECT_DOUBLE_EQ(target.dWhiteContrastRatio, 800.0) << "Calibrate takes the typed ratio";
}

TEST(Screens, TabEditContrastChoiceOnBothTabs) {
    {
        Lut3dViewBench bench;
        checkContrastChoice(*bench.tab, bench.world, "3D LUT");
        // Rendered after the checks, so the picture shows "Manual" chosen and 800 in the enabled
        // field.
        const QImage render =
            screen_test::renderScreen(*bench.tab->view(), {SetupTabView::kWidth, SetupTabView::kHeight});
        EXPECT_TRUE(screen_test::saveScreenshot(render, "tab-edit", "contrast-manual"));
    }
    FakeWorld world;
    // The world is filled before the controller is built, because the shared checks expect
    // "Maximum" and 1200 as soon as the tab exists.
    world.menuType = kMenuTypeHDR;
    world.instruments.push_back(instrument("i1Display Pro"));
    offerContrast(world);
    HDRCalibrationViewController tab(world.ports());
    checkContrastChoice(tab, world, "HDR");
}

}  // namespace

namespace {

// The HDR tab's contrast white field after choosing "Manual": letters and a
// sixth digit are refused while typing, and Calibrate takes what the field kept.
TEST(Screens, TabEditHDRContrastWhiteFieldFiltersTyping) {
    FakeWorld world;
    world.menuType = kMenuTypeHDR;
    world.instruments.push_back(instrument("i1Display Pro"));
    offerContrast(world);
    HDRCalibrationViewController tab(world.ports());
    QWidget& view = *tab.view();
    auto* popUp = view.findChild<KestPopUpButton*>(QStringLiteral("m_ContrastRatioComboBox"));
    auto* white = view.findChild<KestTextField*>(QStringLiteral("m_objContrastRatioWhiteTextField"));
    ASSERT_NE(popUp, nullptr);
    ASSERT_NE(white, nullptr);
    // Without this choice the field stays disabled and the keystrokes below would be lost.
    popUp->selectItemWithTitle(QStringLiteral("Manual"));
    Q_EMIT popUp->actionTriggered();
    ASSERT_TRUE(white->isEnabled());

    const QString arabicThree(QChar(0x0663));
    // Unlike the filter table for the 3D LUT tab, these rows share one tab and their order counts:
    // "x" yields "12" only because the row before it left "12" as the accepted text, and the last
    // row leaves the 12345 that Calibrate takes.
    const struct {
        QString keys;
        QString whileTyping;
        bool latin = true;
    } rows[] = {
        {QStringLiteral("12a"), QStringLiteral("12")},
        {QStringLiteral("x"), QStringLiteral("12")},  // the last accepted text comes back
        {QStringLiteral("4") + arabicThree, QStringLiteral("4"), false},
        {QStringLiteral("123456"), QStringLiteral("12345")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keys.toStdString());
        // Empties what is shown but not the remembered text, which is why a refused first letter
        // can bring the old number back.
        white->clear();
        if (row.latin) QTest::keyClicks(white, row.keys);
        else Lut3dViewBench::typeText(*white, row.keys);
        EXPECT_EQ(white->text(), row.whileTyping);
        // Return ends the edit, which for this field must leave the text as the filter left it.
        QTest::keyClick(white, Qt::Key_Return);
        EXPECT_EQ(white->text(), row.whileTyping);
    }
    tab.state().onCalibrationBtnClicked();
    EXPECT_DOUBLE_EQ(tab.state().target()->dWhiteContrastRatio, 12345.0);
}

// Every keystroke in a white-point field that the filter takes brings the
// summary's colour temperature and the preview along, before editing ends.
TEST(Screens, TabEditWhitePointTypingRefreshesTheSummary) {
    Lut3dViewBench bench;
    QWidget& view = *bench.tab->view();
    auto* colourTemperature = view.findChild<QLabel*>(QStringLiteral("m_summaryColorTempValue"));
    ASSERT_NE(colourTemperature, nullptr);
    ASSERT_EQ(colourTemperature->text(), QStringLiteral("6500 \u00B0K"));
    // The temperature is worked out from both coordinates, so the 4899 K expected below holds only
    // while y is 0.3290.
    ASSERT_EQ(bench.field("m_objTextFieldWhitePointY")->text(), QStringLiteral("0.3290"));
    // A baseline, since opening the tab may already have sent previews. Typing "0.3457" is six
    // keystrokes, of which 0.3, 0.34, 0.345 and 0.3457 give usable points, so at least four more
    // are due.
    const std::size_t previews = bench.world.previews.size();

    // (0.3457, 0.3290) by McCamy's published formula: 4899 K.
    const QString keys = QStringLiteral("0.3457");
    // The edit is deliberately not finished, so the checks that follow see only what typing itself
    // caused.
    bench.type("m_objTextFieldWhitePointX", keys);
    EXPECT_EQ(bench.target().colorTemp, 4899);
    EXPECT_EQ(colourTemperature->text(), QStringLiteral("4899 \u00B0K")) << "before Return or focus-out";
    // "0" and "." leave x at 0, a point off the chromaticity diagram that reaches nothing.
    EXPECT_GE(bench.world.previews.size(), previews + static_cast<std::size_t>(keys.size()) - 2)
        << "a preview for every taken keystroke";
}

// A white point off the chromaticity diagram reaches nothing while it is typed
// and is refused at Return: both fields show the point the tab holds again.
TEST(Screens, TabEditWhitePointOffTheDiagramIsRefused) {
    Lut3dViewBench bench;
    // Copied before typing, so the later comparisons are with the old point and not with whatever
    // the target holds by then.
    const ChromaticityPoint held = bench.target().whitePoint;
    const std::int32_t kelvin = bench.target().colorTemp;
    const QString x = bench.field("m_objTextFieldWhitePointX")->text();
    const QString y = bench.field("m_objTextFieldWhitePointY")->text();
    // The first 9 turns into "0." and the other four become its decimals. With y near 0.33 the sum
    // of x and y is well above 1, which no chromaticity can reach.
    EXPECT_EQ(bench.type("m_objTextFieldWhitePointX", QStringLiteral("99999")), QStringLiteral("0.9999"));
    EXPECT_EQ(bench.target().whitePoint.x, held.x) << "taken while typed";
    bench.finish("m_objTextFieldWhitePointX");
    EXPECT_EQ(bench.field("m_objTextFieldWhitePointX")->text(), x);
    EXPECT_EQ(bench.field("m_objTextFieldWhitePointY")->text(), y);
    EXPECT_EQ(bench.target().whitePoint.x, held.x);
    EXPECT_EQ(bench.target().whitePoint.y, held.y);
    // The temperature follows the white point, so an unchanged value shows that the refused point
    // was not used for it either.
    EXPECT_EQ(bench.target().colorTemp, kelvin);
}


}  // namespace
