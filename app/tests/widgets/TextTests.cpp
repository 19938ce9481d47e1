#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "widgets/Localiser.h"
#include "widgets/UIHelper.h"

namespace app::widgets {
namespace {

class WidgetsTexts : public ::testing::Test {
protected:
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
    for (const Case& c : {Case{0.0, 0.0, "Native"}, Case{-0.0, 0.0, "Native"}, Case{0.0, 0.329, "(0.0000, 0.3290)"},
                          Case{0.31271, 0.32902, "(0.3127, 0.3290)"}, Case{0.64, 0.0, "(0.6400, 0.0000)"}}) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(UIHelper::rgbColorValue(c.x, c.y), c.expected);
    }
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

TEST(WidgetsUiHelper, ColoursAPlainButtonTitle) {
    QPushButton button("Start");
    UIHelper::updateTextColorForButton(&button, QColor(12, 34, 56));
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), QColor(12, 34, 56));
    EXPECT_EQ(button.text(), "Start");
}

TEST(WidgetsUiHelper, KnowsWhichFieldIsBeingEdited) {
    QWidget window;
    auto* edited = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    window.show();
    other->setFocus();
    EXPECT_TRUE(UIHelper::checkIsActiveTextField(other));
    EXPECT_FALSE(UIHelper::checkIsActiveTextField(edited));
    EXPECT_FALSE(UIHelper::checkIsActiveTextField(nullptr));
}

TEST(WidgetsUiHelper, HidesAndShowsAView) {
    QWidget window;
    auto* view = new QWidget(&window);
    window.show();
    UIHelper::viewHide(view);
    EXPECT_TRUE(view->isHidden());
    UIHelper::viewUnhide(view);
    EXPECT_TRUE(view->isVisible());
}

}  // namespace
}  // namespace app::widgets
