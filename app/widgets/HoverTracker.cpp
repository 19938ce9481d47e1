#include "widgets/HoverTracker.h"

#include <QEvent>
#include <QWidget>

namespace app::widgets {

HoverTracker::HoverTracker(QWidget* control, OnLeave onLeave)
    : QObject(control), m_control(control), m_onLeave(onLeave) {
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

bool HoverTracker::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_control) return false;
    if (event->type() == QEvent::Enter) {
        // A disabled control or one with tracking off is not hovered, but still hears of the pointer.
        if (m_control->isEnabled() && m_isTracking) m_isPointerInView = true;
        redraw();
        Q_EMIT pointerEntered();
    } else if (event->type() == QEvent::Leave) {
        m_isPointerInView = false;
        if (m_onLeave == OnLeave::ClearHoverAndPressed) m_isPressed = false;
        redraw();
        Q_EMIT pointerLeft();
    }
    return false;
}

void HoverTracker::redraw() {
    m_control->update();
}

}  // namespace app::widgets
