/*
 * Renders the chromaticity chart into images and probes pixels to see which overlays were drawn,
 * in which colour and where. Most tests set the overlays through one update call, paint at four
 * pixels per view point, and compute the probe positions with the same axis mapping that the chart
 * uses. A separate test pins that mapping to fixed numbers, so that an error in it cannot hide on
 * both sides. The last test goes through the widget's own on-screen painting instead.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>

#include "report/GraphAxes.h"
#include "report/KestCIChartView.h"
#include "widgets/FontProvider.h"
#include "PixelProbes.h"

namespace report = app::report;
namespace axes = app::report::axes;
using namespace app::report::testing;

namespace {

// Renders at four pixels per view point so that the 0.6-point result lines are solid.
constexpr int kScale = 4;
// Each channel is more than 50 away from black, so with the tolerance of 30 used for the lines a
// pixel cannot count as both brown and black.
const QColor kBrown(153, 102, 51);
const ClrSpaceTraiangleCoords kSrgb{0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
const ClrSpaceTraiangleCoords kWide{0.708, 0.292, 0.170, 0.797, 0.131, 0.046};

// Paints the view onto white without showing the widget. The painter is scaled, so the chart still
// works in view points while each point covers four by four pixels.
QImage render(const report::KestCIChartView& view) {
    QImage image(axes::kChartViewWidth * kScale, axes::kChartViewHeight * kScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(kScale, kScale);
    view.paintChart(painter, QSizeF(axes::kChartViewWidth, axes::kChartViewHeight));
    return image;
}

// The image pixel of a chromaticity, through the view's mapping.
QPoint pixelOf(double x, double y) {
    // Chart y grows upwards and image rows grow downwards, hence the subtraction from the height.
    // The casts drop the fraction, which is why the probes also look at neighbouring pixels.
    return {static_cast<int>(axes::chartViewX(x) * kScale),
            static_cast<int>((axes::kChartViewHeight - axes::chartViewY(y)) * kScale)};
}

QPoint middleOf(double x1, double y1, double x2, double y2) {
    return pixelOf((x1 + x2) / 2.0, (y1 + y2) / 2.0);
}

// A pixel within one of an image pixel (rows from the top) with the colour.
bool hasColorAround(const QImage& image, QPoint pixel, QColor color, int tolerance) {
    // The probe helper expects y counted from the bottom and turns it back into a row. In an image
    // 660 rows high, row 100 is passed as 560 and read again as row 100.
    return anyPixelNear(image, QPoint(pixel.x(), image.height() - pixel.y()), 1,
                        [&](QColor actual) { return isNear(actual, color, tolerance); });
}

TEST(Screens, CIEChartNewViewShowsTheBareChart) {
    report::KestCIChartView view;
    EXPECT_TRUE(view.enable());
    EXPECT_FALSE(view.drawResultTriangle() || view.drawTargetTriangle() || view.isDrawResultWhitePoint() ||
                 view.isDrawTargetWhitePoint());
    EXPECT_EQ(view.sizeHint(), QSize(165, 165));
    const QImage bare = render(view);
    EXPECT_FALSE(isNear(bare.pixelColor(pixelOf(0.33, 0.4)), Qt::white, 10));  // the diagram's colours
    // The middle of a side is where the result triangle would leave black; the bare chart must
    // have none there.
    const QPoint middle = middleOf(kSrgb.RedX1, kSrgb.RedY1, kSrgb.GreenX2, kSrgb.GreenY2);
    EXPECT_FALSE(hasColorAround(bare, middle, Qt::black, 40));
}

TEST(Screens, CIEChartDrawsResultInBlackAndTargetInBrown) {
    report::KestCIChartView view;
    // The arguments are white point, its flag, triangle and its flag, first for the result and
    // then for the target. An overlay with its flag off can be passed as empty braces.
    view.updateCIChart({}, false, kSrgb, true, {}, false, kWide, true);
    const QImage image = render(view);
    struct Probe {
        const char* segment;
        QPoint pixel;
        QColor color;
    };
    const Probe probes[] = {
        {"result red-green", middleOf(0.64, 0.33, 0.30, 0.60), Qt::black},
        {"result green-blue", middleOf(0.30, 0.60, 0.15, 0.06), Qt::black},
        {"result blue-red", middleOf(0.15, 0.06, 0.64, 0.33), Qt::black},
        {"target red-green", middleOf(0.708, 0.292, 0.170, 0.797), kBrown},
        {"target green-blue", middleOf(0.170, 0.797, 0.131, 0.046), kBrown},
        {"target blue-red", middleOf(0.131, 0.046, 0.708, 0.292), kBrown},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.segment);
        EXPECT_TRUE(hasColorAround(image, probe.pixel, probe.color, 30));
    }
}

TEST(Screens, CIEChartTargetLiesOverTheResult) {
    report::KestCIChartView view;
    // Both triangles get the same corners, so their lines coincide and only the one painted last
    // can show. Brown without any black nearby means that the target came second.
    view.updateCIChart({}, false, kSrgb, true, {}, false, kSrgb, true);
    const QImage image = render(view);
    const QPoint middle = middleOf(0.64, 0.33, 0.30, 0.60);
    EXPECT_TRUE(hasColorAround(image, middle, kBrown, 30));
    EXPECT_FALSE(hasColorAround(image, middle, Qt::black, 30));
}

TEST(Screens, CIEChartTriangleWithItsFlagOffIsNotDrawn) {
    report::KestCIChartView view;
    // The target corners are still passed here; the flag alone has to keep them off the chart.
    view.updateCIChart({}, false, kSrgb, true, {}, false, kWide, false);
    const QImage image = render(view);
    EXPECT_TRUE(hasColorAround(image, middleOf(0.64, 0.33, 0.30, 0.60), Qt::black, 30));
    EXPECT_FALSE(hasColorAround(image, middleOf(0.708, 0.292, 0.170, 0.797), kBrown, 30));
}

TEST(Screens, CIEChartDisabledViewIgnoresItsOverlays) {
    report::KestCIChartView view;
    view.updateCIChart({0.3127, 0.3290}, true, kSrgb, true, {}, false, kWide, true);
    view.setEnable(false);
    const QImage image = render(view);
    report::KestCIChartView bare;
    // Whole images are compared, so any trace of an overlay in the disabled view would fail,
    // wherever it lay.
    EXPECT_EQ(image, render(bare));
}

// The "x" lies left of and below the white point, its box's upper-right corner on it.
TEST(Screens, CIEChartWhitePointMarkSitsBelowAndLeftOfThePoint) {
    report::KestCIChartView marked;
    marked.updateCIChart({0.3127, 0.3290}, true, {}, false, {}, false, {}, false);
    EXPECT_EQ(marked.resultWhitePoint(), QPointF(0.3127, 0.3290));
    const QImage image = render(marked);
    const QImage bare = render(report::KestCIChartView());
    const QFontMetricsF metrics(app::widgets::fontNamed("Kest Smart UI Regular", 13.0));
    const QPoint corner = pixelOf(0.3127, 0.3290);
    // The mark's box is measured with the font named here and scaled to image pixels. Another font
    // or size in the chart would move the mark out of the measured box.
    const int width = static_cast<int>(metrics.horizontalAdvance(QStringLiteral("x")) * kScale);
    const int height = static_cast<int>(metrics.height() * kScale);
    const QRect below(corner.x() - width, corner.y(), width, height);
    const QRect above(corner.x(), corner.y() - height, width, height);
    EXPECT_GE(countPixels(image, below, isDark), 10);
    // The bare chart has no dark pixel in this box, so the ten or more found above belong to the
    // mark.
    EXPECT_EQ(countPixels(bare, below, isDark), 0);
    // Compared with the bare chart and not with zero, so dark pixels of the chart itself would not
    // matter.
    EXPECT_EQ(countPixels(image, above, isDark), countPixels(bare, above, isDark));
}

// Chromaticities land where the chart's fixed mapping puts them, whatever the view's size.
TEST(Screens, CIEChartMapsChromaticitiesToViewPoints) {
    struct Case {
        double x, y, viewX, viewY;
    };
    // The three cases fit 23 + 156x and 15 + 156y: for the white point, 0.3127 * 156 + 23 =
    // 71.7812 and 0.3290 * 156 + 15 = 66.324.
    const Case cases[] = {{0.0, 0.0, 23.0, 15.0}, {1.0, 1.0, 179.0, 171.0}, {0.3127, 0.3290, 71.7812, 66.324}};
    for (const Case& c : cases) {
        EXPECT_NEAR(axes::chartViewX(c.x), c.viewX, 1e-9);
        EXPECT_NEAR(axes::chartViewY(c.y), c.viewY, 1e-9);
    }
}

// Each corner of both triangles lies on its primary's mapped point, and both
// white points are marked with their boxes' upper-right corners on their points.
TEST(Screens, CIEChartCornersAndWhitePointsWhereMapped) {
    report::KestCIChartView view;
    const QPointF resultWhite(0.3127, 0.3290);
    const QPointF targetWhite(0.40, 0.45);
    view.updateCIChart(resultWhite, true, kSrgb, true, targetWhite, true, kWide, true);
    const QImage image = render(view);
    const QImage bare = render(report::KestCIChartView());
    struct Corner {
        const char* name;
        double x, y;
        QColor color;
    };
    const Corner corners[] = {
        {"result red", kSrgb.RedX1, kSrgb.RedY1, Qt::black},       {"result green", kSrgb.GreenX2, kSrgb.GreenY2, Qt::black},
        {"result blue", kSrgb.BlueX3, kSrgb.BlueY3, Qt::black},    {"target red", kWide.RedX1, kWide.RedY1, kBrown},
        {"target green", kWide.GreenX2, kWide.GreenY2, kBrown},    {"target blue", kWide.BlueX3, kWide.BlueY3, kBrown},
    };
    for (const Corner& corner : corners) {
        SCOPED_TRACE(corner.name);
        const QPoint pixel = pixelOf(corner.x, corner.y);
        EXPECT_TRUE(hasColorAround(image, pixel, corner.color, 40));
        // Nothing of the line reaches beyond the corner by more than the pen.
        const QPoint outside = pixelOf(corner.x + (corner.x - 0.33) * 0.1, corner.y + (corner.y - 0.33) * 0.1);
        // The outside point lies a tenth further from (0.33, 0.33) than the corner. For the
        // result's red corner that is (0.671, 0.33), about 4.8 view points to the right, well
        // beyond the thin line.
        EXPECT_FALSE(hasColorAround(image, outside, corner.color, 20));
    }
    const QFontMetricsF metrics(app::widgets::fontNamed("Kest Smart UI Regular", 13.0));
    const int width = static_cast<int>(metrics.horizontalAdvance(QStringLiteral("x")) * kScale);
    const int height = static_cast<int>(metrics.height() * kScale);
    for (const QPointF white : {resultWhite, targetWhite}) {
        const QPoint corner = pixelOf(white.x(), white.y());
        const QRect box(corner.x() - width, corner.y(), width, height);
        // Subtracting the bare chart's count leaves the dark pixels that the overlays added.
        EXPECT_GE(countPixels(image, box, isDark) - countPixels(bare, box, isDark), 10);
    }
}

// Takes the picture through the widget's normal painting. The resize comes first because the
// caller expects an image of the size hint, and the conversion gives both pictures the same pixel
// format.
QImage grabbed(report::KestCIChartView& view) {
    view.resize(view.sizeHint());
    return view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The widget paints the same chart on screen, at one pixel per point: the thin
// result line darkens the picture along the red-green side.
TEST(Screens, CIEChartOnScreenRenderMatchesTheChart) {
    report::KestCIChartView bare;
    report::KestCIChartView view;
    view.updateCIChart({}, false, kSrgb, true, {}, false, {}, false);
    const QImage shown = grabbed(view);
    const QImage bareShown = grabbed(bare);
    // The pixel reads below assume this size, so any other ends the test.
    ASSERT_EQ(shown.size(), QSize(165, 165));
    // The middle of the red-green side, in y-up view points.
    const QPoint middle(static_cast<int>(axes::chartViewX(0.47)), static_cast<int>(axes::chartViewY(0.465)));
    bool isDarkened = false;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // Turns y-up into a row: 0.465 maps to 87.54, cut to 87, and the centre probe reads
            // row 165 - 87 = 78.
            const QPoint pixel(middle.x() + dx, 165 - (middle.y() + dy));
            // At one pixel per point a 0.6-point line cannot fill a pixel, so the test looks for a
            // drop of more than 60 grey levels against the bare chart instead of solid black. One
            // such pixel among the nine is enough.
            isDarkened |= qGray(bareShown.pixel(pixel)) - qGray(shown.pixel(pixel)) > 60;
        }
    }
    EXPECT_TRUE(isDarkened);
}

}  // namespace
