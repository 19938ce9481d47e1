/*
 * Computes where the five images of a scroller knob go. The lengths of the caps and the grip are
 * taken from the knob's length, what remains is halved for the two middles, and one loop lays the
 * pieces end to end with a running offset. Both orientations share that loop; only the mapping of
 * length and thickness to width and height differs.
 */
#include "widgets/KnobPieces.h"

namespace app::widgets {
namespace {

// Length along the scroller and thickness across it.
double lengthOf(QSizeF size, Qt::Orientation orientation) {
    return orientation == Qt::Vertical ? size.height() : size.width();
}

double thicknessOf(QSizeF size, Qt::Orientation orientation) {
    return orientation == Qt::Vertical ? size.width() : size.height();
}

}  // namespace

std::array<QRectF, 5> layoutKnobPieces(const QRectF& knob, Qt::Orientation orientation, const KnobImageSizes& sizes) {
    const double knobLength = orientation == Qt::Vertical ? knob.height() : knob.width();
    // A knob 100 long with caps of 10 and a grip of 20 leaves (100 - 10 - 20 - 10) / 2 = 30 for
    // each middle, so the pieces start 0, 10, 40, 60 and 90 from the knob's origin.
    const double middleLength = (knobLength - lengthOf(sizes.startCap, orientation) -
                                 lengthOf(sizes.grip, orientation) - lengthOf(sizes.endCap, orientation)) /
                                2.0;
    const std::array<std::pair<QSizeF, double>, 5> pieces{{
        {sizes.startCap, lengthOf(sizes.startCap, orientation)},
        {sizes.middle, middleLength},
        {sizes.grip, lengthOf(sizes.grip, orientation)},
        {sizes.middle, middleLength},
        {sizes.endCap, lengthOf(sizes.endCap, orientation)},
    }};
    std::array<QRectF, 5> rects;
    double along = orientation == Qt::Vertical ? knob.y() : knob.x();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const double thickness = thicknessOf(pieces[i].first, orientation);
        const double length = pieces[i].second;
        rects[i] = orientation == Qt::Vertical ? QRectF(knob.x(), along, thickness, length)
                                               : QRectF(along, knob.y(), length, thickness);
        along += length;
    }
    return rects;
}

}  // namespace app::widgets
