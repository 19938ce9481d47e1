/*
 * Turns mouse events and hover flags into the look and the action of a hand-drawn button. A press
 * goes through takePress(), which records in m_isPressTaken whether it counts; the release uses up
 * that flag and calls sendAction() if the button is still enabled, tracking and under the pointer.
 * Painting passes the result of currentLook() to the subclass's paintButton().
 */
#include "widgets/PaintedButton.h"

#include <utility>

#include <QMouseEvent>
#include <QPainter>

#include "widgets/ActionNotifications.h"

namespace app::widgets {

PaintedButton::PaintedButton(QWidget* parent, HoverTracker::OnLeave onLeave)
    : QAbstractButton(parent), m_hover(new HoverTracker(this, onLeave)) {
    setFocusPolicy(Qt::NoFocus);
}

PaintedButton::~PaintedButton() { m_hover->stopFollowing(); }

void PaintedButton::setPreferredSize(const QSize& size) {
    m_preferredSize = size;
    updateGeometry();
}

WidgetLook PaintedButton::currentLook() const {
    return chooseLook({isEnabled(), m_hover->isHoverTracking(), m_hover->isPointerInView(), m_hover->isPressed(),
                       isChecked()});
}

void PaintedButton::sendAction() {
    postButtonAction(actionNotificationName(), *this, text(), m_identifier);
    Q_EMIT actionTriggered();
}

void PaintedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintButton(painter, currentLook());
}

bool PaintedButton::takePress(const QMouseEvent& event) {
    m_isPressTaken = isEnabled() && m_hover->isHoverTracking() && rect().contains(event.position().toPoint());
    if (m_isPressTaken && !m_hover->isPointerInView()) m_hover->setPointerInView(true);
    return m_isPressTaken;
}

void PaintedButton::pressAllowingDoubleClick(QMouseEvent& event, bool allowsDoubleClick, bool isSecondPress) {
    if (event.button() != Qt::LeftButton) return event.ignore();
    // takePress() stands first so that it also runs for a second press: where double clicks are
    // not allowed, that press gets no pressed look, but its release in mouseReleaseEvent() still
    // sends the action.
    if (takePress(event) && (allowsDoubleClick || !isSecondPress)) m_hover->setPressed(true);
    event.accept();
}

void PaintedButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    if (takePress(*event)) m_hover->setPressed(true);
    event->accept();
}

// The second press of a double click is a press like the first.
void PaintedButton::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void PaintedButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    // The exchange comes first in the chain, so the flag is cleared whatever the other tests give,
    // and one taken press fires at most once.
    const bool fires = std::exchange(m_isPressTaken, false) && isEnabled() && m_hover->isHoverTracking() &&
                       rect().contains(event->position().toPoint());
    if (fires || !m_keepsPressedUntilAction) m_hover->setPressed(false);
    event->accept();
    // The action comes last: its receivers find the pressed flag already cleared, and no member is
    // used after they return.
    if (fires) sendAction();
}

// Qt grabs the mouse for the pressed button, so it keeps reporting moves after
// the pointer has left; only enter and leave change the flags.
void PaintedButton::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

}  // namespace app::widgets
