/*
 * Draws a horizontal slider and drags its knob with the mouse. The tracker's enter and leave
 * signals and the mouse handlers set the drawing state through setCellState(), and knobColor()
 * turns it into a theme colour. knobRect() maps the slider position to an offset along
 * sliderKnobTravel(width()), and valueAt() goes the other way over the same travel, so both must
 * keep using one measure. Moves count only between a press and its release, while isSliderDown()
 * holds.
 */
#include "widgets/PaintedSlider.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "widgets/Theme.h"

namespace app::widgets {

PaintedSlider::PaintedSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent), m_hover(new HoverTracker(this)), m_barColor(theme().sliderBar) {
    setFocusPolicy(Qt::NoFocus);
    connect(m_hover, &HoverTracker::pointerEntered, this, &PaintedSlider::onPointerEntered);
    connect(m_hover, &HoverTracker::pointerLeft, this, &PaintedSlider::onPointerLeft);
}

PaintedSlider::~PaintedSlider() { m_hover->stopFollowing(); }

void PaintedSlider::setNumberOfTickMarks(int count) {
    m_numberOfTickMarks = std::max(0, count);
    update();
}

TickSide PaintedSlider::tickSide() const {
    return tickPosition() == QSlider::TicksAbove ? TickSide::Above : TickSide::Below;
}

QRectF PaintedSlider::knobRect() const {
    // sliderPosition() is used rather than value(), so the knob follows the pointer during a drag
    // even when QSlider's own value tracking is off.
    const int offset =
        QStyle::sliderPositionFromValue(minimum(), maximum(), sliderPosition(), sliderKnobTravel(width()));
    return sliderKnobRect(offset, tickSide());
}

QColor PaintedSlider::knobColor() const {
    const Theme& colours = theme();
    if (m_cellState == CellState::Focused) return colours.sliderKnobFocused;
    if (m_cellState == CellState::Selected) return colours.sliderKnobSelected;
    return colours.sliderKnobNormal;
}

// cellStateChanged() runs on each call, also when the state stays the same. The repaint is left to
// the callers, which call update() themselves.
void PaintedSlider::setCellState(CellState state) {
    m_cellState = state;
    cellStateChanged();
}

// The tracker has set the pointer flag when the slider is enabled and tracking.
void PaintedSlider::onPointerEntered() {
    setCellState(isEnabled() && hoverTracking() ? CellState::Focused : CellState::Normal);
    update();
    if (reportsPointer()) Q_EMIT mouseEnteredSlider();
}

void PaintedSlider::onPointerLeft() {
    setCellState(CellState::Normal);
    update();
    if (reportsPointer()) Q_EMIT mouseExitedSlider();
}

int PaintedSlider::valueAt(double x) const {
    // Half the knob's width is taken off so that the pointer aims at the knob's middle, not its
    // left edge. Qt clamps positions outside the travel to the minimum or maximum. With a range of
    // 0 to 100 and a travel of 200, an offset of 50 gives the value 25.
    const int along = static_cast<int>(x - kSliderKnobWidth / 2);
    return QStyle::sliderValueFromPosition(minimum(), maximum(), along, sliderKnobTravel(width()));
}

void PaintedSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TickSide side = tickSide();
    painter.fillRect(sliderBarFill(sliderBarRect(width(), side)), m_barColor);
    const double edgeOffset = side == TickSide::Above ? tickEdgeOffsetAbove() : 2;
    for (int index = 0; index < m_numberOfTickMarks; ++index) {
        const QRectF tick = sliderTickRect(width(), index, m_numberOfTickMarks, side);
        painter.fillRect(sliderTickFill(tick, index, m_numberOfTickMarks, side, edgeOffset), m_barColor);
    }
    // A hidden knob leaves the bar and the tick marks drawn.
    if (m_isKnobHidden) return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(knobColor());
    painter.drawPolygon(sliderKnobPolygon(knobRect(), side));
}

void PaintedSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    event->accept();
    if (isEnabled() && isMouseInSlider()) {
        setCellState(CellState::Selected);
        Q_EMIT sliderClicked();
    } else {
        setCellState(CellState::Normal);
    }
    // The slider is marked as down before it moves, because QAbstractSlider emits sliderMoved only
    // in that state and mouseMoveEvent() drags only then.
    setSliderDown(true);
    setSliderPosition(valueAt(event->position().x()));
    update();
}

void PaintedSlider::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (isSliderDown()) setSliderPosition(valueAt(event->position().x()));
}

void PaintedSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    event->accept();
    // With value tracking off, value() catches up with the dragged position here.
    if (isSliderDown()) setSliderDown(false);
    setCellState(isEnabled() && hoverTracking() && isMouseInSlider() ? CellState::Focused : CellState::Normal);
    update();
}

}  // namespace app::widgets
