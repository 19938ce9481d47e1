/*
 * Owns an offscreen image and lends it to drawing callbacks through a temporary painter; an
 * unusable size leaves the image null and turns painting into a no-op.
 */
#include "report/ReportCanvas.h"

#include <QPainter>

#include "platform/NumericConversion.h"

namespace app::report {
namespace {

// Far larger than any graph, small enough that a canvas stays allocatable.
constexpr int kLargestCanvasSide = 16384;

int wholePixels(double length) {
    // 1379.7 becomes 1379, 0.9 and negative lengths become 0, and 20000 is held at 16384.
    return platform::truncateClamped<int>(length, 0, kLargestCanvasSide).value_or(0);
}

}  // namespace

ReportCanvas::ReportCanvas(QSizeF size) {
    const int width = wholePixels(size.width());
    const int height = wholePixels(size.height());
    if (width == 0 || height == 0) return;
    m_image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared before use.
    m_image.fill(Qt::transparent);
}

void ReportCanvas::paint(const std::function<void(ReportSurface&)>& draw) {
    if (m_image.isNull()) return;
    QPainter painter(&m_image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    ReportSurface surface{painter, static_cast<double>(m_image.height())};
    draw(surface);
}

}  // namespace app::report
