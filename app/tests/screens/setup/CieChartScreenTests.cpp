#include <algorithm>

#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "report/GraphAxes.h"
#include "report/KestCIChartView.h"

namespace {

namespace axes = app::report::axes;

const ClrSpaceTraiangleCoords kSrgb{0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
const ClrSpaceTraiangleCoords kWide{0.708, 0.292, 0.170, 0.797, 0.131, 0.046};
const QColor kBrown(153, 102, 51);

// The offset from the chart's centre to a chromaticity's pixel (y down).
QPoint offsetOf(double x, double y) {
    const QPoint centre = QRect(0, 0, axes::kChartViewWidth, axes::kChartViewHeight).center();
    return QPoint(static_cast<int>(axes::chartViewX(x)), axes::kChartViewHeight - static_cast<int>(axes::chartViewY(y))) -
           centre;
}

// The chart as a screen shows it, with a result and a target triangle: the
// render is kept, and the target's corners and the middle of a result side
// show the triangles' colours.
TEST(Screens, CIEChartScreenshotWithBothTriangles) {
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* chart = new app::report::KestCIChartView(&screen);
    chart->setObjectName(QStringLiteral("m_objCIChartView"));
    chart->setFixedSize(chart->sizeHint());
    layout->addWidget(chart);
    chart->updateCIChart({0.3127, 0.329}, true, kSrgb, true, {0.3127, 0.329}, false, kWide, true);
    const QImage render = screen_test::renderScreen(screen, chart->sizeHint());
    ASSERT_TRUE(screen_test::saveScreenshot(render, "cie-chart", "both-triangles"));

    const QString name = QStringLiteral("m_objCIChartView");
    const auto nearAny = [&](double x, double y, QColor colour, int tolerance) {
        const QPoint at = screen_test::pointOf(screen, name, offsetOf(x, y));
        return screen_test::countColour(render, QRect(at - QPoint(1, 1), QSize(3, 3)), colour, tolerance) > 0;
    };
    EXPECT_TRUE(nearAny(kWide.RedX1, kWide.RedY1, kBrown, 40));
    EXPECT_TRUE(nearAny(kWide.GreenX2, kWide.GreenY2, kBrown, 40));
    EXPECT_TRUE(nearAny(kWide.BlueX3, kWide.BlueY3, kBrown, 40));
    // The 0.6-point result line darkens the picture along the red-green side.
    const QPoint onLine = screen_test::pointOf(screen, name, offsetOf(0.47, 0.465));
    int darkest = 255;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) darkest = std::min(darkest, qGray(render.pixel(onLine + QPoint(dx, dy))));
    }
    EXPECT_LT(darkest, 140);
}

}  // namespace
