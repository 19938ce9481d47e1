/*
 * Builds a graph image in one pass: the background picture first, then the caller's drawing on
 * top, both on a fresh transparent canvas whose image is returned.
 */
#include "report/GraphFrame.h"

#include "report/ReportArtwork.h"
#include "report/ReportCanvas.h"
#include "report/ReportShapes.h"

namespace app::report {

QImage drawGraph(QSize size, std::string_view artwork, const std::function<void(ReportSurface&)>& drawOver) {
    ReportCanvas canvas(size);
    const QImage background = reportArtwork(artwork);
    canvas.paint([&](ReportSurface& surface) {
        drawImage(surface, background, QRectF(0.0, 0.0, size.width(), size.height()));
        drawOver(surface);
    });
    return canvas.image();
}

}  // namespace app::report
