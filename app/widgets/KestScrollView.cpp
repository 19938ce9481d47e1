#include "widgets/KestScrollView.h"

#include <QWheelEvent>

#include "widgets/HorizontalScroller.h"
#include "widgets/VerticalScroller.h"

namespace app::widgets {

KestScrollView::KestScrollView(QWidget* parent) : QScrollArea(parent) {
    setVerticalScrollBar(new VerticalScroller(this));
    setHorizontalScrollBar(new HorizontalScroller(this));
}

// Qt passes an ignored wheel event on to the parent widgets.
void KestScrollView::wheelEvent(QWheelEvent* event) {
    QScrollArea::wheelEvent(event);
    const bool hasVerticalMovement = event->angleDelta().y() != 0 || event->pixelDelta().y() != 0;
    event->setAccepted(!hasVerticalMovement);
}

}  // namespace app::widgets
