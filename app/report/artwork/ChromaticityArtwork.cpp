/*
 * Paints the CIE xy diagram as a background picture. chromaticityArtwork draws the grid first,
 * then the colour field clipped to the locus outline, and last the outline and its wavelength
 * labels. ChartPlacement ties these together: pixelOf maps a chromaticity to y-up pixels, and
 * colorField applies the inverse for every pixel. Points stay y-up until they are handed to the
 * painter.
 */
#include "report/artwork/ChromaticityArtwork.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QPainter>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPen>

#include "report/ReportSurface.h"
#include "report/artwork/ArtworkStyle.h"

namespace app::report::artwork {
namespace {

constexpr double kLargestX = 0.8;
constexpr double kLargestY = 0.9;
// How much white is mixed into the diagram's colours, so that lines and marks drawn over them stay visible.
constexpr double kWhiteMix = 0.25;
// Room a wavelength label keeps from the y axis, beyond which the axis's own labels stand.
constexpr double kAxisClearance = 2.0;
// Entries must occur among the wavelengths of the locus, which run in steps of 5 from 420; another
// number would match no point and get no label.
constexpr std::array kLabelledWavelengths{460, 480, 490, 500, 510, 520, 540, 560, 580, 600, 620};

QPointF pixelOf(const ChartPlacement& placement, double x, double y) {
    return {placement.originX + placement.pixelsPerUnitX * x, placement.originY + placement.pixelsPerUnitY * y};
}

// Expects a linear value from 0 to 1, which diagramColor ensures by dividing by the largest
// channel.
double srgbEncoded(double linear) {
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

// A displayable colour of chromaticity (x, y): its sRGB hue at full brightness, lightened.
QRgb diagramColor(double x, double y) {
    // Pixels on or below the x axis have no colour, and y is the divisor below.
    if (y <= 0.0) return qRgb(255, 255, 255);
    // X and Z are taken for a luminance of Y = 1, so the matrix below has plain constants for its
    // Y column. The white (0.3127, 0.3290) gives X 0.950 and Z 1.089, and all three channels come
    // out near 1.
    const double bigX = x / y;
    const double bigZ = (1.0 - x - y) / y;
    std::array<double, 3> rgb{3.2406 * bigX - 1.5372 - 0.4986 * bigZ, -0.9689 * bigX + 1.8758 + 0.0415 * bigZ,
                              0.0557 * bigX - 0.2040 + 1.0570 * bigZ};
    for (double& channel : rgb) channel = std::max(channel, 0.0);
    // The tiny floor keeps the division below defined if no channel is positive.
    const double largest = std::max({rgb[0], rgb[1], rgb[2], 1e-9});
    std::array<int, 3> encoded{};
    for (std::size_t channel = 0; channel < 3; ++channel) {
        // Mixing in white raises an empty channel to 0.25, stored as 64, while a full channel
        // stays 255; pure red thus becomes (255, 64, 64).
        const double value = srgbEncoded(rgb[channel] / largest) * (1.0 - kWhiteMix) + kWhiteMix;
        encoded[channel] = static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
    }
    return qRgb(encoded[0], encoded[1], encoded[2]);
}

QImage colorField(const ChartPlacement& placement) {
    QImage field(placement.size, QImage::Format_RGB32);
    for (int row = 0; row < field.height(); ++row) {
        // Format_RGB32 stores one QRgb per pixel, which is what allows a scan line to be written
        // through this pointer.
        auto* line = reinterpret_cast<QRgb*>(field.scanLine(row));
        // Image rows count from the top, so the row is flipped to y-up before pixelOf is inverted.
        // The 0.5 samples the pixel's centre: the bottom row lies at height 0.5.
        const double y = (field.height() - row - 0.5 - placement.originY) / placement.pixelsPerUnitY;
        for (int column = 0; column < field.width(); ++column) {
            const double x = (column + 0.5 - placement.originX) / placement.pixelsPerUnitX;
            line[column] = diagramColor(x, y);
        }
    }
    return field;
}

// The points must come in order along the locus, since each is joined to the one before it.
QPainterPath locusPath(ReportSurface& surface, const ChartPlacement& placement, const std::vector<LocusPoint>& locus) {
    QPainterPath path;
    for (const LocusPoint& point : locus) {
        const QPointF pixel =
            surface.painterPoint(pixelOf(placement, point.chromaticity.x(), point.chromaticity.y()));
        if (path.elementCount() == 0) {
            path.moveTo(pixel);
        } else {
            path.lineTo(pixel);
        }
    }
    path.closeSubpath();  // the line of purples
    return path;
}

void drawGrid(ReportSurface& surface, const ChartPlacement& placement) {
    const QFont font = labelFont(placement.labelPoints);
    // Rounding guards against a quotient such as 8.9999999, which a plain cast would cut to 8 and
    // so lose the last line.
    const int xSteps = static_cast<int>(std::lround(kLargestX / placement.gridStep));
    const int ySteps = static_cast<int>(std::lround(kLargestY / placement.gridStep));
    // A label step of 0.2 on a grid step of 0.1 labels every second line. The minimum of 1 keeps
    // the remainder tests below from dividing by zero.
    const int labelEvery = std::max(1, static_cast<int>(std::lround(placement.labelStep / placement.gridStep)));
    for (int step = 0; step <= xSteps; ++step) {
        const double x = step * placement.gridStep;
        const QPointF bottom = pixelOf(placement, x, 0.0);
        drawSegment(surface, bottom, pixelOf(placement, x, kLargestY), step == 0 ? axisColor() : gridColor(), 1.0);
        if (step % labelEvery == 0) drawLabel(surface, QString::number(x, 'f', 1), bottom, LabelAnchor::Below, font);
    }
    for (int step = 0; step <= ySteps; ++step) {
        const double y = step * placement.gridStep;
        const QPointF left = pixelOf(placement, 0.0, y);
        drawSegment(surface, left, pixelOf(placement, kLargestX, y), step == 0 ? axisColor() : gridColor(), 1.0);
        if (step % labelEvery == 0) drawLabel(surface, QString::number(y, 'f', 1), left, LabelAnchor::Left, font);
    }
}

void drawWavelengthLabels(ReportSurface& surface, const ChartPlacement& placement,
                          const std::vector<LocusPoint>& locus) {
    const QFont font = labelFont(placement.labelPoints * 0.85);
    for (const LocusPoint& point : locus) {
        if (std::find(kLabelledWavelengths.begin(), kLabelledWavelengths.end(), point.wavelengthNanometres) ==
            kLabelledWavelengths.end()) {
            continue;
        }
        const QString text = QString::number(point.wavelengthNanometres);
        const QPointF anchor = pixelOf(placement, point.chromaticity.x(), point.chromaticity.y());
        drawLabel(surface, text, anchor,
                  wavelengthLabelSide(point.wavelengthNanometres, anchor.x() - placement.originX,
                                      QFontMetricsF(font).horizontalAdvance(text)),
                  font);
    }
}

}  // namespace

LabelAnchor wavelengthLabelSide(int wavelengthNanometres, double pixelsRightOfAxis, double labelWidth) {
    if (wavelengthNanometres >= 520) return LabelAnchor::Right;
    // The left side is taken if the label's left edge keeps the clearance. With a width of 40, a
    // point 100 from the axis leaves 54 and goes left; at 45 it would leave -1 and goes right.
    return pixelsRightOfAxis - kLabelGap - labelWidth >= kAxisClearance ? LabelAnchor::Left : LabelAnchor::Right;
}

QImage chromaticityArtwork(const ChartPlacement& placement, const std::vector<LocusPoint>& locus) {
    QImage image(placement.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(paperColor());
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    ReportSurface surface{painter, static_cast<double>(image.height())};
    drawGrid(surface, placement);
    // Without a locus the picture is just the grid with its axes and labels.
    if (!locus.empty()) {
        const QPainterPath outline = locusPath(surface, placement, locus);
        {
            PainterStateScope scope(painter);
            // The clip belongs to the colour field alone. It would cut the outer half of the
            // outline and the wavelength labels, which lie outside the path.
            painter.setClipPath(outline);
            painter.drawImage(QPointF(0.0, 0.0), colorField(placement));
        }
        painter.setPen(QPen(axisColor(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline);
        if (placement.hasWavelengthLabels) drawWavelengthLabels(surface, placement, locus);
    }
    return image;
}

}  // namespace app::report::artwork
