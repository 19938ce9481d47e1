#include "widgets/HoverTracker.h"

#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace app::widgets {

HoverTracker::HoverTracker(QWidget* control, OnLeave onLeave)
    : QObject(control), m_control(control), m_onLeave(onLeave) {
    // Moves without a button pressed tell where the pointer crosses the rectangle.
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

void HoverTracker::setHoverTracking(bool on) {
    m_isTracking = on;
    redraw();
}

void HoverTracker::setPointerInView(bool inView) {
    m_isPointerInView = inView;
    redraw();
}

void HoverTracker::setPressed(bool pressed) {
    m_isPressed = pressed;
    redraw();
}

void HoverTracker::clearPointerFlags() {
    m_isPointerInView = false;
    m_isPressed = false;
    redraw();
}

void HoverTracker::stopFollowing() { m_control->removeEventFilter(this); }

QRect HoverTracker::trackingArea() const {
    if (m_areaFollowsGeometry || !m_hasArea) return m_control->rect();
    return m_area;
}

// The rectangle is taken once; the pointer resting in it counts as inside.
void HoverTracker::shown() {
    if (!m_hasArea) {
        m_area = m_control->rect();
        m_hasArea = true;
    }
    m_isPointerInArea = trackingArea().contains(m_control->mapFromGlobal(QCursor::pos()));
}

void HoverTracker::pointerAt(const QPoint& position) {
    const bool inside = trackingArea().contains(position);
    if (inside && !m_isPointerInArea) entered();
    if (!inside && m_isPointerInArea) exited();
}

void HoverTracker::entered() {
    m_isPointerInArea = true;
    // A disabled control or one with tracking off is not hovered, but still hears of the pointer.
    if (m_control->isEnabled() && m_isTracking) m_isPointerInView = true;
    redraw();
    Q_EMIT pointerEntered();
}

void HoverTracker::exited() {
    m_isPointerInArea = false;
    m_isPointerInView = false;
    if (m_onLeave == OnLeave::ClearHoverAndPressed) m_isPressed = false;
    redraw();
    Q_EMIT pointerLeft();
}

bool HoverTracker::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_control) return false;
    switch (event->type()) {
    case QEvent::Show: shown(); break;
    case QEvent::Hide: m_isPointerInArea = false; break;
    // Qt also sends an enter when a control appears or moves under a resting
    // pointer; only a move tells that the pointer came in. A control that gets
    // no moves (disabled) or takes none for hover (tracking off) notes the pointer.
    case QEvent::Enter:
        if ((!m_control->isEnabled() || !m_isTracking) && !m_isPointerInArea) entered();
        break;
    case QEvent::MouseMove: pointerAt(static_cast<QMouseEvent*>(event)->position().toPoint()); break;
    case QEvent::Leave:
        // Leaving clears the flags even when the pointer was never taken in.
        exited();
        break;
    default: break;
    }
    return false;
}

void HoverTracker::redraw() {
    m_control->update();
}

}  // namespace app::widgets
