#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QPushButton>

#include <gtest/gtest.h>

#include "StandardTabBench.h"
#include "platform/Logger.h"
#include "report/KestCIChartView.h"
#include "shell/hub/UIManager.h"
#include "tintor/DIRIEngWrapper.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"

namespace {

using app::widgets::KestSlider;
using app::widgets::KestTextField;

// CIE daylight illuminants D65 and D50 (CIE 15:2004), to four places.
struct Daylight {
    int kelvin;
    const char* x;
    const char* y;
};
constexpr Daylight kD65{6500, "0.3127", "0.3290"};
constexpr Daylight kD50{5000, "0.3457", "0.3585"};

std::string whitePointModel() {
    return StandardTabBench::catalogueModel([](const auto& record) { return record.bIsEnableWhitepointTextBoxCalibrationTab; });
}

// The engine's own conversion of a colour temperature to its white point.
std::function<std::optional<ChromaticityPoint>(float)> engineConversion(DIRIEngWrapper& engine) {
    return [&engine](float kelvin) -> std::optional<ChromaticityPoint> {
        double x = 0.0;
        double y = 0.0;
        if (engine.GetWhitePoint(kelvin, &x, &y) != 0) return std::nullopt;
        return ChromaticityPoint{x, y};
    };
}

// The tab on a model with white point fields, shown on the standard tab; with
// `engineWhite` the engine converts temperatures to white points.
struct WhitePointBench {
    explicit WhitePointBench(bool engineWhite) : bench(whitePointModel()) {
        if (engineWhite) bench.whitePointConversion = engineConversion(engine);
        bench.hub->setCurrentUIState(1);
        bench.tab();
        x = bench.child<KestTextField>("m_objTextFieldWhitePointX");
        y = bench.child<KestTextField>("m_objTextFieldWhitePointY");
        manual = bench.child<QPushButton>("m_objManualWhitePointRadioButton");
        temperature = bench.child<KestSlider>("m_colorTempSlider");
    }
    ::testing::AssertionResult show(const Daylight& white) const {
        if (x->text() == QString::fromLatin1(white.x) && y->text() == QString::fromLatin1(white.y)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "fields (" << x->text().toStdString() << ", " << y->text().toStdString()
                                             << "), " << white.kelvin << " K is (" << white.x << ", " << white.y << ")";
    }

    DIRIEngWrapper engine;
    StandardTabBench bench;
    KestTextField* x = nullptr;
    KestTextField* y = nullptr;
    QPushButton* manual = nullptr;
    KestSlider* temperature = nullptr;
};

// With the manual white point off, the disabled fields show the white of the
// slider's temperature, also after switching it on and off; a start stores no
// manual white point while the switch is off.
TEST(Screens, SetupEntryWhitePointFieldsFollowTheTemperature) {
    ASSERT_FALSE(whitePointModel().empty());
    WhitePointBench fields(true);
    auto& tab = fields.bench.tab();
    EXPECT_FALSE(fields.x->isEnabled());
    EXPECT_TRUE(fields.show(kD65));

    fields.temperature->setValue(kD50.kelvin);
    EXPECT_TRUE(fields.show(kD50));

    fields.manual->click();
    fields.manual->click();
    ASSERT_FALSE(tab.target()->bManualWhitePoint);
    EXPECT_EQ(fields.temperature->value(), kD50.kelvin);
    EXPECT_TRUE(fields.show(kD50));

    tab.onCalibrationBtnClicked();
    const auto lent = fields.bench.hub->readCurrentCalibrationData();
    ASSERT_EQ(lent, tab.target());
    EXPECT_EQ(lent->dManualWhitepointX, 0.0);
    EXPECT_EQ(lent->dManualWhitepointY, 0.0);
}

// Switched on at 6500 K, the fields and the manual white point take the white
// the engine converts 6500 K to: D65.
TEST(Screens, SetupHandlersManualWhitePointAt6500K) {
    ASSERT_FALSE(whitePointModel().empty());
    WhitePointBench fields(true);
    auto& tab = fields.bench.tab();
    ASSERT_EQ(fields.temperature->value(), kD65.kelvin);
    fields.manual->click();
    ASSERT_TRUE(tab.target()->bManualWhitePoint);
    EXPECT_TRUE(fields.x->isEnabled());
    EXPECT_TRUE(fields.show(kD65));
    EXPECT_NEAR(tab.target()->dManualWhitepointX, 0.3127, 5e-5);
    EXPECT_NEAR(tab.target()->dManualWhitepointY, 0.3290, 5e-5);
}

// A typed manual white point reaches the target, the facade's triangle (the
// primaries as the fields show them) and the chart; the end of editing logs
// whether it lies inside the primaries' triangle. A later primaries edit keeps it.
TEST(Screens, SetupEntryTypedWhitePointReachesTheChart) {
    ASSERT_FALSE(whitePointModel().empty());
    WhitePointBench fields(false);
    StandardTabBench& bench = fields.bench;
    auto& tab = bench.tab();
    tab.selectGamutPreset(3, true);  // sRGB
    auto* chart = bench.child<app::report::KestCIChartView>("m_CIEChartView");
    auto* red = bench.child<KestTextField>("m_RedXValue");
    fields.manual->click();
    std::vector<std::string> lines;
    platform::log::setObserver([&lines](std::string_view line) { lines.emplace_back(line); });

    struct Case {
        const char* x;
        const char* y;
        const char* where;
    };
    for (const Case& c : {Case{"0.3", "0.32", "inside"}, Case{"0.15", "0.5", "outside"}}) {
        SCOPED_TRACE(c.where);
        red->setText(QStringLiteral("0.6500"));  // shown, not yet taken into the target
        bench.trianglesSent.clear();
        lines.clear();
        StandardTabBench::typeKeys(*fields.x, QString::fromLatin1(c.x));
        StandardTabBench::typeKeys(*fields.y, QString::fromLatin1(c.y), true);
        const QPointF typed(QString::fromLatin1(c.x).toDouble(), QString::fromLatin1(c.y).toDouble());
        EXPECT_EQ(tab.target()->whitePoint.x, typed.x());
        EXPECT_EQ(tab.target()->whitePoint.y, typed.y());
        EXPECT_EQ(tab.target()->dManualWhitepointX, typed.x());
        EXPECT_EQ(chart->resultWhitePoint(), typed);
        EXPECT_TRUE(chart->isDrawResultWhitePoint());
        EXPECT_FLOAT_EQ(static_cast<float>(tab.target()->targetCoords.RedX1), 0.65F);
        ASSERT_FALSE(bench.trianglesSent.empty());
        EXPECT_FLOAT_EQ(static_cast<float>(bench.trianglesSent.back().RedX1), 0.65F);
        EXPECT_FLOAT_EQ(static_cast<float>(chart->resultTriangleCordinates().RedX1), 0.65F);
        EXPECT_EQ(tab.target()->colorTemp, 6012);  // the bench engine's temperature of any white
        EXPECT_EQ(fields.temperature->value(), 6012);
        bool logged = false;
        for (const std::string& line : lines) {
            if (line.find("White point") != std::string::npos && line.find(c.where) != std::string::npos) logged = true;
        }
        EXPECT_TRUE(logged);
    }
    platform::log::setObserver({});

    StandardTabBench::typeKeys(*red, QStringLiteral("0.66"));
    EXPECT_EQ(tab.target()->dManualWhitepointX, 0.15);
    EXPECT_EQ(tab.target()->dManualWhitepointY, 0.5);
    EXPECT_EQ(fields.x->text(), QStringLiteral("0.1500"));
}

}  // namespace
