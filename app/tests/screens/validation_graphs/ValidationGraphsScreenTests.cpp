#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QPalette>
#include <QWidget>

#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "ValidationRecords.h"
#include "platform/Logger.h"
#include "screens/validation_graphs/ValidationGraphs.h"

using namespace app::validation;
using namespace validation_graphs_test;
using app::widgets::BarGraphView;
using app::widgets::GainCurveView;
using app::widgets::LogCurveView;

namespace {

constexpr QSize kScreenSize(1024, 738);
const QColor kBackground(38, 42, 50);
const QColor kTargetGrey(128, 128, 128);
const QColor kMeasuredWhite(255, 255, 255);

// A stand-in for the result screen: a dark page holding both pages' graph views by name.
struct GraphPage {
    QWidget page;
    ValidationGraphViews views;

    GraphPage() {
        page.setAutoFillBackground(true);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, kBackground);
        page.setPalette(palette);
        views.gainCurve = place(new GainCurveView(&page), "gainCurve", QRect(60, 80, 273, 125));
        views.dicomLogCurve = place(new LogCurveView(&page), "dicomLogCurve", QRect(600, 80, 274, 125));
        views.grayBarGraph = place(new BarGraphView(&page), "grayBarGraph", QRect(60, 300, 430, 160));
        views.deltaBarGraph = place(new BarGraphView(&page), "deltaBarGraph", QRect(60, 520, 490, 160));
        views.dicomGrayBarGraph = place(new BarGraphView(&page), "dicomGrayBarGraph", QRect(560, 520, 430, 160));
        views.dicomDeltaBarGraph = nullptr;
    }

    template <class View>
    View* place(View* view, const char* name, QRect geometry) {
        view->setObjectName(name);
        view->setGeometry(geometry);
        return view;
    }

    QImage render() { return screen_test::renderScreen(page, kScreenSize); }
};

// The view point (y down) of a y-up plot point.
QPoint viewPoint(QWidget& view, double x, double yUp) {
    return QPoint(static_cast<int>(std::lround(x)), view.height() - static_cast<int>(std::lround(yUp)));
}

// The pixel at a point of the named view shows the colour (within `tolerance`).
bool showsColourAt(const QImage& render, GraphPage& page, const char* name, QPoint inView, QColor colour,
                   int tolerance) {
    const QPoint point = screen_test::rectOf(page.page, name).topLeft() + inView;
    return screen_test::isNearColour(render.pixelColor(point), colour, tolerance);
}

// How much of a 1-point line of `colour` crosses the column of a point of the
// named view, within 3 pixels above and below: the antialiased pixels' shares
// of the colour over the background, summed (about 1 where such a line passes).
double lineCoverage(const QImage& render, GraphPage& page, const char* name, QPoint inView, QColor colour) {
    const QPoint centre = screen_test::rectOf(page.page, name).topLeft() + inView;
    double coverage = 0.0;
    for (int dy = -3; dy <= 3; ++dy) {
        const QColor pixel = render.pixelColor(centre + QPoint(0, dy));
        coverage += std::max(0.0, double(pixel.red() - kBackground.red()) / double(colour.red() - kBackground.red()));
    }
    return coverage;
}

// Gain-curve plot point of code i and normalised value v (SDR form).
QPoint gainPoint(QWidget& view, int code, double value) {
    return viewPoint(view, code * 273.0 / 255.0, value * 125.0 / 1023.0);
}

// Bar i's centre in its view.
QPoint barCentre(QWidget& view, int bar, double value) {
    return viewPoint(view, 20.0 * bar + 15.0, 5.0 + 12.5 * value / 2.0);
}

}  // namespace

