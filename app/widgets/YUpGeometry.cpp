/*
 * Flips y about the view's height, for a whole painter or a single rectangle.
 */
#include "widgets/YUpGeometry.h"

namespace app::widgets {

QTransform yUpTransform(qreal height) {
    return QTransform(1, 0, 0, -1, 0, height);
}

QRectF yUpRect(const QRectF& rect, qreal height) {
    // The y-up top edge becomes Qt's y: at height 100, y 10 and height 20 give 70.
    return QRectF(rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height());
}

}  // namespace app::widgets
