/*
 * Checks the text helpers and small widget helpers of UIHelper together with localizedString. The
 * first tests set the preferred languages, which are shared by the whole process, and compare the
 * texts that come out. The rest act on live widgets and look at palette, pixels, focus and
 * visibility.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "PointerScene.h"
#include "widgets/Localiser.h"
#include "widgets/UIHelper.h"

namespace app::widgets {
namespace {

class WidgetsTexts : public ::testing::Test {
protected:
    // Runs after a failed test too, so a language chosen by one test does not reach the next.
    void TearDown() override { UIHelper::setPreferredLanguages(std::nullopt); }
};

TEST_F(WidgetsTexts, FormatsChromaticityWithFourDecimalsAndNamesTheNativeGamut) {
    UIHelper::setPreferredLanguages(QStringList{"en-US"});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x;
        double y;
        QString expected;
    };
    // Only a pair of zeros is the native gamut, and -0.0 compares equal to 0.0; a single zero is
    // formatted as usual.
    for (const Case& c : {Case{0.0, 0.0, "Native"}, Case{-0.0, 0.0, "Native"}, Case{0.0, 0.329, "(0.0000, 0.3290)"},
                          Case{0.31271, 0.32902, "(0.3127, 0.3290)"}, Case{0.64, 0.0, "(0.6400, 0.0000)"}}) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(UIHelper::rgbColorValue(c.x, c.y), c.expected);
    }
    // NaN equals nothing, not even zero, so it must not pass for native.
    EXPECT_NE(UIHelper::rgbColorValue(nan, nan), "Native");
    EXPECT_TRUE(UIHelper::rgbColorValue(nan, 0.0).startsWith("(nan, 0.0000)"));
}

TEST_F(WidgetsTexts, UsesEnglishForALanguageWithoutItsOwnTexts) {
    UIHelper::setPreferredLanguages(QStringList{"de-DE"});
    EXPECT_EQ(localizedString("T_GAMUT_TEXT_NATIVE"), "Native");
    UIHelper::setPreferredLanguages(QStringList{"zh-Hans-CN"});
    EXPECT_EQ(localizedString("T_WEEKLY"), "Weekly");
}

TEST_F(WidgetsTexts, ShowsAKeyWithoutAText) {
    EXPECT_EQ(localizedString("T_KEY_WITHOUT_TEXT"), "T_KEY_WITHOUT_TEXT");
    EXPECT_EQ(localizedString(""), "");
}

// The title takes the colour and moves to the left edge; its font stays.
TEST(WidgetsUiHelper, ColoursAPlainButtonTitleAndAlignsItLeft) {
    QPushButton button("Start");
    button.resize(240, 30);
    const QFont font = button.font();
    const QColor colour(12, 34, 56);
    UIHelper::updateTextColorForButton(&button, colour);
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), colour);
    EXPECT_EQ(button.text(), "Start");
    EXPECT_EQ(button.font(), font);

    const QImage image = button.grab().toImage();
    int titlePixels = 0;
    // Stays -1 if no title pixel is found, which would satisfy the position check; the pixel count
    // catches that case.
    int rightmost = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The tolerance takes in the softened edges of the letters.
            if (testing::colourDistance(image.pixelColor(x, y), colour) > 90) continue;
            ++titlePixels;
            rightmost = std::max(rightmost, x);
        }
    }
    EXPECT_GT(titlePixels, 20) << "the title is drawn in the colour";
    EXPECT_LT(rightmost, button.width() / 3) << "the title starts at the left, not in the middle";
}

TEST(WidgetsUiHelper, KnowsWhichFieldIsBeingEdited) {
    QWidget window;
    auto* edited = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    window.show();
    // The focus goes to the second field, so that is the one being edited; a null field counts as
    // not edited.
    other->setFocus();
    EXPECT_TRUE(UIHelper::checkIsActiveTextField(other));
    EXPECT_FALSE(UIHelper::checkIsActiveTextField(edited));
    EXPECT_FALSE(UIHelper::checkIsActiveTextField(nullptr));
}

TEST(WidgetsUiHelper, HidesAndShowsAView) {
    QWidget window;
    auto* view = new QWidget(&window);
    // isVisible() is true only when the parent is shown as well.
    window.show();
    UIHelper::viewHide(view);
    EXPECT_TRUE(view->isHidden());
    UIHelper::viewUnhide(view);
    EXPECT_TRUE(view->isVisible());
}

}  // namespace
}  // namespace app::widgets
