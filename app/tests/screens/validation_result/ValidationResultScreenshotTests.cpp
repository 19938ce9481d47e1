/*
 * Renders the validation result screen in its standard, DICOM and HDR states, saves pictures of
 * each, and checks one cell's text and the drawn triangle on the pixels. Each state gets its own
 * bench, whose result and last-calibration data are filled before the screen is made. The text and
 * triangle checks read the picture taken at the fixed screen size; the picture of the whole page
 * is only saved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "ValidationResultScreenKit.h"

using namespace validation_result_test;

namespace {

constexpr QSize kScreenSize(app::validationresult::ValidationResultView::kWidth,
                            app::validationresult::ValidationResultView::kHeight);
const QColor kCellText(215, 221, 222);

// The darkest grey level within 2 pixels of a chromaticity point of a chart view (x, y up).
int darkestNear(const QImage& render, QWidget& screen, const QString& chart, double x, double y) {
    const QRect area = screen_test::rectOf(screen, chart);
    // The chart's origin sits 23 pixels from its left and 15 above its bottom, at 156 pixels per
    // unit. The edge's midpoint (0.47, 0.465) thus lands 96 pixels in and 88 up; image rows count
    // downwards, so y is subtracted from the bottom.
    const QPoint point(area.left() + static_cast<int>(std::lround(156.0 * x + 23.0)),
                       area.top() + area.height() - static_cast<int>(std::lround(156.0 * y + 15.0)));
    int darkest = 255;
    // A 5 by 5 window lets a thin line count even when rounding puts the point a pixel or two off
    // it.
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) darkest = std::min(darkest, qGray(render.pixel(point + QPoint(dx, dy))));
    }
    return darkest;
}

struct Page {
    const char* state;
    const char* chart;
    const char* textCell;
    QString text;
};

}  // namespace

TEST(Screens, ValidationResultPagesRender) {
    const Page pages[] = {
        {"standard", "m_CIEChartView", "m_BrightnessCurrent", "160.0 cd/m²"},
        {"dicom", "m_DicomCIEChartView", "m_DICOMGammaTarget", "DICOM"},
        {"hdr-pq", "m_CIEChartView", "m_GammaTarget", "PQ"},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.state);
        ScreenBench bench;
        bench.result->stPrimaries = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
        bench.result->fWhitePointX = 0.3127F;
        bench.result->fWhitePointY = 0.3290F;
        if (QString(page.state) == "dicom") {
            bench.result->fTargetGamma = 3.0F;
            bench.last->calibrationMode = 1;
        }
        if (QString(page.state) == "hdr-pq") bench.hdr(1, 600, 650.0F);
        auto screen = bench.makeSetUp();
        QWidget& view = *screen->view();
        const QImage render = screen_test::renderScreen(view, kScreenSize);
        screen_test::saveScreenshot(render, "validation-result", page.state);
        // The whole scrolling page, its graphs below the fold included.
        auto* results = dynamic_cast<app::validationresult::ValidationResultView*>(&view);
        ASSERT_NE(results, nullptr);
        QWidget* content = (QString(page.state) == "dicom" ? results->dicomScroll : results->standardScroll)->widget();
        screen_test::saveScreenshot(screen_test::renderScreen(*content, content->size()), "validation-result",
                                    std::string(page.state) + "-page");
        EXPECT_TRUE(screen_test::isTextPresent(view, render, page.textCell, page.text, kCellText));
        // The result triangle: its red-green edge is drawn, the inside of the triangle next to it is not dark.
        const double midX = (0.64 + 0.30) / 2.0;
        const double midY = (0.33 + 0.60) / 2.0;
        // The edge must be more than 60 grey levels darker than the inside point (0.40, 0.35), so
        // two spots of equal grey fail.
        EXPECT_LT(darkestNear(render, view, page.chart, midX, midY) + 60,
                  darkestNear(render, view, page.chart, 0.40, 0.35));
    }
}
