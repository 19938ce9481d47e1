// Draws the fixed pictures of the report's graphs and of the on-screen chart
// into the folder given as the only argument, one PNG per picture name.
#include <cstdio>
#include <string>

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include "report/ArtworkNames.h"
#include "report/GraphAxes.h"
#include "report/artwork/ChromaticityArtwork.h"
#include "report/artwork/GraphGridArtwork.h"
#include "report/artwork/SpectralLocus.h"

namespace {

using app::report::artwork::ChartPlacement;

// The chart view's picture has two pixels per view point, so it stays sharp on dense screens.
constexpr double kChartViewPixelsPerPoint = 2.0;

// Takes origin and scale from the axis functions themselves, so the picture follows them when they
// change. One unit is measured as the distance between positions 0 and 1, which holds only while
// those functions are linear. Grid step, label step and wavelength labels keep their defaults.
ChartPlacement reportChartPlacement() {
    namespace axes = app::report::axes;
    ChartPlacement placement;
    placement.size = QSize(axes::kChartCanvasWidth, axes::kChartCanvasHeight);
    placement.originX = axes::chartXPixel(0.0);
    placement.originY = axes::chartYPixel(0.0);
    placement.pixelsPerUnitX = axes::chartXPixel(1.0) - axes::chartXPixel(0.0);
    placement.pixelsPerUnitY = axes::chartYPixel(1.0) - axes::chartYPixel(0.0);
    placement.labelPoints = 20.0;
    return placement;
}

// Sizes and positions are converted from view points to picture pixels, and both axes share one
// scale. The label size is already in picture pixels and is not multiplied.
ChartPlacement chartViewPlacement() {
    namespace axes = app::report::axes;
    ChartPlacement placement;
    placement.size = QSize(static_cast<int>(axes::kChartViewWidth * kChartViewPixelsPerPoint),
                           static_cast<int>(axes::kChartViewHeight * kChartViewPixelsPerPoint));
    placement.originX = axes::kChartViewOriginX * kChartViewPixelsPerPoint;
    placement.originY = axes::kChartViewOriginY * kChartViewPixelsPerPoint;
    placement.pixelsPerUnitX = axes::kChartViewPointsPerUnit * kChartViewPixelsPerPoint;
    placement.pixelsPerUnitY = placement.pixelsPerUnitX;
    placement.labelPoints = 13.0;
    // With the default grid step of 0.1, every second grid line gets a label.
    placement.labelStep = 0.2;
    placement.hasWavelengthLabels = false;
    return placement;
}

bool save(const QDir& folder, std::string_view name, const QImage& image) {
    // The length is passed along because a string_view need not end in a null character.
    const QString path = folder.filePath(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) + ".png");
    if (image.isNull() || !image.save(path, "PNG")) {
        std::fprintf(stderr, "report_artwork: cannot write %s\n", path.toLocal8Bit().constData());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before fonts can be used. It also removes the arguments it
    // recognises from argc, so the count is checked afterwards.
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: report_artwork <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Creates the folder with any missing parents and also succeeds when it already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "report_artwork: cannot make %s\n", argv[1]);
        return 1;
    }
    const std::vector<app::report::artwork::LocusPoint> locus = app::report::artwork::spectralLocus();
    // Both chromaticity pictures need the locus, so the run stops here before anything is written.
    if (locus.empty()) {
        std::fprintf(stderr, "report_artwork: the CIE library gave no spectral locus\n");
        return 1;
    }
    namespace report = app::report;
    bool isWritten = save(folder, report::kReportChartArtwork, report::artwork::chromaticityArtwork(reportChartPlacement(), locus));
    // The &= operator does not short-circuit: after a failed picture the others are still
    // attempted, and the exit code is 1.
    isWritten &= save(folder, report::kChartViewArtwork, report::artwork::chromaticityArtwork(chartViewPlacement(), locus));
    isWritten &= save(folder, report::kToneLinearArtwork, report::artwork::toneLinearArtwork());
    isWritten &= save(folder, report::kToneDicomArtwork, report::artwork::toneDicomArtwork());
    for (const std::int32_t fullScale : report::kHdrFullScales) {
        isWritten &= save(folder, report::hdrArtworkName(fullScale), report::artwork::hdrArtwork(fullScale));
    }
    return isWritten ? 0 : 1;
}
