#pragma once

#include <QRectF>
#include <QTransform>

namespace app::widgets {

// The product lays its views out with the origin at the lower-left corner and y
// growing upwards; Qt's y grows downwards. Each view converts once, either by
// painting through yUpTransform() or by mapping its rectangles with yUpRect().

// Maps y-up coordinates of a view `height` high onto Qt's.
QTransform yUpTransform(qreal height);

// The Qt rectangle of a y-up rectangle in a view `height` high.
QRectF yUpRect(const QRectF& rect, qreal height);

}  // namespace app::widgets
