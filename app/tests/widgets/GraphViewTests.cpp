#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

#include "widgets/BarGraphView.h"
#include "widgets/GainCurveView.h"
#include "widgets/HDRPreviewCurveView.h"
#include "widgets/LogCurveView.h"
#include "RenderedImage.h"

namespace app::widgets {
namespace {

// Five pixels along a horizontal curve in Qt's row `row`: a solid curve covers
// them all, a dashed one (4 drawn, 1 left out) leaves a gap in every five. The
// antialiased line covers its row only in part, so coverage is compared loosely.
struct Run {
    int strongest = 0;
    int weakest = 255;
    QColor colour;
};
Run runAlong(const QImage& image, int row, int fromX) {
    Run run;
    for (int x = fromX; x < fromX + 5; ++x) {
        const QColor pixel = image.pixelColor(x, row);
        if (pixel.alpha() > run.strongest) {
            run.strongest = pixel.alpha();
            run.colour = pixel;
        }
        run.weakest = std::min(run.weakest, pixel.alpha());
    }
    return run;
}

void expectDashedGrey(const QImage& image, int row, int fromX) {
    const Run run = runAlong(image, row, fromX);
    EXPECT_GT(run.strongest, 150);
    EXPECT_NEAR(run.colour.red(), 128, 1);
    EXPECT_NEAR(run.colour.blue(), 128, 1);
    EXPECT_LT(run.weakest, 60);
}

void expectSolidWhite(const QImage& image, int row, int fromX) {
    const Run run = runAlong(image, row, fromX);
    EXPECT_GT(run.weakest, 150);
    EXPECT_EQ(run.colour.rgb(), QColor(255, 255, 255).rgb());
}

// Curves at y-up 100.5 and 50.5 lie on Qt rows 24 and 74 of a 125-point box.
TEST(WidgetsGraphViews, DrawsTheSdrTargetDashedGreyUnderTheMeasuredCurveSolidWhite) {
    GainCurveView view;
    view.resize(273, 125);
    view.setMaxXValue(255);
    view.setMaxYValue(1250);
    view.setTargetValues(std::vector<double>(256, 1005));
    view.setMonitorValues(std::vector<double>(256, 505));
    const QImage image = testing::renderOnTransparent(view);
    expectDashedGrey(image, 24, 100);
    expectSolidWhite(image, 74, 100);
    EXPECT_EQ(image.pixelColor(100, 50).alpha(), 0);  // no background
}

TEST(WidgetsGraphViews, DrawsTheHdrFormOverTheWholeBox) {
    GainCurveView view;
    view.resize(273, 125);
    view.setIsHDRCurve(true);
    view.setMaxYValue(1250);
    view.setTargetValues(std::vector<double>(33, 1005));
    view.setMonitorValues(std::vector<double>(33, 505));
    const QImage image = testing::renderOnTransparent(view);
    expectDashedGrey(image, 24, 200);
    expectSolidWhite(image, 74, 200);
    expectSolidWhite(image, 74, 266);
}

TEST(WidgetsGraphViews, DrawsTheLogCurves) {
    LogCurveView view;
    view.resize(274, 125);
    // 100 log10(1000 v) + 0.5 = 4.8 y, for y = 80.5 and 40.5.
    const auto luminanceAt = [](double y) { return std::pow(10.0, (4.8 * y - 0.5) / 100.0) / 1000.0; };
    view.setTargetValues(std::vector<double>(256, luminanceAt(80.5)));
    view.setMonitorValues(std::vector<double>(256, luminanceAt(40.5)));
    const QImage image = testing::renderOnTransparent(view);
    expectDashedGrey(image, 44, 150);
    expectSolidWhite(image, 84, 150);
}

TEST(WidgetsGraphViews, DrawsTheHdrPreviewDashedGrey) {
    HDRPreviewCurveView view;
    view.resize(154, 119);
    view.setMaxYValue(119);
    view.setTargetValues(std::vector<double>(256, 60.5));
    const QImage image = testing::renderOnTransparent(view);
    expectDashedGrey(image, 58, 70);

    view.setTargetValues({60.5});
    const QImage single = testing::renderOnTransparent(view);
    EXPECT_EQ(runAlong(single, 58, 70).strongest, 0);
}

TEST(WidgetsGraphViews, PaintsBarsInTheirColoursWithoutAddingChildren) {
    BarGraphView view;
    view.setColorKeys({QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)});
    view.setColorValues({4, std::numeric_limits<double>::quiet_NaN(), 2});
    view.resize(view.width(), 140);
    EXPECT_EQ(view.width(), 70);
    const QImage image = testing::renderOnTransparent(view);
    // y-up: bars stand on y = 5, so a value of 4 spans Qt rows 85 to 134,
    // filled in its colour inside a one-pixel frame of the outline grey.
    EXPECT_EQ(image.pixelColor(15, 133), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(15, 86), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(15, 134), BarGraphView::kOutline);
    EXPECT_EQ(image.pixelColor(15, 85), BarGraphView::kOutline);
    EXPECT_EQ(image.pixelColor(10, 110), BarGraphView::kOutline);
    EXPECT_EQ(image.pixelColor(15, 84).alpha(), 0);
    EXPECT_EQ(image.pixelColor(15, 135).alpha(), 0);
    EXPECT_EQ(image.pixelColor(25, 120).alpha(), 0);  // the gap between bars
    EXPECT_EQ(image.pixelColor(35, 120).alpha(), 0);  // the NaN bar's empty slot
    EXPECT_EQ(image.pixelColor(55, 120), QColor(0, 0, 255));

