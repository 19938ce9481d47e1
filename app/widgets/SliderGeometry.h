#pragma once

#include <QPolygonF>
#include <QRectF>
#include <QSize>

namespace app::widgets {

// Geometry of the hand-drawn horizontal sliders, in widget coordinates (y grows
// downwards). The knob travels across the width less its own width; its offset
// comes from QStyle::sliderPositionFromValue over that travel. Tick marks point
// at by the knob sit above or below the bar.

enum class TickSide { Below, Above };

inline constexpr double kSliderKnobWidth = 14;
inline constexpr double kSliderKnobHeight = 20;
inline constexpr int kSliderHeight = 24;

// The knob's travel in pixels for a slider `width` wide.
int sliderKnobTravel(int width);
// The knob's rectangle at `offset` pixels along its travel.
QRectF sliderKnobRect(int offset, TickSide side);
// The five corners of the knob in `knob`, its point towards the tick marks.
QPolygonF sliderKnobPolygon(const QRectF& knob, TickSide side);
// The bar's rectangle; only its top 3 pixels are filled.
QRectF sliderBarRect(int width, TickSide side);
QRectF sliderBarFill(const QRectF& bar);
// The standard rectangle of tick mark `index` of `count`, centred on the
// knob's centre at that tick's position; one tick sits at the middle.
QRectF sliderTickRect(int width, int index, int count, TickSide side);
// The part of `tick` that is filled: half its height less 4, moved off the bar,
// the first and last ticks pulled inwards by `edgeOffset` (the first-tick rule
// wins for a single tick).
QRectF sliderTickFill(const QRectF& tick, int index, int count, TickSide side, double edgeOffset);

}  // namespace app::widgets
