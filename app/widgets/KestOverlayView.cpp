#include "widgets/KestOverlayView.h"

#include <QEvent>
#include <QHideEvent>
#include <QShowEvent>
#include <QPainter>

#include "widgets/Theme.h"

namespace app::widgets {
namespace {

bool isPointerOrKeyEvent(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

}  // namespace

KestOverlayView::KestOverlayView(QWidget* parent) : PaintedView(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MouseTracking);
}

KestOverlayView::~KestOverlayView() {
    if (isVisible()) returnFocus();
}

// Blended over what lies beneath, so the window shows through at half strength.
void KestOverlayView::paint(QPainter& painter) {
    painter.fillRect(rect(), theme().overlay);
}

// Every pointer and key event ends here; accepting a shortcut override keeps
// the window's shortcuts from acting on the controls beneath.
bool KestOverlayView::event(QEvent* event) {
    if (isPointerOrKeyEvent(event->type())) {
        event->accept();
        return true;
    }
    return PaintedView::event(event);
}

bool KestOverlayView::focusNextPrevChild(bool) {
    return true;
}

void KestOverlayView::showEvent(QShowEvent* event) {
    PaintedView::showEvent(event);
    if (event->spontaneous()) return;  // the window itself was shown again
    raise();
    takeFocus();
}

void KestOverlayView::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) returnFocus();
    PaintedView::hideEvent(event);
}

void KestOverlayView::takeFocus() {
    QWidget* current = window()->focusWidget();
    if (current != this) m_focusBefore = current;
    setFocus(Qt::OtherFocusReason);
}

void KestOverlayView::returnFocus() {
    QWidget* previous = m_focusBefore.data();
    m_focusBefore.clear();
    if (previous && previous->isVisible() && previous->isEnabled()) {
        previous->setFocus(Qt::OtherFocusReason);
    } else if (hasFocus()) {
        clearFocus();
    }
}

}  // namespace app::widgets
