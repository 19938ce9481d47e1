#pragma once

#include <array>

#include <QRectF>
#include <QSizeF>

namespace app::widgets {

// The five pieces of a scroller knob, from its start along the scroller:
// start cap, middle, grip line, middle again, end cap.
enum class KnobPiece { StartCap, FirstMiddle, Grip, SecondMiddle, EndCap };

// The sizes of the four knob images; a missing image has size 0.
struct KnobImageSizes {
    QSizeF startCap;
    QSizeF middle;
    QSizeF grip;
    QSizeF endCap;
};

// Places the pieces one after another from the knob's origin along the
// scroller (down for Qt::Vertical, right for Qt::Horizontal), each in its
// image's own thickness. Both middles are stretched to
// (knob length - start cap - grip - end cap) / 2, which is not clamped: on a
// short knob it is negative and each later piece starts inside the one before.
std::array<QRectF, 5> layoutKnobPieces(const QRectF& knob, Qt::Orientation orientation, const KnobImageSizes& sizes);

}  // namespace app::widgets
