#include <chrono>
#include <memory>
#include <string>

#include <QTest>

#include <gtest/gtest.h>

#include "StandardTabProgram.h"
#include "report/KestCIChartView.h"
#include "shell/hub/UIManager.h"
#include "widgets/KestTextField.h"

// Named: the test program is built as one unit with the other files here.
namespace typed_entry_e2e {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

// What the user does in a field: clicks into it, selects what it shows,
// types `text` over it and presses Return.
void typeAndReturn(app::widgets::KestTextField& field, const QString& text) {
    QTest::mouseClick(&field, Qt::LeftButton, {}, field.rect().center());
    field.selectAll();
    QTest::keyClicks(&field, text);
    QTest::keyClick(&field, Qt::Key_Return);
}

// The target a calibration started now would take.
std::shared_ptr<MainViewData> lentTarget() { return UIManager::sharedManager().readCurrentCalibrationData(); }

// The colour temperature's and the gamma's value fields show their sliders'
// values and take no typing: the target stays as the sliders set it.
TEST_F(E2E, SetupStandardSliderValueFieldsTakeNoTyping) {
    ASSERT_NO_FATAL_FAILURE(startOn(standard_e2e::kWideGamutLab, standard_e2e::kGamutMappingPanel));
    const std::int32_t kelvin = tab->target()->colorTemp;
    const float gamma = tab->target()->gamma;
    const struct {
        const char* field;
        const char* typed;
    } cases[] = {{"m_colorTempTextField", "5000"}, {"m_colorTempTextField", "-500"}, {"m_gammaTextField", "2.4"},
                 {"m_gammaTextField", "abc"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.typed);
        auto* field = child<app::widgets::KestTextField>(c.field);
        ASSERT_NE(field, nullptr);
        const QString shown = field->text();
        typeAndReturn(*field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->text(), shown);
    }
    EXPECT_EQ(lentTarget()->colorTemp, kelvin);
    EXPECT_FLOAT_EQ(lentTarget()->gamma, gamma);
}

// A manual white point typed with Return: a point on the chromaticity diagram
// becomes the target, its colour temperature and its chart point; one off the diagram
// (or no point at all) is refused and the fields show the accepted point again.
TEST_F(E2E, SetupStandardTypedWhitePointIsTakenOrRefused) {
    ASSERT_NO_FATAL_FAILURE(startOn(standard_e2e::kWideGamutLab, standard_e2e::kGamutMappingPanel));
    auto* manual = child<QWidget>("m_objManualWhitePointRadioButton");
    ASSERT_NE(manual, nullptr);
    ASSERT_TRUE(ProgramHarness::press(*manual, [this] { return tab->target()->bManualWhitePoint; }, 5s));
    auto* x = child<app::widgets::KestTextField>("m_objTextFieldWhitePointX");
    auto* y = child<app::widgets::KestTextField>("m_objTextFieldWhitePointY");
    auto* kelvinShown = child<app::widgets::KestTextField>("m_colorTempTextField");
    auto* chart = child<app::report::KestCIChartView>("m_CIEChartView");
    ASSERT_TRUE(x != nullptr && y != nullptr && kelvinShown != nullptr && chart != nullptr);

    typeAndReturn(*x, QStringLiteral("0.3000"));
    typeAndReturn(*y, QStringLiteral("0.3200"));
    ASSERT_DOUBLE_EQ(lentTarget()->whitePoint.x, 0.3);
    ASSERT_DOUBLE_EQ(lentTarget()->whitePoint.y, 0.32);
    EXPECT_EQ(chart->resultWhitePoint(), QPointF(0.3, 0.32));
    const std::int32_t kelvin = lentTarget()->colorTemp;
    EXPECT_GT(kelvin, 6500) << "the temperature of (0.3, 0.32)";
    EXPECT_EQ(kelvinShown->text(), QString::number(kelvin));

    const struct {
        const char* what;
        app::widgets::KestTextField* field;
        const char* typed;
    } refused[] = {
        {"letters", x, "abc"},
        {"five nines", x, "99999"},
        {"x off the diagram", x, "0.7000"},
        {"y off the diagram", y, "0.9000"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        typeAndReturn(*c.field, QString::fromLatin1(c.typed));
        EXPECT_EQ(x->text(), QStringLiteral("0.3000"));
        EXPECT_EQ(y->text(), QStringLiteral("0.3200"));
        EXPECT_DOUBLE_EQ(lentTarget()->whitePoint.x, 0.3);
        EXPECT_DOUBLE_EQ(lentTarget()->whitePoint.y, 0.32);
        EXPECT_EQ(lentTarget()->colorTemp, kelvin);
        EXPECT_EQ(chart->resultWhitePoint(), QPointF(0.3, 0.32));
        EXPECT_EQ(kelvinShown->text(), QString::number(kelvin));
    }
}

}  // namespace typed_entry_e2e
