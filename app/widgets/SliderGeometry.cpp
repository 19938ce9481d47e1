/*
 * Computes where each part of a horizontal slider lies, as pure functions of width, offset and
 * tick side with no stored state. sliderKnobTravel is the shared base: the bar is exactly as long
 * as the travel and starts half a knob in, so the knob's centre runs from one end of the bar to
 * the other. Tick marks use the same half-knob shift and therefore line up with the knob's centre.
 * The two fill functions take the full rectangles and return the part to be painted.
 */
#include "widgets/SliderGeometry.h"

#include <algorithm>
#include <cmath>

namespace app::widgets {
namespace {

// Vertical layout: the knob's top, the bar's top and the tick rectangles' top and height.
constexpr double kKnobTopTicksBelow = 0;
constexpr double kKnobTopTicksAbove = 7;
constexpr double kBarTopTicksBelow = 7;
constexpr double kBarTopTicksAbove = 14;
constexpr double kTickTopTicksBelow = 2;
constexpr double kTickTopTicksAbove = 4;
constexpr double kBarHeight = 6;
constexpr double kTickWidth = 2;
constexpr double kTickHeight = 16;

}  // namespace

int sliderKnobTravel(int width) {
    // A slider narrower than its knob gets a travel of 0 rather than a negative one.
    return std::max(0, width - static_cast<int>(kSliderKnobWidth));
}

QRectF sliderKnobRect(int offset, TickSide side) {
    const double top = side == TickSide::Above ? kKnobTopTicksAbove : kKnobTopTicksBelow;
    return QRectF(offset, top, kSliderKnobWidth, kSliderKnobHeight);
}

QPolygonF sliderKnobPolygon(const QRectF& knob, TickSide side) {
    const double x = knob.x();
    const double y = knob.y();
    const double w = knob.width();
    const double h = knob.height();
    if (side == TickSide::Above) {
        // With the knob at y 7 and 20 high, the tip is at 7 and the shoulders at 12, just below
        // the tick fill, which ends at 5.
        return QPolygonF({QPointF(x, y + h / 4), QPointF(x + w / 2, y), QPointF(x + w, y + h / 4),
                          QPointF(x + w, y + 2 * h / 3 - 2), QPointF(x, y + 2 * h / 3 - 2)});
    }
    return QPolygonF({QPointF(x, y + h / 4 - 1), QPointF(x, y + 3 * h / 4 - 4), QPointF(x + w / 2, y + h - 4),
                      QPointF(x + w, y + 3 * h / 4 - 4), QPointF(x + w, y + h / 4 - 1)});
}

QRectF sliderBarRect(int width, TickSide side) {
    const double top = side == TickSide::Above ? kBarTopTicksAbove : kBarTopTicksBelow;
    return QRectF(kSliderKnobWidth / 2, top, sliderKnobTravel(width), kBarHeight);
}

QRectF sliderBarFill(const QRectF& bar) {
    return QRectF(bar.x(), bar.y(), bar.width(), 3);
}

QRectF sliderTickRect(int width, int index, int count, TickSide side) {
    const double travel = sliderKnobTravel(width);
    // One tick has no interval to divide by, so it takes the middle. At width 114 the travel is
    // 100, and tick 1 of 5 lies 25 along, giving a rectangle from x 31 to 33 around the knob
    // centre at 32.
    const double along = count > 1 ? std::round(index * travel / (count - 1)) : std::round(travel / 2);
    const double top = side == TickSide::Above ? kTickTopTicksAbove : kTickTopTicksBelow;
    return QRectF(kSliderKnobWidth / 2 + along - kTickWidth / 2, top, kTickWidth, kTickHeight);
}

QRectF sliderTickFill(const QRectF& tick, int index, int count, TickSide side, double edgeOffset) {
    double x = tick.x();
    if (index == 0) x += edgeOffset;
    else if (index == count - 1) x -= edgeOffset;
    // Below the bar this gives 2 + 8 + 7 = 17, one pixel under the knob's tip at 16; above it
    // gives 4 - 3 = 1.
    const double y = side == TickSide::Above ? tick.y() - 3 : tick.y() + tick.height() / 2 + 7;
    return QRectF(x, y, tick.width(), tick.height() / 2 - 4);
}

}  // namespace app::widgets
