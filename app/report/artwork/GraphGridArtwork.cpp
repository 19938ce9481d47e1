/*
 * Draws the empty grids on which the tone-response and HDR curves are later stroked. Each picture
 * goes through drawArtwork, which prepares the image, the painter and the y-up surface and then
 * runs a callback. The callback builds a Plot with the edges of the plot area and draws lines and
 * labels from it. Positions come from the functions in axes, so a change of scale there means
 * these pictures have to be generated again.
 */
#include "report/artwork/GraphGridArtwork.h"

#include <cmath>
#include <functional>

#include <QPainter>

#include "report/GraphAxes.h"
#include "report/ReportSurface.h"
#include "report/artwork/ArtworkStyle.h"

namespace app::report::artwork {
namespace {

constexpr double kLabelPoints = 22.0;

// The plot area of a graph in y-up pixels and the painter that draws on it.
struct Plot {
    // A reference to the surface drawArtwork creates, so a Plot must not outlive the callback it
    // is built in.
    ReportSurface& surface;
    double left;
    double right;
    double bottom;
    double top;

    void vertical(double x, const QColor& color) const { drawSegment(surface, {x, bottom}, {x, top}, color, 1.0); }
    void horizontal(double y, const QColor& color) const { drawSegment(surface, {left, y}, {right, y}, color, 1.0); }
};

QImage drawArtwork(int width, int height, const std::function<void(ReportSurface&)>& draw) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(paperColor());
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    ReportSurface surface{painter, static_cast<double>(height)};
    // Runs the callback at once, while the painter and surface still exist, so callbacks may
    // capture local values.
    draw(surface);
    return image;
}

void drawLevelAxis(const Plot& plot) {
    const QFont font = labelFont(kLabelPoints);
    // The loop runs to 256 so that the last step exists, and the cap turns it into 255: the labels
    // read 0, 32, and so on to 224, then 255.
    for (int level = 0; level <= 256; level += 32) {
        const int shown = std::min(level, 255);
        const double x = axes::toneXPixel(shown);
        plot.vertical(x, shown == 0 ? axisColor() : gridColor());
        drawLabel(plot.surface, QString::number(shown), {x, plot.bottom}, LabelAnchor::Below, font);
    }
}

// Both tone forms share the left, right and bottom edges and differ in the top. The DICOM grid
// therefore relies on its value 0 lying at the height of toneYPixel(0).
Plot tonePlot(ReportSurface& surface, double top) {
    return {surface, axes::toneXPixel(0), axes::toneXPixel(255), axes::toneYPixel(0), top};
}

}  // namespace

QImage toneLinearArtwork() {
    return drawArtwork(axes::kToneCanvasWidth, axes::kToneCanvasHeight, [](ReportSurface& surface) {
        const Plot plot = tonePlot(surface, axes::toneYPixel(1024));
        const QFont font = labelFont(kLabelPoints);
        // The top line, 1024, is where each linear curve ends at level 255.
        for (int value = 0; value <= 1024; value += 128) {
            const double y = axes::toneYPixel(value);
            plot.horizontal(y, value == 0 ? axisColor() : gridColor());
            drawLabel(surface, QString::number(value), {plot.left, y}, LabelAnchor::Left, font);
        }
        drawLevelAxis(plot);
    });
}

QImage toneDicomArtwork() {
    return drawArtwork(axes::kToneCanvasWidth, axes::kToneCanvasHeight, [](ReportSurface& surface) {
        // 1000 cd/m2 is six decades above 0.001, and at 100 units a decade this makes 600.
        const Plot plot = tonePlot(surface, axes::dicomYPixel(600));
        const QFont font = labelFont(kLabelPoints);
        const char* const decadeLabels[] = {"0.001", "0.01", "0.1", "1", "10", "100", "1000"};
        for (int decade = 0; decade <= 6; ++decade) {
            const double value = 100.0 * decade;
            // Minor lines mark 2 to 9 times the decade's luminance: in decade 3, which starts at 1
            // cd/m2, multiple 2 lies at 330.1 and stands for 2 cd/m2. The last decade has none, as
            // they would lie above the plot.
            for (int multiple = 2; decade < 6 && multiple <= 9; ++multiple) {
                plot.horizontal(axes::dicomYPixel(value + 100.0 * std::log10(multiple)), minorGridColor());
            }
            const double y = axes::dicomYPixel(value);
            plot.horizontal(y, decade == 0 ? axisColor() : gridColor());
            drawLabel(surface, QString::fromLatin1(decadeLabels[decade]), {plot.left, y}, LabelAnchor::Left, font);
        }
        drawLevelAxis(plot);
    });
}

QImage hdrArtwork(std::int32_t fullScale) {
    return drawArtwork(axes::kHdrCanvasWidth, axes::kHdrCanvasHeight, [fullScale](ReportSurface& surface) {
        const auto scale = static_cast<std::uint32_t>(fullScale);
        // Index 99 is step 33, the last one drawn, so the plot ends on its line.
        const Plot plot{surface, axes::hdrXPixel(0), axes::hdrXPixel(99), axes::hdrYPixel(0, scale),
                        axes::hdrYPixel(fullScale, scale)};
        const QFont font = labelFont(kLabelPoints);
        for (int tenth = 0; tenth <= 10; ++tenth) {
            const double luminance = fullScale * tenth / 10.0;
            const double y = axes::hdrYPixel(luminance, scale);
            plot.horizontal(y, tenth == 0 ? axisColor() : gridColor());
            drawLabel(surface, QString::number(luminance, 'f', 0), {plot.left, y}, LabelAnchor::Left, font);
        }
        // Step k (1 to 33) lies at index 3k; every fourth step is labelled.
        for (int step = 0; step <= 33; ++step) {
            const double x = axes::hdrXPixel(3 * step);
            // Step 33 is no multiple of 4, so the right edge has a minor line and no label.
            plot.vertical(x, step == 0 ? axisColor() : (step % 4 == 0 ? gridColor() : minorGridColor()));
            if (step % 4 == 0) drawLabel(surface, QString::number(step), {x, plot.bottom}, LabelAnchor::Below, font);
        }
    });
}

}  // namespace app::report::artwork
