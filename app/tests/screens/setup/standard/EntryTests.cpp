#include <cmath>

#include <QLabel>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "StandardTabBench.h"
#include "screens/setup/ChromaticityRange.h"
#include "screens/setup/EntryRules.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"

namespace {

using app::widgets::KestTextField;

// The fields' rules without widgets: ASCII digits only.
TEST(Screens, SetupEntryDigitRules) {
    using app::setup::isDecimalNumber;
    EXPECT_TRUE(isDecimalNumber(QString()));
    EXPECT_TRUE(isDecimalNumber(QStringLiteral("0123456789")));
    EXPECT_FALSE(isDecimalNumber(QStringLiteral("1a")));
    EXPECT_FALSE(isDecimalNumber(QString(QChar(0x0663))));  // Arabic-Indic three
    EXPECT_FALSE(isDecimalNumber(QString(QChar(0xFF13))));  // full-width three
}

// A white point is a colour only inside the spectral locus and the purple line.
TEST(Screens, SetupEntryWhitePointOnTheDiagram) {
    struct Case {
        double x;
        double y;
        bool on;
    };
    for (const Case& c : {Case{0.3127, 0.3290, true}, Case{0.3000, 0.3200, true}, Case{0.1500, 0.0600, true},
                          Case{0.9999, 0.3290, false}, Case{0.7000, 0.3200, false}, Case{0.3000, 0.9000, false},
                          Case{0.0, 0.3290, false}, Case{0.3127, 0.0, false}, Case{0.0500, 0.1000, false},
                          Case{std::nan(""), 0.3290, false}}) {
        EXPECT_EQ(app::setup::isOnChromaticityDiagram(c.x, c.y), c.on) << "(" << c.x << ", " << c.y << ")";
    }
}

// A target triangle: each primary on the diagram, the three not on one line.
// Typed primaries are impossible when a primary with both coordinates lies
// off the diagram, or when all are given and the triangle has no area.
TEST(Screens, SetupEntryPrimariesMakeATriangleOnTheDiagram) {
    using app::setup::PrimaryValues;
    const struct {
        const char* name;
        PrimaryValues primaries;
        bool triangle;
        bool impossible;
    } rows[] = {
        {"sRGB", {0.64, 0.33, 0.30, 0.60, 0.15, 0.06}, true, false},
        {"all zero", {0, 0, 0, 0, 0, 0}, false, false},
        {"red x typed alone", {0.7, 0, 0, 0, 0, 0}, false, false},
        {"red off the diagram", {0.7, 0.9, 0, 0, 0, 0}, false, true},
        {"red (0.7, 0.33) beyond the locus", {0.70, 0.33, 0.30, 0.60, 0.15, 0.06}, false, true},
        {"green on blue", {0.64, 0.33, 0.15, 0.06, 0.15, 0.06}, false, true},
        {"on one line", {0.20, 0.20, 0.30, 0.30, 0.40, 0.40}, false, true},
        {"blue still missing y", {0.64, 0.33, 0.30, 0.60, 0.15, 0}, false, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(app::setup::isTargetTriangle(row.primaries), row.triangle) << row.name;
        EXPECT_EQ(app::setup::arePrimariesImpossible(row.primaries), row.impossible) << row.name;
    }
}

// Keystrokes into the tab's fields, as the user types them.
class EntryBench {
public:
    EntryBench() {
        model = StandardTabBench::catalogueModel([](const auto& record) {
            return record.bIsEnableBrightnessTextBoxCalibrationTab;
        });
        EXPECT_FALSE(model.empty());
        bench = std::make_unique<StandardTabBench>(model);
        bench->hub->setCurrentUIState(1);
        bench->tab();
    }
    KestTextField* field(const char* name) const { return bench->child<KestTextField>(name); }
    // Types `keys` into an emptied field and, when `finish`, ends the editing.
    QString type(const char* name, const QString& keys, bool finish = false) {
        return StandardTabBench::typeKeys(*field(name), keys, finish);
    }
    std::string model;
    std::unique_ptr<StandardTabBench> bench;
};

TEST(Screens, SetupEntryChromaticityKeystrokes) {
    EntryBench entry;
    [[maybe_unused]] auto& bench = entry.bench;
    [[maybe_unused]] const auto type = [&entry](const char* name, const QString& keys, bool finish = false) { return entry.type(name, keys, finish); };
    [[maybe_unused]] const auto field = [&entry](const char* name) { return entry.field(name); };
    struct Case { const char* keys; const char* shown; };
    // Typed key by key a second point is dropped at once, so "0.12.7" reads 0.127;
    // the same text pasted whole keeps the digits before the second point.
    for (const Case& c : {Case{"1.5", "0.5"}, Case{"0.12345", "0.1234"}, Case{"0.12.7", "0.127"}, Case{"0.12a", "0.12"},
                          Case{"0.1x", "0.1"}}) {
        EXPECT_EQ(type("m_RedXValue", QString::fromLatin1(c.keys)), QString::fromLatin1(c.shown)) << c.keys;
    }
    EXPECT_EQ(type("m_RedXValue", QStringLiteral("0.1") + QChar(0x0663)), QStringLiteral("0.1"));
    KestTextField* red = field("m_RedXValue");
    red->clear();
    QApplication::clipboard()->setText(QStringLiteral("0.12.7"));
    QTest::keyClick(red, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(red->text(), QStringLiteral("0.12"));
    // A refused keystroke with no digits accepted yet leaves "0.".
    StandardTabBench fresh("24LVQ01");
    fresh.hub->setCurrentUIState(1);
    auto* green = fresh.tab().view()->findChild<KestTextField*>(QStringLiteral("m_GreenYValue"));
    green->setEnabled(true);
    green->clear();
    QTest::keyClicks(green, QStringLiteral("0.x"));
    EXPECT_EQ(green->text(), QStringLiteral("0."));
}

// The value a text reads as, digits of any script taken at their value.
double valueOfAnyDigits(const QString& text) {
    double value = 0.0;
    double scale = 0.0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.')) {
            scale = 0.1;
        } else if (c.isDigit()) {
            if (scale == 0.0) {
                value = value * 10.0 + c.digitValue();
            } else {
                value += scale * c.digitValue();
                scale /= 10.0;
            }
        }
    }
    return value;
}

// Digits of another script are refused, pasted or put between digits: the
// fields' parse reads ASCII digits only, so the field would show a value the
// target does not get (0.1 shown, 0 committed).
TEST(Screens, SetupEntryDigitsOfOtherScriptsAreRefused) {
    EntryBench entry;
    KestTextField* red = entry.field("m_RedXValue");
    ASSERT_EQ(entry.type("m_RedXValue", QStringLiteral("0.64")), QStringLiteral("0.64"));
    const QString arabicIndic = QString(QChar(0x0661)) + QChar(0x0662);  // one, two
    for (const QString& pasted : {QStringLiteral("0.") + arabicIndic, QStringLiteral("0.1") + arabicIndic + QStringLiteral("3")}) {
        SCOPED_TRACE(pasted.toStdString());
        red->selectAll();
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(red, Qt::Key_V, Qt::ControlModifier);
        for (const QChar c : red->text()) EXPECT_LT(c.unicode(), 0x80) << red->text().toStdString();
        EXPECT_NEAR(entry.bench->tab().target()->targetCoords.RedX1, valueOfAnyDigits(red->text()), 1e-4)
            << red->text().toStdString();
    }
}

TEST(Screens, SetupEntryBrightnessKeystrokes) {
    EntryBench entry;
    [[maybe_unused]] auto& bench = entry.bench;
    [[maybe_unused]] const auto type = [&entry](const char* name, const QString& keys, bool finish = false) { return entry.type(name, keys, finish); };
    [[maybe_unused]] const auto field = [&entry](const char* name) { return entry.field(name); };
    auto* slider = bench->tab().brightnessSlider()->readSliderForMonitorName(entry.model);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(type("m_BrightnessTextField", QStringLiteral("m")), QStringLiteral("m"));
    EXPECT_EQ(bench->tab().target()->brightness, 180);  // only "max" moves the slider while typing
    EXPECT_EQ(type("m_BrightnessTextField", QStringLiteral("ma")), QStringLiteral("ma"));
    EXPECT_EQ(type("m_BrightnessTextField", QStringLiteral("MAX")), QStringLiteral("Max"));
    EXPECT_EQ(bench->tab().target()->brightness, 1000);
    EXPECT_EQ(type("m_BrightnessTextField", QStringLiteral("15x")), QStringLiteral("15"));
    EXPECT_EQ(type("m_BrightnessTextField", QStringLiteral("1500")), QStringLiteral("150"));
    EXPECT_EQ(bench->tab().target()->brightness, 150);
    EXPECT_EQ(type("m_BrightnessTextField", QStringLiteral("12"), true), QString::number(slider->minimum()));
    EXPECT_EQ(bench->tab().target()->brightness, slider->minimum());
    EXPECT_EQ(type("m_BrightnessTextField", QStringLiteral("m"), true), QStringLiteral("Max"));
    EXPECT_EQ(bench->tab().target()->brightness, 1000);
}

// A refused first keystroke leaves the brightness field empty: no text was accepted yet.
TEST(Screens, SetupEntryBrightnessRefusedBeforeAnyAccepted) {
    EntryBench entry;
    const std::int32_t before = entry.bench->tab().target()->brightness;
    for (const QString& keys : {QStringLiteral("x"), QString(QChar(0x0663)) /* Arabic-Indic three */}) {
        EXPECT_EQ(entry.type("m_BrightnessTextField", keys), QString()) << keys.toStdString();
    }
    EXPECT_EQ(entry.bench->tab().target()->brightness, before);
}

TEST(Screens, SetupEntryContrastDigits) {
    EntryBench entry;
    [[maybe_unused]] auto& bench = entry.bench;
    [[maybe_unused]] const auto type = [&entry](const char* name, const QString& keys, bool finish = false) { return entry.type(name, keys, finish); };
    [[maybe_unused]] const auto field = [&entry](const char* name) { return entry.field(name); };
    EXPECT_EQ(type("m_objContrastRatioWhiteTextField", QStringLiteral("123456")), QStringLiteral("12345"));
    EXPECT_EQ(type("m_objContrastRatioWhiteTextField", QStringLiteral("12a")), QStringLiteral("12"));
}

// Only while the standard tab is on screen.
TEST(Screens, SetupEntryInactiveElsewhere) {
    EntryBench entry;
    [[maybe_unused]] auto& bench = entry.bench;
    [[maybe_unused]] const auto type = [&entry](const char* name, const QString& keys, bool finish = false) { return entry.type(name, keys, finish); };
    [[maybe_unused]] const auto field = [&entry](const char* name) { return entry.field(name); };
    bench->hub->setCurrentUIState(8);
    EXPECT_EQ(type("m_RedXValue", QStringLiteral("1.5x")), QStringLiteral("1.5x"));
}

// A typed primary reaches the target and moves the chart's triangle corner.
TEST(Screens, SetupEntryPrimaryMovesTheTriangle) {
    EntryBench entry;
    [[maybe_unused]] auto& bench = entry.bench;
    [[maybe_unused]] const auto type = [&entry](const char* name, const QString& keys, bool finish = false) { return entry.type(name, keys, finish); };
    [[maybe_unused]] const auto field = [&entry](const char* name) { return entry.field(name); };
    QWidget& view = *bench->tab().view();
    const QSize size(1024, 738);
    auto* chart = bench->child<QWidget>("m_CIEChartView");
    const QRect chartRect = screen_test::rectOf(view, "m_CIEChartView");
    // Chart point of chromaticity (x, y): (156 x + 23, 156 y + 15) from the bottom left.
    const auto cornerArea = [&](double x, double y) {
        const QPoint at(chartRect.left() + static_cast<int>(156 * x + 23),
                        chartRect.top() + chart->height() - static_cast<int>(156 * y + 15));
        return QRect(at - QPoint(2, 2), QSize(5, 5));
    };
    QImage before = screen_test::renderScreen(view, size);
    const auto dark = [&](const QImage& render, double x, double y) {
        return screen_test::countColour(render, cornerArea(x, y), Qt::black, 110);
    };
    type("m_GreenXValue", QStringLiteral("0.2"));
    EXPECT_FLOAT_EQ(static_cast<float>(bench->tab().target()->targetCoords.GreenX2), 0.2F);
    QImage after = screen_test::renderScreen(view, size);
    // The corner's dark lines leave (0.30, 0.60) and meet at (0.20, 0.60).
    EXPECT_GT(dark(after, 0.20, 0.60), dark(before, 0.20, 0.60));
    EXPECT_LT(dark(after, 0.30, 0.60), dark(before, 0.30, 0.60));
    ASSERT_TRUE(screen_test::saveScreenshot(after, "setup-entry", "green-x-0.2"));
}

}  // namespace