TEST(Screens, ValidationGraphsBothPagesGetTheSameBars) {
    GraphPage page;
    ValidationGraphs graphs(page.views);
    auto result = basicRecord();
    graphs.updateGrayGraph(*result);
    graphs.updateDeltaArea(*result);
    EXPECT_EQ(page.views.grayBarGraph->colorKeys().size(), 21U);
    EXPECT_EQ(page.views.dicomGrayBarGraph->colorKeys(), page.views.grayBarGraph->colorKeys());
    EXPECT_EQ(page.views.dicomGrayBarGraph->colorValues(), page.views.grayBarGraph->colorValues());
    EXPECT_EQ(page.views.deltaBarGraph->colorKeys().size(), 24U);
    // The HDR grey graph replaces the grey bars on both pages.
    auto table = hdrTable(1023);
    graphs.updateGainCurveUIForHDR(*table, 100, 1000);
    EXPECT_EQ(page.views.grayBarGraph->colorKeys().size(), 33U);
    EXPECT_EQ(page.views.dicomGrayBarGraph->colorKeys().size(), 33U);
    EXPECT_TRUE(page.views.gainCurve->isHDRCurve());
    EXPECT_EQ(page.views.gainCurve->maxXValue(), 100);
    EXPECT_EQ(page.views.gainCurve->maxYValue(), 1000);
    EXPECT_EQ(page.views.gainCurve->monitorValues().size(), 33U);
}

TEST(Screens, ValidationGraphsRedrawsAddNoChild) {
    GraphPage page;
    ValidationGraphs graphs(page.views);
    auto result = basicRecord();
    auto table = hdrTable(255);
    const int childrenBefore = static_cast<int>(page.page.findChildren<QObject*>().size());
    for (int i = 0; i < 100; ++i) {
        graphs.updateGrayGraph(*result);
        graphs.updateDeltaArea(*result);
        graphs.updateGainCurveUIForHDR(*table, 100, 1000);
        if (i % 25 == 0) page.render();
    }
    page.render();
    EXPECT_EQ(static_cast<int>(page.page.findChildren<QObject*>().size()), childrenBefore);
    EXPECT_EQ(page.views.grayBarGraph->colorKeys().size(), 33U);
    EXPECT_EQ(page.views.deltaBarGraph->colorKeys().size(), 24U);
}

// Without views the updates still log the power-gamma lists; a view destroyed by
// its screen is skipped while the views that remain are filled.
TEST(Screens, ValidationGraphsMissingViewsAreSkipped) {
    std::vector<std::string> lines;
    platform::log::setObserver([&lines](std::string_view line) { lines.emplace_back(line); });
    ValidationGraphs graphs{ValidationGraphViews{}};
    auto result = basicRecord();
    graphs.updateGrayGraph(*result);
    graphs.updateDeltaArea(*result);
    graphs.updateGainCurveUIFor1DLUT(*result);
    graphs.updateDICOMGainCureveUI(*result);
    graphs.updateGainCurveUIForHDR(*hdrTable(255), 100, 1000);
    platform::log::setObserver({});
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("m_GainCurveView.") != std::string::npos; }),
              2);

    GraphPage page;
    ValidationGraphs held(page.views);
    delete page.views.gainCurve.data();
    delete page.views.dicomLogCurve.data();
    held.updateGainCurveUIForSRGB(*result);
    held.updateDICOMGainCureveUI(*result);
    held.updateGainCurveUIForHDR(*hdrTable(255), 100, 1000);
    EXPECT_EQ(page.views.grayBarGraph->colorKeys().size(), 33U);
    EXPECT_EQ(page.views.dicomGrayBarGraph->colorKeys().size(), 33U);
    held.updateDeltaArea(*result);
    EXPECT_EQ(page.views.deltaBarGraph->colorKeys().size(), 24U);
}