    const auto childrenBefore = view.children().size();
    for (int i = 0; i < 100; ++i) view.repaint();
    EXPECT_EQ(view.children().size(), childrenBefore);
}

// A graph whose values reach above 10 is given a higher top: its tallest bar
// stands at 125 points, and a black bar still shows by its frame.
TEST(WidgetsGraphViews, ScalesItsBarsToItsValueTop) {
    BarGraphView view;
    view.setColorKeys({QColor(0, 0, 0), QColor(255, 255, 255)});
    view.setColorValues({3, 15});
    view.setValueTop(15);
    view.resize(view.width(), 140);
    const QImage image = testing::renderOnTransparent(view);
    // The 15 spans rows 10 to 134; the 3 rows 110 to 134.
    EXPECT_EQ(image.pixelColor(35, 11), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(35, 9).alpha(), 0);
    EXPECT_EQ(image.pixelColor(15, 110), BarGraphView::kOutline) << "the black bar's frame";
    EXPECT_EQ(image.pixelColor(15, 109).alpha(), 0);
    EXPECT_EQ(image.pixelColor(15, 120), QColor(0, 0, 0));
}

TEST(WidgetsGraphViews, FitsTheBarGraphToItsScrollAreaHeight) {
    for (const int keys : {21, 120}) {
        SCOPED_TRACE(keys);
        QScrollArea area;
        area.resize(300, 200);
        auto* graph = new BarGraphView;
        graph->resize(10, 500);
        area.setWidget(graph);
        graph->setColorKeys(std::vector<QColor>(static_cast<std::size_t>(keys), QColor(255, 0, 0)));
        area.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(graph->width(), 20 * keys + 10);
        // Only sideways scrolling: the graph is no taller than the room the horizontal bar leaves.
        EXPECT_EQ(area.verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(area.horizontalScrollBar()->maximum(), graph->width() - area.viewport()->width());
        EXPECT_GT(graph->height(), 100);

        area.resize(300, 260);
        QCoreApplication::processEvents();
        EXPECT_EQ(area.verticalScrollBar()->maximum(), 0);
        EXPECT_GT(graph->height(), 160);
    }

    BarGraphView alone;
    alone.resize(10, 150);
    alone.setColorKeys(std::vector<QColor>(21, QColor(255, 0, 0)));
    EXPECT_EQ(alone.size(), QSize(430, 150));
}

}  // namespace
}  // namespace app::widgets
