#pragma once

#include <functional>

#include <QImage>
#include <QSizeF>

#include "report/ReportSurface.h"

namespace app::report {

// An offscreen canvas for a graph image: 8 bits per channel with alpha first
// (premultiplied ARGB), transparent when made. The size is truncated to whole
// pixels; a size that is not a number or not positive gives an empty canvas.
class ReportCanvas {
public:
    explicit ReportCanvas(QSizeF size);

    // Runs `draw` with an antialiasing painter on the canvas; the painter ends with the call.
    void paint(const std::function<void(ReportSurface&)>& draw);

    const QImage& image() const { return m_image; }

private:
    QImage m_image;
};

}  // namespace app::report