TEST(Screens, ValidationGraphsPowerCurveLogsBothLists) {
    std::vector<std::string> lines;
    platform::log::setObserver([&lines](std::string_view line) { lines.emplace_back(line); });
    GraphPage page;
    ValidationGraphs graphs(page.views);
    graphs.updateGainCurveUIFor1DLUT(*basicRecord());
    platform::log::setObserver({});
    int monitor = 0;
    int target = 0;
    for (const std::string& line : lines) {
        monitor += line.find("m_GainCurveView.monitorValues - (") != std::string::npos ? 1 : 0;
        target += line.find("m_GainCurveView.targetValues - (") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(monitor, 1);
    EXPECT_EQ(target, 1);
    EXPECT_EQ(page.views.gainCurve->targetValues().size(), 256U);
    EXPECT_EQ(page.views.gainCurve->targetValues()[255], 1024.0);
}

TEST(Screens, ValidationGraphsStandardPageScreenshot) {
    GraphPage page;
    ValidationGraphs graphs(page.views);
    // Target gamma 2.2, measured ramp of gamma 1.8: the two curves part in the mid-tones.
    auto result = basicRecord(2.2F, 1.8);
    result->stValidationColorPatchesInfo[0].fdEValue = 2.0F;
    result->stValidationColorPatchesInfo[20].fdEValue = 4.0F;
    graphs.setTargetBlackLuminance(0.2);
    graphs.updateGainCurveUIFor1DLUT(*result);
    graphs.updateGrayGraph(*result);
    graphs.updateDeltaArea(*result);
    const QImage render = page.render();
    ASSERT_TRUE(screen_test::saveScreenshot(render, "validation-graphs", "standard-page"));

    // Grey bar 20 is white, 50 points tall; bar 0 is black.
    QWidget& grey = *page.views.grayBarGraph;
    EXPECT_TRUE(showsColourAt(render, page, "grayBarGraph", barCentre(grey, 20, 4.0), kMeasuredWhite, 0));
    EXPECT_TRUE(showsColourAt(render, page, "grayBarGraph", barCentre(grey, 0, 2.0), QColor(0, 0, 0), 0));
    EXPECT_TRUE(showsColourAt(render, page, "grayBarGraph", viewPoint(grey, 415, 60), kBackground, 0));
    // Colour bar 0 (patch 21, (0, 0, 127)).
    EXPECT_TRUE(showsColourAt(render, page, "deltaBarGraph", barCentre(*page.views.deltaBarGraph, 0, 1.15),
                                QColor(0, 0, 127), 1));

    // Measured solid white and target dashed grey where each curve passes.
    QWidget& gain = *page.views.gainCurve;
    const std::vector<double>& measured = page.views.gainCurve->monitorValues();
    const std::vector<double>& target = page.views.gainCurve->targetValues();
    for (const int code : {102, 127, 178}) {
        SCOPED_TRACE(code);
        EXPECT_GT(lineCoverage(render, page, "gainCurve", gainPoint(gain, code, measured[code]), kMeasuredWhite), 0.7);
        // The target passes well below: grey there, not white.
        ASSERT_GT(measured[code] - target[code], 40.0);
        EXPECT_LT(lineCoverage(render, page, "gainCurve", gainPoint(gain, code, target[code]), kMeasuredWhite), 0.6);
    }
    int dashes = 0;
    for (int code = 96; code < 160; ++code) {
        dashes += lineCoverage(render, page, "gainCurve", gainPoint(gain, code, target[code]), kTargetGrey) > 0.7;
    }
    EXPECT_GT(dashes, 30);   // the dashed line, with its gaps
    EXPECT_LT(dashes, 64);
}

TEST(Screens, ValidationGraphsDicomLogCurveScreenshot) {
    GraphPage page;
    ValidationGraphs graphs(page.views);
    auto result = basicRecord(3.0F, 2.6);
    result->d_DICOM_Min_Brightness = 0.5;
    result->d_DICOM_Max_Brightness = 400.0;
    graphs.updateDICOMGainCureveUI(*result);
    const QImage render = page.render();
    ASSERT_TRUE(screen_test::saveScreenshot(render, "validation-graphs", "dicom-log-curve"));

    // y = (125 / 600)(0.5 + 100 log10(1000 v)) at x = 274 i / 255.
    QWidget& view = *page.views.dicomLogCurve;
    const auto logPoint = [&](int code, double luminance) {
        return viewPoint(view, 274.0 * code / 255.0, 125.0 / 600.0 * (0.5 + 100.0 * std::log10(1000.0 * luminance)));
    };
    const std::vector<double>& target = page.views.dicomLogCurve->targetValues();
    int targetHits = 0;
    for (int code = 40; code < 240; code += 8) {
        targetHits += lineCoverage(render, page, "dicomLogCurve", logPoint(code, target[code]), kTargetGrey) > 0.7;
    }
    EXPECT_GT(targetHits, 15);
    for (const int step : {5, 10, 15}) {
        SCOPED_TRACE(step);
        EXPECT_GT(lineCoverage(render, page, "dicomLogCurve", logPoint(kGreyLevels[step], result->fGray_Y[step]),
                               kMeasuredWhite),
                  0.7);
    }
}

TEST(Screens, ValidationGraphsHdrGreyGraphScreenshot) {
    GraphPage page;
    ValidationGraphs graphs(page.views);
    auto table = hdrTable(1023);
    graphs.updateGainCurveUIForHDR(*table, 100, 1000);
    const QImage render = page.render();
    ASSERT_TRUE(screen_test::saveScreenshot(render, "validation-graphs", "hdr-grey-graph"));

    QWidget& grey = *page.views.grayBarGraph;
    EXPECT_EQ(grey.width(), 20 * 33 + 10);
    EXPECT_TRUE(showsColourAt(render, page, "grayBarGraph", barCentre(grey, 32, 3.7), kMeasuredWhite, 0));
    EXPECT_TRUE(showsColourAt(render, page, "grayBarGraph", barCentre(grey, 16, 2.1), QColor(128, 128, 128), 1));
    // The HDR curve spreads its 33 points over the box: the measured point 16 at x = 136.5.
    QWidget& gain = *page.views.gainCurve;
    EXPECT_GT(lineCoverage(render, page, "gainCurve",
                           viewPoint(gain, 273.0 * 16 / 32, table->dMeasuredBrightness[16] * 125.0 / 1000.0),
                           kMeasuredWhite),
              0.7);
}

namespace {

// A validation whose colour differences reach above 10 (a DICOM run's 11.66):
// the graphs and their axes take a top of 15, so the tallest bar stands whole
// inside the plot, and the darkest grey bar shows on the dark plot by its frame.
TEST(Screens, ValidationGraphsHighBarsStandWholeAndDarkBarsShow) {
    GraphPage page;
    app::widgets::GraphAxesView axes(&page.page);
    page.views.grayBarAxes = &axes;
    ValidationGraphs graphs(page.views);
    auto result = basicRecord();
    result->stValidationColorPatchesInfo[0].fdEValue = 3.0F;   // black
    result->stValidationColorPatchesInfo[20].fdEValue = 11.66F;  // white
    graphs.updateGrayGraph(*result);
    BarGraphView& bars = *page.views.grayBarGraph;
    EXPECT_DOUBLE_EQ(bars.valueTop(), 15.0);
    EXPECT_DOUBLE_EQ(page.views.dicomGrayBarGraph->valueTop(), 15.0);
    ASSERT_FALSE(axes.yTicks().empty());
    EXPECT_EQ(axes.yTicks().back().label, QStringLiteral("15"));
    EXPECT_DOUBLE_EQ(axes.yTicks().back().position, 130.0) << "the top mark where a bar of 15 ends";

    const QImage render = page.render();
    EXPECT_TRUE(screen_test::saveScreenshot(render, "validation-graphs", "high-and-dark-bars"));
    // The white bar ends under the plot's top (125 points for 15), not cut by it.
    const double whiteTop = 5.0 + 125.0 * 11.66 / 15.0;
    EXPECT_TRUE(showsColourAt(render, page, "grayBarGraph", viewPoint(bars, 415.0, whiteTop - 3.0), Qt::white, 10));
    EXPECT_FALSE(showsColourAt(render, page, "grayBarGraph", viewPoint(bars, 415.0, whiteTop + 3.0), Qt::white, 10));
    // The black bar's side is drawn light, where its fill alone would vanish into the dark plot.
    const QPoint blackSide =
        screen_test::rectOf(page.page, "grayBarGraph").topLeft() + viewPoint(bars, 10.0, 5.0 + 125.0 * 1.5 / 15.0);
    EXPECT_GT(render.pixelColor(blackSide).lightness(), 100) << "the black bar is invisible";
}

}  // namespace
