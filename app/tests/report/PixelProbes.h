#pragma once

#include <cstdlib>
#include <functional>

#include <QColor>
#include <QImage>
#include <QPoint>

namespace app::report::testing {

inline bool isNear(QColor actual, QColor expected, int tolerance) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// The image's colour at a y-up pixel (origin at the lower-left corner).
inline QColor colorAtYUp(const QImage& image, QPoint yUpPixel) {
    return image.pixelColor(yUpPixel.x(), image.height() - yUpPixel.y());
}

// True when a pixel within `radius` of the y-up point has a colour that `accepts`.
inline bool anyPixelNear(const QImage& image, QPoint yUpPixel, int radius, const std::function<bool(QColor)>& accepts) {
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int x = yUpPixel.x() + dx;
            const int row = image.height() - (yUpPixel.y() + dy);
            if (x < 0 || row < 0 || x >= image.width() || row >= image.height()) continue;
            if (accepts(image.pixelColor(x, row))) return true;
        }
    }
    return false;
}

inline bool hasColorNear(const QImage& image, QPoint yUpPixel, QColor color, int tolerance = 24) {
    return anyPixelNear(image, yUpPixel, 1, [&](QColor actual) { return isNear(actual, color, tolerance); });
}

// How many pixels of the image `accepts`, in an image-coordinate rectangle.
inline int countPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& accepts) {
    int count = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int row = clipped.top(); row <= clipped.bottom(); ++row) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) count += accepts(image.pixelColor(x, row)) ? 1 : 0;
    }
    return count;
}

inline bool isDark(QColor color) {
    return color.red() < 90 && color.green() < 90 && color.blue() < 90;
}

}  // namespace app::report::testing
