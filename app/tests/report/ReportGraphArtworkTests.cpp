/*
 * Checks that the background pictures of the graphs agree with the axis mappings used to plot on
 * them. Pictures are fetched by name, a data value is turned into a pixel by the axes functions,
 * and the colour found there is classed as paper, ink or diagram colour. Pixels are given y-up, as
 * the axes return them. The mappings return optionals that are dereferenced unchecked, so the
 * sample values must be ones that have a pixel.
 */
#include <gtest/gtest.h>

#include <string>

#include "report/ArtworkNames.h"
#include "report/GraphAxes.h"
#include "report/ReportArtwork.h"
#include "PixelProbes.h"

namespace report = app::report;
namespace axes = app::report::axes;
using namespace app::report::testing;

namespace {

// The margin of 6 lets nearly white pixels still pass as paper.
bool isPaper(QColor color) {
    return isNear(color, Qt::white, 6);
}

bool isInk(QColor color) {
    return !isPaper(color);
}

// Visibly coloured: its channels differ, unlike paper, grid and labels.
bool isDiagramColor(QColor color) {
    // The spread between the strongest and weakest channel is 0 for any grey, however dark, and 50
    // for a colour such as (200, 160, 150).
    return std::max({color.red(), color.green(), color.blue()}) - std::min({color.red(), color.green(), color.blue()}) > 30;
}

TEST(ReportGraphArtwork, EveryPictureIsThereAtItsCanvasSize) {
    struct Case {
        std::string name;
        QSize size;
    };
    std::vector<Case> cases{{std::string(report::kReportChartArtwork), {778, 850}},
                            {std::string(report::kChartViewArtwork), {330, 330}},
                            {std::string(report::kToneLinearArtwork), {1379, 850}},
                            {std::string(report::kToneDicomArtwork), {1379, 850}}};
    // The HDR pictures come from the list of full scales, so a scale added there without a picture
    // of this size fails here.
    for (const std::int32_t fullScale : report::kHdrFullScales) cases.push_back({report::hdrArtworkName(fullScale), {1307, 850}});
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(report::reportArtwork(entry.name).size(), entry.size);
    }
    // A name without a picture yields a null image.
    EXPECT_TRUE(report::reportArtwork("report_graph2_3_bg").isNull());
}

// CIE 1931 2 degree spectral locus, published chromaticities (CIE 015).
TEST(ReportGraphArtwork, ChartDrawsThePublishedSpectralLocus) {
    const QImage chart = report::reportArtwork(report::kReportChartArtwork);
    struct Wavelength {
        int nanometres;
        double x;
        double y;
    };
    const Wavelength locus[] = {{460, 0.1440, 0.0297}, {500, 0.0082, 0.5384}, {520, 0.0743, 0.8338},
                                {560, 0.3731, 0.6245}, {600, 0.6270, 0.3725}};
    for (const Wavelength& point : locus) {
        SCOPED_TRACE(point.nanometres);
        const QPoint pixel(*axes::chartX(point.x), *axes::chartY(point.y));
        // The locus is a dark grey line; a distance of 2 pixels absorbs the truncation of the
        // mapped coordinates and the width of the line.
        EXPECT_TRUE(anyPixelNear(chart, pixel, 2, [](QColor c) { return isNear(c, QColor(64, 64, 64), 40); }));
    }
    // Inside the locus the diagram is coloured; beyond it lies paper.
    EXPECT_TRUE(isDiagramColor(colorAtYUp(chart, {*axes::chartX(0.25), *axes::chartY(0.55)})));
    EXPECT_TRUE(isDiagramColor(colorAtYUp(chart, {*axes::chartX(0.55), *axes::chartY(0.33)})));
    EXPECT_TRUE(isPaper(colorAtYUp(chart, {*axes::chartX(0.05), *axes::chartY(0.87)})));
    EXPECT_TRUE(isPaper(colorAtYUp(chart, {*axes::chartX(0.72), *axes::chartY(0.55)})));
}

TEST(ReportGraphArtwork, ChartViewPictureMatchesTheViewMapping) {
    const QImage chart = report::reportArtwork(report::kChartViewArtwork);
    // Two pixels per view point; 520 nm at view point (156 x + 23, 156 y + 15).
    const QPoint pixel(static_cast<int>(2 * axes::chartViewX(0.0743)), static_cast<int>(2 * axes::chartViewY(0.8338)));
    EXPECT_TRUE(anyPixelNear(chart, pixel, 2, [](QColor c) { return isNear(c, QColor(64, 64, 64), 50); }));
    // Doubling comes before truncation, so half view points are kept: x 0.3 maps to 69.8, which
    // gives pixel 139, not 138.
    const QPoint inside(static_cast<int>(2 * axes::chartViewX(0.3)), static_cast<int>(2 * axes::chartViewY(0.4)));
    EXPECT_TRUE(isDiagramColor(colorAtYUp(chart, inside)));
}

// Grid lines lie where the graphs plot: a 1-pixel line may straddle two pixels.
TEST(ReportGraphArtwork, GridsLieOnTheStatedAxes) {
    struct Line {
        std::string picture;
        QPoint pixel;  // y-up
    };
    // One coordinate of a pixel comes from the axis under test; the other, 400 or 700, just picks
    // a place along the line.
    const Line lines[] = {
        {std::string(report::kToneLinearArtwork), {*axes::toneX(255), 400}},     // level 255
        {std::string(report::kToneLinearArtwork), {*axes::toneX(0), 400}},       // level 0
        {std::string(report::kToneLinearArtwork), {700, *axes::toneY(1024)}},    // 1024
        {std::string(report::kToneLinearArtwork), {700, *axes::toneY(512)}},     // 512
        {std::string(report::kToneDicomArtwork), {700, *axes::dicomY(300)}},     // 1 cd/m2
        {std::string(report::kToneDicomArtwork), {700, *axes::dicomY(600)}},     // 1000 cd/m2
        {report::hdrArtworkName(400), {700, *axes::hdrY(400.0, 400)}},           // full scale
        {report::hdrArtworkName(400), {700, *axes::hdrY(200.0, 400)}},           // half scale
        {report::hdrArtworkName(1000), {700, *axes::hdrY(1000.0, 1000)}},
        {report::hdrArtworkName(700), {*axes::hdrX(99), 400}},                   // step 33
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.picture + " at " + std::to_string(line.pixel.x()) + "," + std::to_string(line.pixel.y()));
        const QImage picture = report::reportArtwork(line.picture);
        // Any ink will do, since grid lines may differ in shade from picture to picture.
        EXPECT_TRUE(anyPixelNear(picture, line.pixel, 1, isInk));
    }
    // Between grid lines lies paper.
    const QImage tone = report::reportArtwork(report::kToneLinearArtwork);
    // Without this probe, a picture that was dark all over would pass the checks above.
    EXPECT_TRUE(isPaper(colorAtYUp(tone, {700, *axes::toneY(448)})));
}

}  // namespace
